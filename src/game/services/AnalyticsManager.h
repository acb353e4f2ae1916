#pragma once
// The game's single point for analytics events: each operation builds an event name from a fixed
// prefix and the caller's text or number and sends it without parameters.
#include <string>
#include <string_view>

#include "platform/core/Component.h"

namespace tv {

class AnalyticsManager : public Component {
 public:
  inline static Ref<AnalyticsManager> instance;

  void OnStart() override { SetInstance(instance); }
  void RegisterOperations() override;

  void SendCustomMessage(std::string_view name);
  void ADS(std::string_view val);
  void MainMenu(std::string_view val);
  void Garage(std::string_view val);
  void Levels(int Level, std::string_view name);
  void levels(std::string_view name, int level);
  void test(std::string_view name);
  // To the engine's own analytics service, as a custom event.
  void FCAnalyticsEvent(std::string_view name, int levelNumber);

 private:
  void Send(const std::string& event);
};

}  // namespace tv
