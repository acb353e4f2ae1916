// The garage is built from ui/garage.json: a file that lacks what the builders wire in code is a
// build error naming what is missing, shown on the error screen; nothing is made in its place.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "GarageSceneFixture.h"
#include "content/SceneErrorScreen.h"

namespace tv::test {
namespace {

namespace fs = std::filesystem;

// The game's assets, but for ui/garage.json, which is the real file with one text replaced.
struct PatchedAssets {
  TempDir dir;
  PatchedAssets(const std::string& from, const std::string& to) {
    fs::path real = TV_ASSETS_DIR;
    for (auto& e : fs::directory_iterator(real))
      if (e.path().filename() != "ui") fs::create_directory_symlink(e.path(), dir.path / e.path().filename());
    fs::create_directory(dir.path / "ui");
    for (auto& e : fs::directory_iterator(real / "ui"))
      if (e.path().filename() != "garage.json") fs::create_symlink(e.path(), dir.path / "ui" / e.path().filename());
    std::ifstream in(real / "ui" / "garage.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    std::ofstream(dir.path / "ui" / "garage.json") << s;
  }
};

TEST(GarageFile, AMissingNameOrComponentIsABuildErrorNeverACreate) {
  struct Case {
    const char* what;
    std::string from, to;
    const char* error;      // part of the message on the error screen
    const char* neverMade;  // what the builder would have made past the miss
  } cases[] = {
      {"an item grid renamed", "\"name\": \"PaintGrid\"", "\"name\": \"PaintsGrid\"", "Paint_CustomizePanel/PaintGrid", "PaintBtn_0"},
      {"a template without its picker", "\"class\": \"ApplyBodyPaint\"", "\"class\": \"ImageShine\"", "has no ApplyBodyPaint",
       "PaintBtn_1"},
      {"a menu entry renamed", "\"name\": \"Garage_Back_Btn\"", "\"name\": \"GarageBack_Btn\"", "Garage_Back_Btn", "CarBtn_0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PatchedAssets files(c.from, c.to);
    TestEngine t;
    TempDir data;
    DataFolder folder{data.path};
    auto store = ProvideTestStore(data.path, t.engine);
    AssetFolder assets{files.dir.path};
    t.engine.Provide<DataFolder>(&folder);
    t.engine.Provide<AssetFolder>(&assets);
    keys::Set(*store, keys::FirstTime, 1);
    content::ContentState state;
    {
      World::Batch batch(t.world);
      state.garage = content::BuildGarage(t.world, SmallGarageCatalogue());
    }
    state.garageContent = SmallGarageContent();
    t.engine.scenes().SetBuildErrorHandler(content::ShowSceneError);
    t.engine.scenes().Register("MainMenu", [&state](SceneBuild& b) { content::BuildMainMenu(b, state); });
    t.engine.scenes().LoadScene("MainMenu");
    t.Frames(2);
    GameObject* shown = t.world.Find("SceneErrorText");
    ASSERT_NE(shown, nullptr) << "no error screen";
    std::string text = shown->GetComponent<Text>()->text;
    std::replace(text.begin(), text.end(), '\n', ' ');  // the label breaks long errors into lines
    EXPECT_NE(text.find("ui/garage.json"), std::string::npos) << text;
    EXPECT_NE(text.find(c.error), std::string::npos) << text;
    EXPECT_EQ(t.world.Find(c.neverMade), nullptr);
    EXPECT_EQ(t.world.Find("GarageScreens"), nullptr) << "the half-built menu is gone";
  }
}

}  // namespace
}  // namespace tv::test
