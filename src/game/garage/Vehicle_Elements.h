#pragma once
// A car's lights: headlights switched by the city's light buttons, flares shown only in the garage.
#include "platform/core/Component.h"

namespace tv {

class Vehicle_Elements : public Component {
 public:
  Ref<GameObject> Front_Flares;
  Ref<GameObject> Rare_Flares;  // not used
  Ref<GameObject> FrontLights;
  Ref<GameObject> InnerLight;

  inline static Ref<Vehicle_Elements> instance;

  void OnEnable() override;
  void RegisterOperations() override;
  void EnableFrontLights();
  void DisableFrontLights();
};

}  // namespace tv
