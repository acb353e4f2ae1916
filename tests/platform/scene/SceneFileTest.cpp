// Scene files: what the loader builds and wires, what it refuses (and that it then leaves
// nothing behind), the writer's round trip, and the strict lookups.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/World.h"
#include "platform/scene/SceneFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

enum class Drive : uint8_t { Front, Rear, All };

class Garage_Handler : public Component {
 public:
  int stage = 0;
  float topSpeed = 0;
  bool open = false;
  std::string title;
  glm::vec3 camOffset{0};
  glm::quat camTurn{1, 0, 0, 0};
  Drive drive = Drive::Front;
  Ref<GameObject> buyPanel;
  Ref<Text> priceLabel;
  std::vector<Ref<GameObject>> rims;
  std::vector<float> prices;
  Event onBought;
  // What OnCreate saw: hooks must wait until the file is wired.
  std::string seenAtCreate;
  int bought = 0;
  int lastIndex = -1;

  void OnCreate() override { seenAtCreate = buyPanel ? buyPanel->name() : "none"; }
  void Buy() { ++bought; }
  void Pick(int i) { lastIndex = i; }
  void RegisterOperations() override {
    Field("stage", &Garage_Handler::stage);
    Field("topSpeed", &Garage_Handler::topSpeed);
    Field("open", &Garage_Handler::open);
    Field("title", &Garage_Handler::title);
    Field("camOffset", &Garage_Handler::camOffset);
    Field("camTurn", &Garage_Handler::camTurn);
    Field("drive", &Garage_Handler::drive);
    Field("buyPanel", &Garage_Handler::buyPanel);
    Field("priceLabel", &Garage_Handler::priceLabel);
    Field("rims", &Garage_Handler::rims);
    Field("prices", &Garage_Handler::prices);
    Field("onBought", &Garage_Handler::onBought);
    Op("Buy", &Garage_Handler::Buy);
    Op("Pick", &Garage_Handler::Pick);
  }
};

struct SceneFixture : ::testing::Test {
  TestEngine t;
  TempDir dir;
  ComponentTypes types;
  SceneLoadOptions options;
  SceneFixture() {
    RegisterPlatformComponents(types);
    types.Add<Garage_Handler>();
    options.types = &types;
    options.assetsRoot = dir.path;
  }
  void Put(const std::string& rel, const std::string& text) {
    std::filesystem::create_directories((dir.path / rel).parent_path());
    std::ofstream(dir.path / rel) << text;
  }
  SceneLoad Load(const std::string& rel, Transform* parent = nullptr) { return LoadSceneFile(t.world, rel, parent, options); }
};

// A widget library: a named template and a local one that uses it.
const char* kWidgets = R"({
  "version": 1,
  "templates": {
    "Button": {
      "name": "Button",
      "rect": { "size": [300, 90] },
      "components": [ { "class": "Image", "color": [0.2, 0.4, 0.8, 1] }, { "class": "Button", "targetGraphic": "Button" } ],
      "children": [ { "name": "Label", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] },
                      "components": [ { "class": "Text", "text": "OK", "fontSize": 36 } ] } ]
    }
  }
})";

const char* kGarage = R"({
  "version": 1,
  "templates": {
    "RimBtn": { "template": "ui/widgets.json#Button", "overrides": { "Label/Text.text": "RIM" } }
  },
  "objects": [
    { "name": "Canvas", "components": [ { "class": "Canvas", "sortOrder": 3 } ],
      "children": [
        { "name": "Garage",
          "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] },
          "components": [ { "class": "Garage_Handler",
              "stage": 3, "topSpeed": 212.5, "open": true, "title": "Coupe",
              "camOffset": [0, 1.5, -4], "camTurn": [0, 90, 0], "drive": 2,
              "buyPanel": "Canvas/Garage/BuyPanel", "priceLabel": "./BuyPanel/Price",
              "rims": ["Canvas/Garage/Rim_0", "Canvas/Garage/Rim_1"], "prices": [100, 250.5],
              "onBought": [ { "call": "Garage_Handler.Pick", "arg": 7 } ] } ],
          "children": [
            { "name": "BuyPanel", "active": false,
              "children": [ { "name": "Price", "components": [ { "class": "Text", "text": "1000" } ] } ] },
            { "name": "BuyBtn", "template": "ui/widgets.json#Button",
              "rect": { "anchor": [0.5, 0], "position": [0, 80] },
              "overrides": { "Label/Text.text": "BUY", "Label/Text.fontSize": 40 },
              "components": [ { "class": "Button",
                "onClick": [ { "target": "Canvas/Garage", "call": "Garage_Handler.Buy" } ] } ] },
            { "name": "Rim_0", "template": "#RimBtn", "transform": { "position": [1, 2, 3], "scale": 2 } },
            { "name": "Rim_1", "template": "#RimBtn", "overrides": { "GameObject.active": false } }
          ] } ] }
  ]
})";

