#pragma once
// On each car: the distance it has travelled (shown by the city's distance label) and the scene
// references kept on the car.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace tv {

class PlayerVehicle_Settings : public Component {
 public:
  glm::vec3 PreviousPosition{0, 0, 0};
  float TotalDistanceTravelled = 0;  // metres
  int calculateDistance = 0;         // whole metres
  bool CanCalculateDistance = false;
  // The city controller's distance label ("<metres> M"), wired by the driving scene.
  Ref<Text> DistanceTravelled_Text;

  // Scene references kept on the car; no operation reads them.
  Ref<GameObject> MirrorCam, Body, Driver, SteeringWheel, RL_Wheel, RR_Wheel, SmokeParticle;
  std::vector<Ref<GameObject>> WheelSmokes, Spoilers, Skoopers;
  Ref<GameObject> Rims_FL, Rims_FR, Rims_RL, Rims_RR, Tire_FL, Tire_FR, Tire_RL, Tire_RR;
  std::string defaultTexture;
  std::vector<std::string> Vinyls;
  int currentVinyl_index = 0, previousVinyl_index = 0, currentspoiler_index = 0, previousSpoiler_index = 0;
  int currentskooper_index = 0, previousSkooper_index = 0, previousRim_index = 0, currentRim_index = 0;
  int previousTire_index = 0, currentTire_index = 0;
  bool hasSpoiler = false, hasSkooper = false;
  glm::vec4 SmokeColor{1, 1, 1, 1};
  Ref<Component> audioFx, carRB;

  inline static Ref<PlayerVehicle_Settings> instance;

  void OnEnable() override { SetInstance(instance); }
  void OnFrame() override;
};

}  // namespace tv
