/*
 * Checks how a car's record travels between memory, its save file and the model on screen. Each
 * test edits the record, then activates a copy of the car; on activation the manager writes or
 * reads the save file and applies paint, vinyl, rims and add-on parts. Later edits are applied by
 * calling a Check method, which keeps unsaved values, or by switching the car off and on, which
 * reads the file again. Bad indices, damaged files and unsafe names must leave the car usable.
 */
#include "game/data/VehicleDataManager.h"

#include <gtest/gtest.h>

#include <fstream>

#include "content/CarModels.h"
#include "game/data/Data_Info_Handler.h"
#include "game/data/Keys.h"
#include "game/data/TireWidth.h"
#include "game/data/Vehicles_Data_Container.h"
#include "platform/io/DataFolder.h"
#include "platform/render/MeshRenderer.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"
#include "support/TestStore.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

// Two cars and two rims built by the game's own model builder.
//   car 0 "Plain": no vinyls, 2 spoilers, 2 skoopers.   car 1 "Painted": 2 vinyls, no add-ons.
content::Catalogue SmallCatalogue() {
  content::Catalogue c;
  c.saveFolder = "Saves";
  // The order matters, because tests refer to colours by position: 0 is black, 4 green, 7 blue and
  // 8, the last, yellow. Index 9 is the first one outside.
  c.colors = {"000000", "FFFFFF", "808080", "D4AF37", "00FF00", "FF0000", "FF8000", "0000FF", "FFFF00"};
  // The third value is the rim's radius; the wheel test expects the 0.40 of the second rim on the
  // car's colliders.
  c.rims = {{"RimA", 0, 0.30f, 4}, {"RimB", 100, 0.40f, 6}};
  content::CarEntry plain;
  plain.record.recordName = "Plain";
  plain.record.hasSpoilers = plain.record.hasSkoopers = true;
  // Two parts of each kind make 0 and 1 the valid indices, and the tests use larger ones as bad
  // saves.
  plain.model.spoilers = plain.model.skoopers = 2;
  content::CarEntry painted;
  painted.record.recordName = "Painted";
  painted.record.hasVinyls = true;
  painted.vinyls = {"vinyl_a", "vinyl_b"};
  painted.defaultTexture = "painted_base";
  c.cars = {plain, painted};
  return c;
}

// The folder member is built from dir.path, so dir has to be declared before it.
struct Garage : ::testing::Test, test::TestEngine {
  test::TempDir dir;
  DataFolder folder{dir.path};
  std::unique_ptr<Store> store;
  content::BuiltGarage built;
  Data_Info_Handler* handler = nullptr;

  void SetUp() override {
    // The store and the data folder are provided to the engine before the garage and its
    // components are created.
    store = test::ProvideTestStore(dir.path, engine);
    engine.Provide<DataFolder>(&folder);
    content::Catalogue c = SmallCatalogue();
    built = content::BuildGarage(world, c);
    GameObject* o = world.CreateObject("Data_Info_Handler");
    handler = o->AddComponent<Data_Info_Handler>();
    handler->garageData = built.garage;
    handler->PathName = c.saveFolder;
    o->AddComponent<Vehicles_Data_Container>()->vehicle = built.entries;
  }

  // Returns the shared record itself, not a copy, so an edit made before Show is what the manager
  // finds when the car becomes active.
  VehicleData& Record(int car) { return *built.records[car]; }
  Vehicle& Entry(int car) { return built.entries[car]; }
  // For "Plain" this gives Saves/Plain/Plain_Save.txt below the temporary folder: the record name
  // is used for both the folder and the file.
  fs::path SaveFile(const std::string& name) { return dir.path / "Saves" / name / (name + "_Save.txt"); }