TEST_F(SceneFixture, BuildsObjectsFieldsReferencesEventsAndTemplates) {
  Put("ui/widgets.json", kWidgets);
  Put("ui/garage.json", kGarage);
  SceneLoad s = Load("ui/garage.json");
  ASSERT_TRUE(s) << s.error;
  ASSERT_EQ(s.scene.roots.size(), 1u);

  auto& g = s.scene.Require<Garage_Handler>("Canvas/Garage");
  EXPECT_EQ(g.stage, 3);
  EXPECT_FLOAT_EQ(g.topSpeed, 212.5f);
  EXPECT_TRUE(g.open);
  EXPECT_EQ(g.title, "Coupe");
  EXPECT_EQ(g.camOffset, glm::vec3(0, 1.5f, -4));
  EXPECT_NEAR(QuatToEuler(g.camTurn).y, 90, 1e-3);
  EXPECT_EQ(g.drive, Drive::All);
  // Forward and relative references, lists of them, and a component reference.
  EXPECT_EQ(g.buyPanel.get(), &s.scene.RequireObject("Canvas/Garage/BuyPanel"));
  EXPECT_EQ(g.priceLabel.get(), &s.scene.Require<Text>("Canvas/Garage/BuyPanel/Price"));
  ASSERT_EQ(g.rims.size(), 2u);
  EXPECT_EQ(g.rims[1].get(), &s.scene.RequireObject("Canvas/Garage/Rim_1"));
  EXPECT_EQ(g.prices, (std::vector<float>{100, 250.5f}));
  // The hook ran after the wiring.
  EXPECT_EQ(g.seenAtCreate, "BuyPanel");
  EXPECT_FALSE(s.scene.RequireObject("Canvas/Garage/BuyPanel").activeSelf());

  // A template instance: renamed, placed, its label overridden, its button bound here, and its
  // own internal reference ("Button" inside the template) pointing at the copy.
  auto& buy = s.scene.Require<Button>("Canvas/Garage/BuyBtn");
  EXPECT_EQ(s.scene.Require<Text>("Canvas/Garage/BuyBtn/Label").text, "BUY");
  EXPECT_EQ(s.scene.Require<Text>("Canvas/Garage/BuyBtn/Label").fontSize, 40);
  auto& rect = s.scene.Require<RectTransform>("Canvas/Garage/BuyBtn");
  EXPECT_EQ(rect.anchorMin, glm::vec2(0.5f, 0));
  EXPECT_EQ(rect.anchoredPosition, glm::vec2(0, 80));
  EXPECT_EQ(rect.sizeDelta, glm::vec2(300, 90));  // kept from the template
  EXPECT_EQ(buy.targetGraphic.get(), s.scene.RequireObject("Canvas/Garage/BuyBtn").GetComponent<Image>());
  t.Frames(1);
  EXPECT_TRUE(buy.Press());
  EXPECT_EQ(g.bought, 1);
  g.onBought.Invoke();
  EXPECT_EQ(g.lastIndex, 7);

  // A local template that is itself an instance, and overrides of activity and placement.
  EXPECT_EQ(s.scene.Require<Text>("Canvas/Garage/Rim_0/Label").text, "RIM");
  EXPECT_EQ(s.scene.RequireObject("Canvas/Garage/Rim_0").transform()->localPosition, glm::vec3(1, 2, 3));
  EXPECT_EQ(s.scene.RequireObject("Canvas/Garage/Rim_0").transform()->localScale, glm::vec3(2));
  EXPECT_FALSE(s.scene.RequireObject("Canvas/Garage/Rim_1").activeSelf());
  EXPECT_NE(s.scene.Require<Button>("Canvas/Garage/Rim_0").targetGraphic.get(),
            s.scene.Require<Button>("Canvas/Garage/Rim_1").targetGraphic.get());
}

