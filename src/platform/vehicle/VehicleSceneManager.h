#pragma once
// The scene's vehicle registry: every live vehicle, and the one the player drives.
#include <vector>

#include "platform/core/Component.h"

namespace tv {

class VehicleController;

class VehicleSceneManager : public Component {
 public:
  static inline Ref<VehicleSceneManager> instance;

  Ref<VehicleController> activePlayerVehicle;
  std::vector<Ref<VehicleController>> allVehicles;

  void OnEnable() override;
  void OnDestroy() override;
  void Register(VehicleController* v);
  void Unregister(VehicleController* v);
  // Makes `v` the player's vehicle: it takes the player's inputs, the others don't.
  void RegisterPlayerVehicle(VehicleController* v, bool canControl = true, bool engineRunning = true);
  VehicleController* currentVehicle() const { return activePlayerVehicle.get(); }
};

}  // namespace tv
