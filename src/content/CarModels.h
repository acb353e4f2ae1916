#pragma once
// Builds the catalogue's car and rim models as inactive templates that live through scene
// changes, with the materials every copy of a car shares. Body, cabin, windows, wing, tyres and
// rims come from the model files in assets/models (read once, shared by every car); where a file
// is missing or broken the part is the simple shape of the same size.
//
// A car template: a parked drivable car (Rigidbody, chassis box, VehicleController with four
// raycast wheel colliders and an engine sound), body and cabin, four wheel models, spoiler and
// skooper parts (hidden), a VehicleDataManager holding the car's record. Copies on show stay
// parked; a driving scene calls VehicleController::SetParked(false) on its copy. A rim template: the rim and one tyre per width step (TireWidth).
#include <memory>
#include <vector>

#include "content/Catalogue.h"
#include "game/data/GarageData.h"
#include "game/data/Vehicles_Data_Container.h"
#include "platform/render/Material.h"

namespace tv {
class World;
}

namespace tv::content {

struct BuiltGarage {
  std::shared_ptr<GarageData> garage;
  std::vector<Vehicle> entries;  // for Vehicles_Data_Container, car-index order
  std::vector<std::shared_ptr<VehicleData>> records;
  std::shared_ptr<Material> tireMaterial;  // shared by every tyre
};

BuiltGarage BuildGarage(World& world, const Catalogue& catalogue);

// Doors, hood and trunk that open (with the entry's door sounds), lights and the distance
// counter (CarShowroomParts.cpp).
void AddShowroomParts(World& w, GameObject* car, const CarEntry& entry, const std::shared_ptr<Material>& body);

}  // namespace tv::content