TEST_F(SceneFixture, LoadsUnderAParentAndReachesItsTree) {
  // A screen file loaded into a menu built elsewhere (a scene still hidden while it loads).
  GameObject* canvas = t.world.CreateObject("Canvas");
  GameObject* menu = t.world.CreateObject("MainMenu", canvas->transform());
  Put("ui/screen.json", R"({ "objects": [ { "name": "Garage", "components": [
      { "class": "Garage_Handler", "buyPanel": "Canvas/MainMenu" } ] } ] })");
  SceneLoad s = Load("ui/screen.json", canvas->transform());
  ASSERT_TRUE(s) << s.error;
  EXPECT_EQ(s.scene.root()->transform()->parent(), canvas->transform());
  EXPECT_EQ(s.scene.Require<Garage_Handler>("Garage").buyPanel.get(), menu);
}

TEST_F(SceneFixture, InstantiatesATemplateFromCode) {
  Put("ui/widgets.json", kWidgets);
  GameObject* list = t.world.CreateObject("List");
  for (int i = 0; i < 3; ++i) {
    SceneLoad b = InstantiateTemplate(t.world, "ui/widgets.json#Button", list->transform(), options);
    ASSERT_TRUE(b) << b.error;
    b.scene.root()->SetName("LevelBtn_" + std::to_string(i));
  }
  ASSERT_EQ(list->transform()->childCount(), 3);
  EXPECT_EQ(RequireChild<Text>(*list, "LevelBtn_2/Label").text, "OK");
}