  // Shows a copy of the car's model, as the garage and the driving scenes do.
  GameObject* Show(int car) {
    // Both keys must name the car before the copy is activated, since activation is what makes the
    // manager load and apply a record.
    keys::Set(*store, keys::PlayerVehicleID, car);
    keys::Set(*store, keys::CurrentVehicleID, car);
    GameObject* o = world.Instantiate(*built.garage->Cars[car]);
    o->SetActive(true);
    return o;
  }
  static VehicleDataManager* Manager(GameObject* car) { return car->GetComponent<VehicleDataManager>(); }
  static std::vector<GameObject*> ActiveChildren(GameObject* group) {
    std::vector<GameObject*> out;
    // Looks at direct children only and at each one's own flag, so a part counts as active even
    // when a parent is hidden.
    for (Transform* t : group->transform()->children())
      if (t->gameObject()->activeSelf()) out.push_back(t->gameObject());
    return out;
  }
};

TEST_F(Garage, FirstShowingWritesTheAssetValuesAsTheFirstSave) {
  // Set before the first showing, so the price has to reach the file from the record in memory; it
  // is then read back into a separate, fresh record.
  Record(0).price = 55;
  GameObject* car = Show(0);
  EXPECT_EQ(VehicleDataManager::instance.get(), Manager(car));
  ASSERT_TRUE(fs::exists(SaveFile("Plain")));
  VehicleData read;
  ASSERT_EQ(LoadVehicleSaveFile(SaveFile("Plain"), read, engine.log()), LoadResult::Loaded);
  EXPECT_TRUE(read.DataFilesCreated);
  EXPECT_EQ(read.price, 55);
  EXPECT_TRUE(engine.log().Contains(dir.path.string() + "/Saves"));
}

TEST_F(Garage, ACreatedRecordWithoutAFileWritesNothingUntilSaved) {
  // With this flag set the record claims to have a save already, so showing the car creates the
  // folder but does not write the missing file.
  Record(0).DataFilesCreated = true;
  GameObject* car = Show(0);
  EXPECT_TRUE(fs::is_directory(SaveFile("Plain").parent_path()));
  EXPECT_FALSE(fs::exists(SaveFile("Plain")));
  Record(0).SavedSpoiler_index = 1;
  Manager(car)->SaveVehicleData();
  VehicleData read;
  ASSERT_EQ(LoadVehicleSaveFile(SaveFile("Plain"), read, engine.log()), LoadResult::Loaded);
  EXPECT_EQ(read.SavedSpoiler_index, 1);
}

TEST_F(Garage, LaterShowingsReadTheFileOverUnsavedChanges) {
  GameObject* car = Show(0);
  Record(0).SavedSkooper_index = 1;
  Manager(car)->SaveVehicleData();
  // Neither this change nor the price below is saved. Switching the car off and on reads the file
  // again, which brings back index 1 and the price of 0 that was stored with it.
  Record(0).SavedSkooper_index = 0;  // an unsaved preview
  Record(0).price = 12345;
  car->SetActive(false);
  car->SetActive(true);
  EXPECT_EQ(Record(0).SavedSkooper_index, 1);
  EXPECT_EQ(Record(0).price, 0);
}

TEST_F(Garage, ADamagedSaveIsQuarantinedAndTheCarStillShows) {
  fs::create_directories(SaveFile("Plain").parent_path());
  { std::ofstream(SaveFile("Plain")) << "not a save"; }
  // The flag sends the manager to the existing file instead of a first save, which would replace
  // the damaged text.
  Record(0).DataFilesCreated = true;
  Record(0).price = 7;
  GameObject* car = Show(0);
  // A failed load must not touch the record: the price is still the one set in memory.
  EXPECT_EQ(Record(0).price, 7);
  EXPECT_TRUE(fs::exists(SaveFile("Plain").string() + ".corrupt"));
  EXPECT_EQ(Manager(car)->wheels.size(), 4u);  // the record was applied anyway
}

TEST_F(Garage, UnsafeRecordNameIsRefused) {
  Record(0).recordName = "../escape";
  Show(0);
  EXPECT_TRUE(engine.log().Contains("refusing the record name"));
  // Joined below Saves, the name would lead to Saves/../escape, which is the folder "escape"
  // beside Saves, and the file inside it would resolve to escape_Save.txt at the same level.
  // Neither may appear.
  EXPECT_FALSE(fs::exists(dir.path / "escape"));
  EXPECT_FALSE(fs::exists(dir.path / "escape_Save.txt"));
}

