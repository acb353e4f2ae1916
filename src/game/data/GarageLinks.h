#pragma once
// What the record manager and the balance labels need of the garage screens, which live in a
// later layer. Each garage class derives from its link (inheriting these fields by their names)
// and calls Register() where it sets its own `instance`; `current` reads null once it is gone.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace tv {

// Garage_Customization.
class GarageCustomizationLink : public Component {
 public:
  // Balance copies the garage refreshes from the store every frame; ShowCash shows them.
  int TotalCash = 0;
  int TotalDiamond = 0;
  // The tyre material every wheel model shares and the tread texture / normal map per tyre index.
  std::shared_ptr<Material> tireMaterial;
  std::vector<std::string> TireTextures;
  std::vector<std::string> TireNormalMap;

  // Sets the tyre-width slider when a car is shown.
  virtual void SetTireWidthSlider(int widthIndex) {}
  // Plays SaveDataAudio after a record save.
  virtual void PlaySaveDataAudio() {}

  inline static Ref<GarageCustomizationLink> current;

 protected:
  void Register() {
    current = this;
  }
};

// Data_Handler: the width step being previewed in the garage.
class DataHandlerLink : public Component {
 public:
  int TireWidthIndex = 0;
  inline static Ref<DataHandlerLink> current;

 protected:
  void Register() { current = this; }
};

// Upgrades_Manager: the stages the upgrade screen shows.
class UpgradesManagerLink : public Component {
 public:
  int currentVehicleSpeedLevel = 0;
  int currentVehicleAccelerationLevel = 0;
  int currentVehicleHandlingLevel = 0;
  inline static Ref<UpgradesManagerLink> current;

 protected:
  void Register() { current = this; }
};

}  // namespace tv