TEST_F(SceneFixture, BadFilesNameFileLineAndObjectAndLeaveNothing) {
  Put("ui/widgets.json", kWidgets);
  Put("ui/loop.json", R"({ "templates": { "A": { "template": "ui/loop.json#A" } }, "objects": [ { "template": "#A" } ] })");
  struct Case { const char* name; const char* text; const char* expected; };
  const Case cases[] = {
      {"malformed", "{ \"objects\": [\n  { \"name\": \"A\" },\n  { \"name\": }\n] }", "bad.json:3: not valid JSON"},
      {"unknown class", "{ \"objects\": [ { \"name\": \"Root\", \"children\": [\n  { \"name\": \"Kid\",\n    \"components\": [ { \"class\": \"Nope\" } ] } ] } ] }",
       "bad.json:3: object 'Root/Kid': unknown component class 'Nope'"},
      {"unknown field", "{ \"objects\": [ { \"name\": \"A\", \"components\": [ { \"class\": \"Text\",\n \"txt\": \"x\" } ] } ] }",
       "bad.json:2: object 'A': Text has no field 'txt' (its fields: text, color, fontSize, alignment, bold)"},
      {"wrong type", "{ \"objects\": [ { \"name\": \"A\", \"components\": [ { \"class\": \"Garage_Handler\",\n \"stage\": 2.5 } ] } ] }",
       "bad.json:2: object 'A': Garage_Handler.stage (int): expected a whole number"},
      {"wrong vector", "{ \"objects\": [ { \"name\": \"A\", \"components\": [ { \"class\": \"Garage_Handler\", \"camOffset\": [1, 2] } ] } ] }",
       "object 'A': Garage_Handler.camOffset (vec3): expected a list of 3 numbers"},
      {"unknown path", "{ \"objects\": [ { \"name\": \"A\", \"components\": [ { \"class\": \"Garage_Handler\",\n\n \"buyPanel\": \"A/Missing\" } ] } ] }",
       "bad.json:3: object 'A': Garage_Handler.buyPanel: no object 'A/Missing'"},
      {"reference of the wrong class", "{ \"objects\": [ { \"name\": \"A\", \"components\": [ { \"class\": \"Garage_Handler\", \"priceLabel\": \".\" } ] } ] }",
       "Garage_Handler.priceLabel: '.' has no Ref<Text>"},
      {"unknown operation", "{ \"objects\": [ { \"name\": \"A\", \"components\": [ { \"class\": \"Garage_Handler\", \"onBought\": [ { \"call\": \"Garage_Handler.Sell\" } ] } ] } ] }",
       "Garage_Handler has no operation 'Sell'"},
      {"unknown template", "{ \"objects\": [ { \"name\": \"A\", \"template\": \"ui/widgets.json#Slider\" } ] }",
       "bad.json:1: object 'A': no template 'Slider' in ui/widgets.json"},
      {"missing template file", "{ \"objects\": [ { \"name\": \"A\", \"template\": \"ui/none.json\" } ] }", "cannot open the file"},
      {"template cycle", "{ \"objects\": [ { \"name\": \"A\", \"template\": \"ui/loop.json#A\" } ] }", "templates nest more than 16 deep"},
      {"unknown key", "{ \"objects\": [ { \"name\": \"A\", \"colour\": 1 } ] }", "object 'A': unknown key \"colour\""},
      {"no name", "{ \"objects\": [ { \"name\": \"A\", \"children\": [ { \"active\": true } ] } ] }", "object 'A/?': every object needs a \"name\""},
      {"bad override", "{ \"objects\": [ { \"name\": \"A\", \"template\": \"ui/widgets.json#Button\", \"overrides\": { \"Lbl/Text.text\": \"x\" } } ] }",
       "override \"Lbl/Text.text\": no child 'Lbl'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put("ui/bad.json", c.text);
    std::size_t before = t.world.objectCount();
    SceneLoad s = LoadSceneFile(t.world, "ui/bad.json", nullptr, options);
    EXPECT_FALSE(s);
    EXPECT_NE(s.error.find(c.expected), std::string::npos) << s.error;
    EXPECT_EQ(t.world.objectCount(), before);
    EXPECT_TRUE(s.scene.roots.empty());
  }
  SceneLoad missing = Load("ui/absent.json");
  EXPECT_NE(missing.error.find("ui/absent.json: cannot open the file"), std::string::npos) << missing.error;
}

TEST_F(SceneFixture, WriterOutputLoadsBackToTheSameScene) {
  Put("ui/widgets.json", kWidgets);
  Put("ui/garage.json", kGarage);
  SceneLoad first = Load("ui/garage.json");
  ASSERT_TRUE(first) << first.error;
  std::vector<std::string> warnings;
  std::string text = WriteSceneText(first.scene.roots, &warnings);
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  t.world.DestroyImmediate(first.scene.root());

  SceneLoad second = LoadSceneText(t.world, text, "written.json", nullptr, options);
  ASSERT_TRUE(second) << second.error << "\n" << text;
  EXPECT_EQ(WriteSceneText(second.scene.roots), text);
  auto& g = second.scene.Require<Garage_Handler>("Canvas/Garage");
  EXPECT_EQ(g.drive, Drive::All);
  EXPECT_EQ(g.rims[0].get(), &second.scene.RequireObject("Canvas/Garage/Rim_0"));
  EXPECT_EQ(g.priceLabel.get(), &second.scene.Require<Text>("Canvas/Garage/BuyPanel/Price"));
  EXPECT_FALSE(second.scene.RequireObject("Canvas/Garage/Rim_1").activeSelf());
  EXPECT_EQ(second.scene.Require<Text>("Canvas/Garage/BuyBtn/Label").text, "BUY");
  t.Frames(1);
  EXPECT_TRUE(second.scene.Require<Button>("Canvas/Garage/BuyBtn").Press());
  EXPECT_EQ(g.bought, 1);
}

TEST_F(SceneFixture, WriterWarnsAboutWhatItCannotKeep) {
  GameObject* a = t.world.CreateObject("A");
  GameObject* outside = t.world.CreateObject("Outside");
  auto* b = a->AddComponent<Button>();
  b->onClick.AddListener([] {});
  a->AddComponent<Garage_Handler>()->buyPanel = outside;
  std::vector<std::string> warnings;
  WriteSceneText({a}, &warnings);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("listeners added in code"), std::string::npos);
  EXPECT_NE(warnings[1].find("refers to 'Outside' outside the written objects"), std::string::npos);
}

TEST_F(SceneFixture, StrictLookupsNameWhatIsMissing) {
  Put("ui/widgets.json", kWidgets);
  Put("ui/garage.json", kGarage);
  SceneLoad s = Load("ui/garage.json");
  ASSERT_TRUE(s) << s.error;
  try {
    s.scene.RequireObject("Canvas/Garage/buyBtn");
    FAIL() << "a miss must throw";
  } catch (const SceneError& e) {
    EXPECT_STREQ(e.what(), "ui/garage.json: no object 'Canvas/Garage/buyBtn' ('Canvas/Garage' has children: BuyPanel, BuyBtn, Rim_0, Rim_1)");
  }
  EXPECT_THROW(s.scene.Require<Text>("Canvas/Garage/BuyBtn"), SceneError);
  EXPECT_THROW(RequireChild(*s.scene.root(), "Garage/Nope"), SceneError);
  EXPECT_EQ(s.scene.Find("Canvas/Nope"), nullptr);
  EXPECT_EQ(&RequireChild(*s.scene.root(), "Garage/BuyBtn"), &s.scene.RequireObject("Canvas/Garage/BuyBtn"));
}

}  // namespace
}  // namespace tv::test