TEST_F(Garage, BodyColorPaintsFromTheCatalogueText) {
  Record(0).BodyColor = BodyColorValue::Green;
  Record(0).SavedColor_index = 0;
  Show(0);
  EXPECT_EQ(Entry(0).BodyMaterial->color, glm::vec4(0, 1, 0, 1));
  // The saved index follows the body colour: it starts at 0 and becomes 4, the place of green in
  // the catalogue.
  EXPECT_EQ(Record(0).SavedColor_index, 4);
}

TEST_F(Garage, VinylOnACarWithoutVinylsChangesNeitherVinylNorPaint) {
  Record(0).hasVinyls = false;
  // The applied vinyl decides first, so the red paint is not used as a substitute even though the
  // car has no vinyl to show. The odd colour and the texture name below make an accidental write
  // visible.
  Record(0).vinylIsApplied = true;
  Record(0).BodyColor = BodyColorValue::Red;
  Entry(0).BodyMaterial->color = {0.1f, 0.2f, 0.3f, 1};
  Entry(0).BodyMaterial->mainTexture = "before";
  Show(0);
  EXPECT_EQ(Entry(0).BodyMaterial->color, glm::vec4(0.1f, 0.2f, 0.3f, 1));
  EXPECT_EQ(Entry(0).BodyMaterial->mainTexture, "before");
}

TEST_F(Garage, VinylAndPaintOnTheSharedBodyMaterial) {
  Record(1).vinylIsApplied = true;
  Record(1).SavedVinyl_index = 1;
  GameObject* car = Show(1);
  EXPECT_EQ(Entry(1).BodyMaterial->mainTexture, "vinyl_b");
  // The material turns white under a vinyl, so the paint does not tint the picture.
  EXPECT_EQ(Entry(1).BodyMaterial->color, glm::vec4(1));
  // Paint puts the default texture back and colours the material every copy shares.
  Record(1).vinylIsApplied = false;
  Record(1).BodyColor = BodyColorValue::Blue;
  // Applies the record as it stands in memory. Showing the car again would read the file and lose
  // these unsaved edits.
  Manager(car)->CheckAllVisuals();
  EXPECT_EQ(Entry(1).BodyMaterial->mainTexture, "painted_base");
  auto* body = car->transform()->Find("Body")->gameObject()->GetComponent<MeshRenderer>();
  EXPECT_EQ(body->sharedMaterial()->color, glm::vec4(0, 0, 1, 1));
  // A vinyl index outside the list fits vinyl 0 with a warning.
  Record(1).vinylIsApplied = true;
  Record(1).SavedVinyl_index = 9;
  Manager(car)->CheckAllVisuals();
  EXPECT_EQ(Entry(1).BodyMaterial->mainTexture, "vinyl_a");
  EXPECT_TRUE(engine.log().Contains("vinyl 9"));
  // Only the display falls back to vinyl 0; the record keeps the bad index.
  EXPECT_EQ(Record(1).SavedVinyl_index, 9);
  // A paint outside the colours paints colour 0.
  Record(1).vinylIsApplied = false;
  Record(1).BodyColor = BodyColorValue(12);
  Manager(car)->CheckAllVisuals();
  EXPECT_EQ(Entry(1).BodyMaterial->color, glm::vec4(0, 0, 0, 1));
  EXPECT_TRUE(engine.log().Contains("paint 12"));
}

TEST_F(Garage, RimColourFollowsTheColourOrder) {
  Record(0).SavedRimColor_index = 8;
  GameObject* car = Show(0);
  EXPECT_EQ(Entry(0).RimMaterial->color, glm::vec4(1, 1, 0, 1));
  Entry(0).RimMaterial->color = glm::vec4(0.5f);
  Record(0).SavedRimColor_index = 9;  // not a colour: colour 0, with a warning
  Manager(car)->CheckRimsColor();
  EXPECT_EQ(Entry(0).RimMaterial->color, glm::vec4(0, 0, 0, 1));
  EXPECT_TRUE(engine.log().Contains("rim colour 9"));
}

