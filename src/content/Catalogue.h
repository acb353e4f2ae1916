#pragma once
// The garage content read from assets/catalogue (cars.json, garage.json): the cars' records,
// model shapes and sounds, the rim models and the paint colours. Files that are missing or malformed are
// logged and give what could be read (an empty list at worst); the game goes on.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/data/VehicleData.h"
#include "platform/audio/AudioClip.h"

namespace tv {
class Log;
struct AssetFolder;
}

namespace tv::content {

struct CarModelSpec {
  float length = 4.2f, width = 1.8f, height = 1.35f;  // metres
  float wheelRadius = 0.34f;
  int spoilers = 0, skoopers = 0;  // add-on parts built on the model
};

struct CarEntry {
  VehicleData record;  // the asset values of the record
  CarModelSpec model;
  std::vector<std::string> vinyls;
  std::string defaultTexture;
  std::string icon;
  // Named by asset path as a scene file's clip fields are: a missing or broken file is said once
  // and plays silent; a sound the car does not name is none.
  std::shared_ptr<AudioClip> engineSound;  // looped; the controller bends its pitch
  std::shared_ptr<AudioClip> doorOpen, doorClose;  // doors, hood and trunk in the showroom
};

struct RimSpec {
  std::string name;
  int price = 0;         // cash
  float radius = 0.34f;  // metres
  int spokes = 0;
};

struct Catalogue {
  std::string saveFolder = "VehicleData";
  std::vector<CarEntry> cars;
  std::vector<RimSpec> rims;
  std::array<std::string, 9> colors;  // colour order
};

Catalogue LoadCatalogue(const AssetFolder& assets, Log& log);

}  // namespace tv::content
