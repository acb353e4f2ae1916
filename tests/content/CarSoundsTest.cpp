// The cars' sounds as the data names them: the catalogue's engine and door clips, the city
// file's police siren; a file that is missing, broken or outside the assets is said once and
// leaves the sound silent.
#include <gtest/gtest.h>

#include <fstream>

#include "content/CarModels.h"
#include "content/Catalogue.h"
#include "content/CityProp.h"
#include "game/garage/Door.h"
#include "platform/audio/AudioSource.h"
#include "platform/io/AssetFolder.h"
#include "platform/scene/SceneFile.h"
#include "platform/vehicle/VehicleController.h"
#include "support/AudioProbe.h"
#include "support/GameFiles.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

// Two tests build the garage from a catalogue and look at the clips the cars ended up with. The
// first uses the real assets and sends each engine, door and siren clip through one helper, which
// wants the exact path and more than 1000 frames, because a clip can keep its path and still hold
// no sound. The second writes its own small assets folder with bad sound entries, then follows
// them from the loaded catalogue through the log to a car that is built and played. Both provide
// the asset folder to the engine before building anything.
void ExpectPlays(const std::shared_ptr<AudioClip>& clip, const std::string& path) {
  ASSERT_TRUE(clip) << path;
  EXPECT_EQ(clip->assetPath, path);
  EXPECT_GT(clip->frames(), 1000) << path << " is silent";
}

TEST(CarSounds, EveryCarAndPoliceCarPlaysTheFilesItsDataNames) {
  TestEngine t;
  AssetFolder assets{TV_ASSETS_DIR};
  t.engine.Provide<AssetFolder>(&assets);
  content::Catalogue catalogue = content::LoadCatalogue(assets, t.engine.log());
  ASSERT_EQ(catalogue.cars.size(), 6u);
  content::BuiltGarage garage = content::BuildGarage(t.world, catalogue);
  for (const Ref<GameObject>& ref : garage.garage->Cars) {
    GameObject* car = ref.get();
    SCOPED_TRACE(car->name());
    auto* vc = car->GetComponent<VehicleController>();
    ASSERT_TRUE(vc && vc->engineSound);
    EXPECT_TRUE(vc->engineSound->loop);
    ExpectPlays(vc->engineSound->clip, "sounds/engine_tone.wav");
    int doors = 0;
    for (Door* d : car->GetComponentsInChildren<Door>(true)) {
      ++doors;
      ExpectPlays(d->doorOpen, "sounds/door_open.wav");
      ExpectPlays(d->doorClose, "sounds/door_close.wav");
    }
    EXPECT_EQ(doors, 4) << "two doors, the hood and the trunk";
  }

  GameFiles game;
  SceneLoad city = LoadSceneFile(t.world, "scenes/city.json", nullptr, game.options);
  ASSERT_TRUE(city) << city.error;
  int police = 0;
  for (GameObject* o : t.world.FindAllMatching("Pursuer_*")) {
    // Objects that match the name but carry no PoliceCarSpawn are passed over and do not count
    // towards the three expected below.
    if (!o->GetComponent<content::PoliceCarSpawn>()) continue;
    SCOPED_TRACE(o->name());
    ++police;
    auto* siren = o->GetComponentInChildren<AudioSource>(true);
    ASSERT_NE(siren, nullptr);
    EXPECT_TRUE(siren->loop);
    ExpectPlays(siren->clip, "sounds/city_siren.wav");
  }
  EXPECT_EQ(police, 3);
  EXPECT_EQ(t.engine.log().Count("Audio:"), 0u);
}

TEST(CarSounds, AMissingBrokenOrOutsideFileIsSaidOnceAndLeavesTheSoundSilent) {
  TempDir dir;
  std::filesystem::create_directories(dir.path / "catalogue");
  std::filesystem::create_directories(dir.path / "sounds");
  // Has RIFF at the start and WAVE at byte 8 as a WAV header does, but no chunk follows, so the
  // file is found and then fails to parse.
  std::ofstream(dir.path / "sounds/engine.wav") << "RIFF....WAVEjunk";
  // One entry for each way to fail: a file that is there but unusable, one that is absent, and a
  // path that climbs out of the assets folder. Both cars name the same three.
  const char* sounds = R"("sounds": {"engine": "sounds/engine.wav", "doorOpen": "sounds/gone.wav", "doorClose": "../door.wav"})";
  std::ofstream(dir.path / "catalogue/cars.json")
      << R"({"cars": [{"recordName": "A", )" << sounds << R"(}, {"recordName": "B", )" << sounds << "}]}";
  TestEngine t;
  AssetFolder assets{dir.path};
  t.engine.Provide<AssetFolder>(&assets);
  Log& log = t.engine.log();
  content::Catalogue catalogue = content::LoadCatalogue(assets, log);
  ASSERT_EQ(catalogue.cars.size(), 2u);
  for (const content::CarEntry& car : catalogue.cars) {
    // An unusable or absent file still gives a clip object with zero frames, while a refused path
    // gives a null one.
    ASSERT_TRUE(car.engineSound && car.doorOpen);
    EXPECT_EQ(car.engineSound->frames(), 0);
    EXPECT_EQ(car.doorOpen->frames(), 0);
    EXPECT_EQ(car.doorOpen->assetPath, "sounds/gone.wav") << "the path is kept";
    EXPECT_FALSE(car.doorClose) << "a path leaving the assets is refused";
  }
  EXPECT_EQ(log.Count("Audio: sounds/engine.wav for cars.json car 0 sounds.engine is not a usable WAV file"), 1u);
  EXPECT_EQ(log.Count("Audio: no sound file sounds/gone.wav for cars.json car 0 sounds.doorOpen"), 1u);
  EXPECT_EQ(log.Count("Audio:"), 2u) << "once a file, not once a car";
  // The refusal is logged for each car, so two cars give two lines. They lack the Audio: prefix,
  // or the count above would be 4.
  EXPECT_EQ(log.Count("'../door.wav'"), 2u);

  // The silent car still builds, and its engine plays nothing.
  AudioProbe sound{t.engine};
  content::BuiltGarage garage = content::BuildGarage(t.world, catalogue);
  GameObject* car = t.world.Instantiate(*garage.garage->Cars[0]);
  car->SetActive(true);
  auto* vc = car->GetComponent<VehicleController>();
  ASSERT_TRUE(vc && vc->engineSound);
  // Started by hand, so the zero peak comes from the empty clip and not from a source that was
  // never played.
  vc->engineSound->Play();
  EXPECT_EQ(sound.Peak(4096), 0);
}

}  // namespace
}  // namespace tv::test
