/*
 * Runs the analytics dependency check and stores the service in app only when the check reports it
 * available; a missing service or failed check is logged and leaves app unset.
 */
#include "game/services/AnalyticsBootstrap.h"

#include "platform/core/Engine.h"
#include "platform/services/AnalyticsService.h"

namespace tv {

void AnalyticsBootstrap::OnStart() {
  AnalyticsService* sdk = engine().Get<AnalyticsService>();
  if (!sdk) {
    log().Error("Could not resolve all analytics dependencies: UnavailableMissing");
    return;
  }
  MainThreadQueue* queue = &engine().mainThread();
  Ref<AnalyticsBootstrap> self = this;
  sdk->CheckAndFixDependenciesAsync([queue, self, sdk](DependencyStatus status) {
    queue->Post([self, sdk, status] {
      // The component may have gone while the check ran, so it is resolved only here, on the main
      // thread.
      AnalyticsBootstrap* c = self.get();
      if (!c) return;
      if (status != DependencyStatus::Available) {
        c->log().Errorf("Could not resolve all analytics dependencies: {}", DependencyStatusName(status));
        return;
      }
      c->app = sdk;
    });
  });
}

}  // namespace tv
