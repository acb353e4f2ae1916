#pragma once
// The shared garage catalogue: car models by car index, rim models with their cash prices, and
// the nine paint colours as hexadecimal text (RRGGBB or RRGGBBAA, no prefix).
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/Material.h"

namespace tv {

struct Wheels {
  Ref<GameObject> wheel;  // the rim model (a template)
  int price = 0;          // cash
};

struct GarageData {
  std::vector<Ref<GameObject>> Cars;  // templates; index = car index ("PlayerVehicleID")
  int SavedWheelIndex = 0;            // not used by any operation
  std::vector<Wheels> wheels;
  std::string BlackColorValue;
  std::string WhiteColorValue;
  std::string GrayColorValue;
  std::string GoldColorValue;
  std::string GreenColorValue;
  std::string RedColorValue;
  std::string OrangeColorValue;
  std::string BlueColorValue;
  std::string YellowColorValue;
  // The tyre material every car shares and the garage's treads (textures and normal maps, by
  // tyre index); every record manager fits them, in the driving scenes too.
  std::shared_ptr<Material> tireMaterial;
  std::vector<std::string> TireTextures;
  std::vector<std::string> TireNormalMap;

  // The colour text at a position of the colour order (BodyColorValue); null outside 0..8.
  const std::string* ColorValue(int index) const {
    const std::string* order[] = {&BlackColorValue, &WhiteColorValue,  &GrayColorValue, &GoldColorValue, &GreenColorValue,
                                  &RedColorValue,   &OrangeColorValue, &BlueColorValue, &YellowColorValue};
    return index >= 0 && index < 9 ? order[index] : nullptr;
  }
};

}  // namespace tv
