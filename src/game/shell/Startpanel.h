#pragma once
// The first-run mode picker: free roam, parking or stunts, or the city by itself once its
// countdown runs out. Shown until it has been used or has timed out once.
#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace tv {

class Startpanel : public Component {
 public:
  Ref<GameObject> mainpanel;
  Ref<Text> timerText;
  float timerleft = 10;  // seconds of game time
  bool isBtnClicked = false;

  void OnStart() override;
  void OnFrame() override;
  void RegisterOperations() override;

  void Freemode();
  void ParkingMode();
  void StuntMode();

 private:
  void Choose(const char* scene);
  void MarkRoute(std::string_view scene);
};

}  // namespace tv
