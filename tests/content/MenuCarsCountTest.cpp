// The main menu's CARS count is the number of cars owned from the first frame the menu shows,
// counted as the garage counts them, though the garage has not been opened yet.
#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "game/data/Keys.h"
#include "game/data/VehicleSaveFile.h"
#include "game/flow/SceneNames.h"
#include "game/shell/Manu_Handler.h"
#include "platform/io/AssetFolder.h"
#include "platform/io/DataFolder.h"
#include "platform/ui/Text.h"
#include "support/GameFixture.h"

namespace tv::test {
namespace {

TEST(MenuCarsCount, IsWhatIsOwnedFromTheFirstFrame) {
  struct Case {
    const char* what;
    int storedCount;
    std::vector<int> markedOwned;  // "VehicleOwned_<index>" set
    bool savedOwned;               // the second car's save file says it is owned
    const char* shown;
  } cases[] = {
      {"a bought car the count missed", 1, {2}, false, "2"},
      {"two bought cars, the count says one", 1, {1, 3}, false, "3"},
      {"a count above what is owned", 5, {}, false, "1"},
      {"a count that is right", 2, {1}, false, "2"},
      {"a car owned by its save file only (the store was lost)", 1, {}, true, "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameFixture g;
    AssetFolder assets{TV_TEST_ASSETS};
    g.t.engine.Provide<AssetFolder>(&assets);
    DataFolder folder{g.dir.path};  // the cars' save files
    g.t.engine.Provide<DataFolder>(&folder);
    if (c.savedOwned) {
      VehicleData corsair;
      corsair.recordName = "Sedan_Corsair";  // the catalogue's second car
      corsair.isUnlocked = true;
      auto paths = MakeSaveFilePaths(g.dir.path, "VehicleData", corsair.recordName);
      ASSERT_TRUE(paths);
      std::filesystem::create_directories(paths.Value().file.parent_path());
      ASSERT_TRUE(WriteVehicleSaveFile(paths.Value().file, corsair));
    }
    keys::Set(*g.store, keys::TotalUnlockedCars, c.storedCount);
    for (int index : c.markedOwned) keys::Set(*g.store, keys::VehicleOwned, index, 1);
    content::RegisterScenes(g.t.engine);
    g.t.engine.scenes().LoadScene(content::kFirstScene);
    g.t.engine.scenes().ApplyPendingSwitch();
    for (int i = 0; i < 60 * 20 && g.t.engine.scenes().activeSceneName() != scenes::MainMenu; ++i) g.t.Frames(1);
    ASSERT_EQ(g.t.engine.scenes().activeSceneName(), scenes::MainMenu);
    Manu_Handler* menu = Manu_Handler::instance.get();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->NumberofUnlockedCars.get(), nullptr);
    ASSERT_NE(menu->anim.get(), nullptr);
    EXPECT_EQ(menu->NumberofUnlockedCars->text, c.shown);
    EXPECT_EQ(menu->anim->text, c.shown);
    EXPECT_EQ(std::to_string(keys::Get(*g.store, keys::TotalUnlockedCars)), c.shown);
    g.t.Frames(120);  // the menu's start and a while after: the count stays
    EXPECT_EQ(menu->NumberofUnlockedCars->text, c.shown);
  }
}

}  // namespace
}  // namespace tv::test
