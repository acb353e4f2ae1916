#pragma once
// Per car, in car-index order: thumbnail, the materials every copy of that car's model shares,
// the body's default texture and its vinyl textures.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace tv {

struct Vehicle {
  std::string Name;  // not used by any operation
  std::string icon_PNG;
  std::shared_ptr<Material> BodyMaterial;
  std::shared_ptr<Material> SmokeMaterial;  // not used by any operation
  std::shared_ptr<Material> RimMaterial;
  std::shared_ptr<Material> NeonMaterial;   // not used by any operation
  std::string defaultTexture;               // empty: none
  std::vector<std::string> Vinyls;
};

class Vehicles_Data_Container : public Component {
 public:
  std::vector<Vehicle> vehicle;

  inline static Ref<Vehicles_Data_Container> instance;
  void OnEnable() override { SetInstance(instance); }
};

}  // namespace tv