TEST(ColorText, ParsesSixAndEightDigits) {
  auto red = Data_Info_Handler::ParseColor("FF000080");
  ASSERT_TRUE(red);
  EXPECT_FLOAT_EQ(red->r, 1);
  EXPECT_FLOAT_EQ(red->g, 0);
  EXPECT_FLOAT_EQ(red->b, 0);
  // The fourth pair is the alpha: 80 in hex is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(red->a, 0.502f, 0.0005f);
  EXPECT_EQ(Data_Info_Handler::ParseColor("00ff00"), glm::vec4(0, 1, 0, 1));
  // Covers empty text, too few digits, letters that are not hex, a space, and a leading # sign,
  // which is not accepted. Lower-case digits are valid, as the line above shows.
  for (const char* bad : {"", "FFF", "GG0000", "00 000", "#00FF00"}) EXPECT_FALSE(Data_Info_Handler::ParseColor(bad)) << bad;
  // 7 * 16 + 15 = 127. Text that is not hex gives -1.
  EXPECT_EQ(Data_Info_Handler::HexToDec("7f"), 127);
  EXPECT_EQ(Data_Info_Handler::HexToDec("x1"), -1);
}

TEST_F(Garage, WheelsAreFittedScaledAndMirrored) {
  Record(0).SavedRim_index = 1;
  Record(0).SavedTireWidth_index = 2;
  GameObject* car = Show(0);
  auto* m = Manager(car);
  ASSERT_EQ(m->wheels.size(), 4u);
  for (auto& copy : m->wheels) {
    auto* tw = copy->GetComponent<TireWidth>();
    ASSERT_TRUE(tw && tw->Rim);
    // Tyre width 2 shrinks the rim in y and z only; x keeps its scale of 1.
    EXPECT_EQ(tw->Rim->transform()->localScale, glm::vec3(1, 0.7878905f, 0.7878905f));
    EXPECT_EQ(tw->tireWidth_index, 2);
    EXPECT_TRUE(tw->Width[2]->activeSelf());
    EXPECT_FALSE(tw->Width[0]->activeSelf());
    GameObject* model = copy->transform()->parent()->gameObject();
    // The rim copy hangs under the car model's own wheel, whose renderer is switched off so that
    // the two are not drawn over each other.
    EXPECT_FALSE(model->GetComponent<MeshRenderer>()->enabled());
    bool right = model->transform()->localPosition.x > 0;
    // Wheels at positive x are mirrored by a scale of -1, so the same rim model serves both sides
    // of the car.
    EXPECT_EQ(copy->transform()->localScale.x, right ? -1.0f : 1.0f) << model->name();
  }
  // The record points to the garage's original wheel, not to one of the four copies on the car.
  EXPECT_EQ(Record(0).SelectedWheel.object.get(), built.garage->wheels[1].wheel.get());
  // The colliders take the rim model's largest half-size: its tyre radius.
  auto* controller = car->GetComponent<VehicleController>();
  ASSERT_EQ(controller->wheels.size(), 4u);
  for (auto& w : controller->wheels) EXPECT_NEAR(w->def.radius, 0.40f, 1e-4f);
}

TEST_F(Garage, ShowingTwiceFitsASecondSetAndRemovesTheFirst) {
  GameObject* car = Show(0);
  // This must be a copy of the list, because the manager fills its own list with new wheels on the
  // next showing.
  std::vector<Ref<GameObject>> first = Manager(car)->wheels;
  car->SetActive(false);
  car->SetActive(true);
  auto& second = Manager(car)->wheels;
  ASSERT_EQ(second.size(), 4u);
  // The old wheels are hidden at once but exist until the frame ends, so two sets never show
  // together. The references turn empty only after the Frames call below.
  for (auto& w : first) EXPECT_FALSE(w->activeSelf());
  for (auto& w : second) EXPECT_TRUE(w->activeSelf());
  for (size_t i = 0; i < 4; ++i) EXPECT_NE(first[i].get(), second[i].get());
  Frames(1);
  for (auto& w : first) EXPECT_FALSE(w) << "the first set is destroyed at the end of the frame";
  // However often the car is shown, each wheel holds one rim copy.
  for (int i = 0; i < 5; ++i) {
    car->SetActive(false);
    car->SetActive(true);
    Frames(1);
  }
  for (auto& w : Manager(car)->wheels) EXPECT_EQ(w->transform()->parent()->childCount(), 1 + 0) << "one copy per wheel";
}

