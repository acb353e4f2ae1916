#pragma once
// Prepares the analytics layer when its object starts: the dependency check runs on its own
// thread and its outcome comes back on the main thread.
#include "platform/core/Component.h"

namespace tv {

class AnalyticsService;

class AnalyticsBootstrap : public Component {
 public:
  AnalyticsService* app = nullptr;  // set once the check has passed

  void OnStart() override;
};

}  // namespace tv
