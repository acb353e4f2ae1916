/*
 * Builds event names by joining text and numbers and hands them to the analytics service, which is
 * looked up anew for each event.
 */
#include "game/services/AnalyticsManager.h"

#include "platform/core/Engine.h"
#include "platform/services/AnalyticsService.h"

namespace tv {

void AnalyticsManager::RegisterOperations() {
  Op("SendCustomMessage", &AnalyticsManager::SendCustomMessage);
  Op("ADS", &AnalyticsManager::ADS);
  Op("MainMenu", &AnalyticsManager::MainMenu);
  Op("Garage", &AnalyticsManager::Garage);
  Op("test", &AnalyticsManager::test);
}

// Without a service the event is dropped silently, so callers need no check of their own.
void AnalyticsManager::Send(const std::string& event) {
  if (AnalyticsService* sdk = engine().Get<AnalyticsService>()) sdk->LogEvent(event);
}

void AnalyticsManager::SendCustomMessage(std::string_view name) { Send(std::string(name)); }
void AnalyticsManager::ADS(std::string_view val) { Send("ADS_" + std::string(val)); }
void AnalyticsManager::MainMenu(std::string_view val) { Send("MainMenu_" + std::string(val)); }
void AnalyticsManager::Garage(std::string_view val) { Send("Garage_" + std::string(val)); }
// No separator follows the number: level 3 with the name "Win" sends Level_3Win, while levels
// below puts the name first and sends Win3.
void AnalyticsManager::Levels(int Level, std::string_view name) { Send("Level_" + std::to_string(Level) + std::string(name)); }
void AnalyticsManager::levels(std::string_view name, int level) { Send(std::string(name) + std::to_string(level)); }
void AnalyticsManager::test(std::string_view name) { Send(std::string(name) + "1"); }

// Does not go through Send, because it needs CustomEvent instead of LogEvent.
void AnalyticsManager::FCAnalyticsEvent(std::string_view name, int levelNumber) {
  if (AnalyticsService* sdk = engine().Get<AnalyticsService>()) sdk->CustomEvent(std::string(name) + std::to_string(levelNumber));
}

}  // namespace tv