TEST_F(Garage, WheelsAreFittedAgainATenthOfASecondAfterTheFirstFrame) {
  GameObject* car = Show(0);
  Frames(1);  // first frame: the delayed fitting starts
  Ref<GameObject> before = Manager(car)->wheels[0];
  engine.time().SetTimeScale(0);
  // The delay counts scaled time, so with a scale of 0 a whole second passes without a second
  // fitting. It goes on once the scale is 1 again.
  Seconds(1);  // scaled wait: stands still
  EXPECT_EQ(Manager(car)->wheels[0].get(), before);
  engine.time().SetTimeScale(1);
  Frames(7);
  EXPECT_NE(Manager(car)->wheels[0].get(), before.get());
  EXPECT_FALSE(before) << "the first fitting's copy is gone";
}

// Saved indices outside their lists fit the default items with a warning; the record keeps them.
TEST_F(Garage, OutOfRangeRimAndWidthFitTheDefaults) {
  Record(0).SavedRim_index = 5;
  Record(0).SavedTireWidth_index = 7;
  GameObject* car = Show(0);
  ASSERT_EQ(Manager(car)->wheels.size(), 4u);
  EXPECT_EQ(Manager(car)->wheels[0]->name(), "RimA");
  EXPECT_TRUE(engine.log().Contains("rim 5"));
  EXPECT_TRUE(engine.log().Contains("tyre width 7"));
  auto* tw = Manager(car)->wheels[0]->GetComponent<TireWidth>();
  // Width 0 leaves the rim at full size, unlike width 2 in the wheel test.
  EXPECT_EQ(tw->Rim->transform()->localScale, glm::vec3(1, 1, 1));
  EXPECT_TRUE(tw->Width[0]->activeSelf());
  EXPECT_EQ(Record(0).SavedRim_index, 5);
}

TEST_F(Garage, SkooperNotAppliedShowsNoneWhateverTheSpoilerSays) {
  // Each kind of part has its own applied flag and index. Only the spoiler is applied here, so the
  // skooper index of 1 has no effect.
  Record(0).SkooperIsApplied = false;
  Record(0).SpoilerIsApplied = true;
  Record(0).SavedSpoiler_index = 1;
  Record(0).SavedSkooper_index = 1;
  GameObject* car = Show(0);
  EXPECT_TRUE(ActiveChildren(car->transform()->Find("Skoopers")->gameObject()).empty());
  auto spoilers = ActiveChildren(car->transform()->Find("Spoilers")->gameObject());
  ASSERT_EQ(spoilers.size(), 1u);
  EXPECT_EQ(spoilers[0]->name(), "Spoiler_1");
  // An index outside the list shows part 0 instead, with a warning.
  Record(0).SavedSpoiler_index = 4;
  Manager(car)->CheckSpoilers();
  spoilers = ActiveChildren(car->transform()->Find("Spoilers")->gameObject());
  ASSERT_EQ(spoilers.size(), 1u);
  EXPECT_EQ(spoilers[0]->name(), "Spoiler_0");
  EXPECT_TRUE(engine.log().Contains("item 4 is not among the 2 parts"));
}

TEST_F(Garage, CarWithoutSpoilersLeavesItsPartsAsTheyAre) {
  Record(0).hasSpoilers = false;
  GameObject* car = Show(0);
  GameObject* part = car->transform()->Find("Spoilers/Spoiler_0")->gameObject();
  // Switched on by hand after the showing, so the check would notice if CheckSpoilers hid the
  // part. Without hasSpoilers it must leave the parts alone.
  part->SetActive(true);
  Manager(car)->CheckSpoilers();
  EXPECT_TRUE(part->activeSelf());
}

}  // namespace
}  // namespace tv
