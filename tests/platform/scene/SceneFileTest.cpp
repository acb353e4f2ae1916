// Scene files: what the loader builds and wires, what it refuses (and that it then leaves
// nothing behind), the writer's round trip, and the strict lookups.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/SceneFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

// The order matters: kGarage writes "drive" as the number 2, which must load as All, counting
// Front as 0.
enum class Drive : uint8_t { Front, Rear, All };

// A component with one field for each kind of value the tests load: numbers, a flag, text, a
// vector, a rotation, an enum, references to an object and to a component, lists and an event. The
// defaults differ from the values in kGarage, so a field the loader skipped shows up in the
// checks.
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
  // These two are not registered as fields, so a file can neither set nor keep them; they only
  // record which operations ran. Starting lastIndex at -1 keeps "never picked" apart from a pick
  // of index 0.
  int bought = 0;
  int lastIndex = -1;

  // An empty reference is recorded as "none", so a hook that ran too early fails the comparison
  // with "BuyPanel" and does not crash on the missing object.
  void OnCreate() override { seenAtCreate = buyPanel ? buyPanel->name() : "none"; }
  void Buy() { ++bought; }
  void Pick(int i) { lastIndex = i; }
  // The names given here are the keys used in the JSON texts below and are quoted in the expected
  // error messages, so renaming one means changing those too. Operation names are what follows the
  // class name in a "call", as in "Garage_Handler.Pick".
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

// Clips by asset path, alone and in a list.
class Shouts : public Component {
 public:
  // Shared pointers let several fields hold the same clip; the tests compare them to see that one
  // file gives one clip.
  std::shared_ptr<AudioClip> lead;
  std::vector<std::shared_ptr<AudioClip>> voices;
  void RegisterOperations() override {
    Field("lead", &Shouts::lead);
    Field("voices", &Shouts::voices);
  }
};

// A 16-bit mono WAV of `frames` samples at `rate`, at half scale.
std::string Wav(int rate, int frames) {
  std::string d;
  // WAV numbers are little-endian. Shifting out the lowest byte first gives that order on every
  // machine: 236 becomes the bytes EC 00 00 00.
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) d += char(v >> (8 * i)); };
  auto u16 = [&](uint16_t v) { d += char(v); d += char(v >> 8); };
  d += "RIFF";
  u32(36 + 2 * frames);
  d += "WAVEfmt ";
  u32(16);
  // In order: PCM format, one channel, samples per second, bytes per second, bytes per frame, bits
  // per sample. The third, fourth and fifth must agree, so the byte rate is the sample rate times
  // the 2 bytes of a mono 16-bit frame.
  u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
  d += "data";
  u32(2 * frames);
  // Samples alternate in sign, starting negative, so the one at index 1 is +16384, half of full
  // scale.
  for (int i = 0; i < frames; ++i) u16(uint16_t(i % 2 ? 16384 : -16384));
  return d;
}

// Gives each test a world, a temporary asset folder and a set of known component classes of its
// own. The options keep a pointer to types, so the two must live equally long, as they do as
// members here. Asset and template paths in the scene texts, such as "ui/widgets.json", are taken
// from the temporary folder.
struct SceneFixture : ::testing::Test {
  TestEngine t;
  TempDir dir;
  ComponentTypes types;
  SceneLoadOptions options;
  SceneFixture() {
    RegisterPlatformComponents(types);
    types.Add<Garage_Handler>();
    types.Add<AudioSource>();
    types.Add<Shouts>();
    options.types = &types;
    options.assetsRoot = dir.path;
  }
  // Writes a file below the asset folder, making its directories first and replacing a file
  // already there. Binary mode keeps the bytes of WAV data unchanged on every platform. The stream
  // is a temporary that closes at the end of its statement, so the file is complete before a load
  // reads it.
  void Put(const std::string& rel, const std::string& text) {
    std::filesystem::create_directories((dir.path / rel).parent_path());
    std::ofstream(dir.path / rel, std::ios::binary) << text;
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

// Garage_Handler refers to objects that come later in the text, so references can only be resolved
// once the whole tree exists. BuyBtn lists the class Button again to add onClick to the Button its
// template already brings. The onBought entry has no "target" and so calls the object it is
// written on. RimBtn is a local template made from the library's one, which gives two levels of
// templates.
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
  // The garage file takes its buttons from this one, so both must be on disk before the load.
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
  // The file gives Euler angles in degrees, and the field holds a quaternion. Turning it back into
  // angles rounds, hence the tolerance.
  EXPECT_NEAR(QuatToEuler(g.camTurn).y, 90, 1e-3);
  EXPECT_EQ(g.drive, Drive::All);
  // Forward and relative references, lists of them, and a component reference.
  EXPECT_EQ(g.buyPanel.get(), &s.scene.RequireObject("Canvas/Garage/BuyPanel"));
  // The file writes this path as "./BuyPanel/Price", which starts at the object holding the
  // component. The target is an object, and the field's type picks the Text on it.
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
  // The instance sets only "anchor" and "position"; any rect key it leaves out must keep the
  // template's value.
  EXPECT_EQ(rect.anchorMin, glm::vec2(0.5f, 0));
  EXPECT_EQ(rect.anchoredPosition, glm::vec2(0, 80));
  EXPECT_EQ(rect.sizeDelta, glm::vec2(300, 90));  // kept from the template
  EXPECT_EQ(buy.targetGraphic.get(), s.scene.RequireObject("Canvas/Garage/BuyBtn").GetComponent<Image>());
  t.Frames(1);
  // The press runs through the onClick entry of the file: it finds Canvas/Garage and calls Buy
  // there once.
  EXPECT_TRUE(buy.Press());
  EXPECT_EQ(g.bought, 1);
  // Nothing in Buy raises this event, so it is invoked by hand; the 7 comes from "arg" in the
  // file.
  g.onBought.Invoke();
  EXPECT_EQ(g.lastIndex, 7);

  // A local template that is itself an instance, and overrides of activity and placement.
  EXPECT_EQ(s.scene.Require<Text>("Canvas/Garage/Rim_0/Label").text, "RIM");
  EXPECT_EQ(s.scene.RequireObject("Canvas/Garage/Rim_0").transform()->localPosition, glm::vec3(1, 2, 3));
  // A single number for "scale" applies to all three axes.
  EXPECT_EQ(s.scene.RequireObject("Canvas/Garage/Rim_0").transform()->localScale, glm::vec3(2));
  EXPECT_FALSE(s.scene.RequireObject("Canvas/Garage/Rim_1").activeSelf());
  // Both rims come from one template, yet each must point at its own Image. A reference resolved
  // once for the template would make the two pointers equal.
  EXPECT_NE(s.scene.Require<Button>("Canvas/Garage/Rim_0").targetGraphic.get(),
            s.scene.Require<Button>("Canvas/Garage/Rim_1").targetGraphic.get());
}

TEST_F(SceneFixture, LoadsUnderAParentAndReachesItsTree) {
  // A screen file loaded into a menu built elsewhere (a scene still hidden while it loads).
  GameObject* canvas = t.world.CreateObject("Canvas");
  GameObject* menu = t.world.CreateObject("MainMenu", canvas->transform());
  // MainMenu is not part of this text. The reference can only be found by going up through the
  // parent into the tree that exists already. The text also leaves out "version", which the loader
  // accepts.
  Put("ui/screen.json", R"({ "objects": [ { "name": "Garage", "components": [
      { "class": "Garage_Handler", "buyPanel": "Canvas/MainMenu" } ] } ] })");
  SceneLoad s = Load("ui/screen.json", canvas->transform());
  ASSERT_TRUE(s) << s.error;
  EXPECT_EQ(s.scene.root()->transform()->parent(), canvas->transform());
  // Lookups through the loaded scene start at the file's own root, so the path is "Garage" without
  // the canvas, while the reference inside the file began at the top of the parent's tree.
  EXPECT_EQ(s.scene.Require<Garage_Handler>("Garage").buyPanel.get(), menu);
}

TEST_F(SceneFixture, InstantiatesATemplateFromCode) {
  Put("ui/widgets.json", kWidgets);
  GameObject* list = t.world.CreateObject("List");
  for (int i = 0; i < 3; ++i) {
    SceneLoad b = InstantiateTemplate(t.world, "ui/widgets.json#Button", list->transform(), options);
    ASSERT_TRUE(b) << b.error;
    // Each copy arrives with the template's name, "Button". Renaming it at once gives the three
    // siblings distinct paths for the lookup below.
    b.scene.root()->SetName("LevelBtn_" + std::to_string(i));
  }
  ASSERT_EQ(list->transform()->childCount(), 3);
  // The path starts below the given object, so "List" itself is not part of it.
  EXPECT_EQ(RequireChild<Text>(*list, "LevelBtn_2/Label").text, "OK");
}

TEST_F(SceneFixture, BadFilesNameFileLineAndObjectAndLeaveNothing) {
  Put("ui/widgets.json", kWidgets);
  // Template A is an instance of itself, so expanding it would never end without a limit on the
  // depth. The "template cycle" case expects that limit to be reported.
  Put("ui/loop.json", R"({ "templates": { "A": { "template": "ui/loop.json#A" } }, "objects": [ { "template": "#A" } ] })");
  // The expected text needs to occur only somewhere in the error, so some cases leave out the file
  // and line.
  struct Case { const char* name; const char* text; const char* expected; };
  // The line breaks inside the texts decide the line numbers expected beside them. In "unknown
  // field" the key "txt" follows the first break, so the error must say bad.json:2; moving a break
  // means changing the number.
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
      // A clip's path stays inside the assets folder and names a WAV file.
      {"clip outside the assets", "{ \"objects\": [ { \"name\": \"A\", \"components\": [ { \"class\": \"AudioSource\",\n \"clip\": \"../sounds/horn.wav\" } ] } ] }",
       "bad.json:2: object 'A': AudioSource.clip (AudioClip): \"../sounds/horn.wav\" is not a path inside the assets folder"},
      {"absolute clip path", "{ \"objects\": [ { \"name\": \"A\", \"components\": [ { \"class\": \"AudioSource\", \"clip\": \"/tmp/horn.wav\" } ] } ] }",
       "object 'A': AudioSource.clip (AudioClip): \"/tmp/horn.wav\" is not a path inside the assets folder"},
      {"clip of another format", "{ \"objects\": [ { \"name\": \"A\", \"components\": [ { \"class\": \"AudioSource\", \"clip\": \"sounds/horn.ogg\" } ] } ] }",
       "AudioSource.clip (AudioClip): \"sounds/horn.ogg\" is not a .wav file"},
      {"clip as a number", "{ \"objects\": [ { \"name\": \"A\", \"components\": [ { \"class\": \"AudioSource\", \"clip\": 3 } ] } ] }",
       "AudioSource.clip (AudioClip): an asset is a path such as \"folder/name.wav\", or null"},
      {"bad clip in a list", "{ \"objects\": [ { \"name\": \"A\", \"components\": [ { \"class\": \"Shouts\",\n\n \"voices\": [\"sounds/a.wav\", \"sounds//b.wav\"] } ] } ] }",
       "bad.json:3: object 'A': Shouts.voices (list<AudioClip>): \"sounds//b.wav\" is not a path inside the assets folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case overwrites the same file, so the loader must read it afresh every time, and the
    // messages can share the name bad.json.
    Put("ui/bad.json", c.text);
    // Counted before the load so that leftovers of a failed one show. In "unknown class" the fault
    // lies in Kid, but its parent Root must not remain in the world either.
    std::size_t before = t.world.objectCount();
    SceneLoad s = LoadSceneFile(t.world, "ui/bad.json", nullptr, options);
    EXPECT_FALSE(s);
    EXPECT_NE(s.error.find(c.expected), std::string::npos) << s.error;
    EXPECT_EQ(t.world.objectCount(), before);
    EXPECT_TRUE(s.scene.roots.empty());
  }
  // A scene file that does not exist is reported through the result as well, under the relative
  // path it was asked for.
  SceneLoad missing = Load("ui/absent.json");
  EXPECT_NE(missing.error.find("ui/absent.json: cannot open the file"), std::string::npos) << missing.error;
}

// Goes from file to objects to text, and then from that text to objects and text again.
TEST_F(SceneFixture, WriterOutputLoadsBackToTheSameScene) {
  Put("ui/widgets.json", kWidgets);
  Put("ui/garage.json", kGarage);
  SceneLoad first = Load("ui/garage.json");
  ASSERT_TRUE(first) << first.error;
  std::vector<std::string> warnings;
  std::string text = WriteSceneText(first.scene.roots, &warnings);
  // The message is evaluated only when the check fails, and then the list has a first entry to
  // show.
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  // The first tree goes before the second load, so the objects and references checked below can
  // come only from the written text.
  t.world.DestroyImmediate(first.scene.root());

  SceneLoad second = LoadSceneText(t.world, text, "written.json", nullptr, options);
  ASSERT_TRUE(second) << second.error << "\n" << text;
  // Equal texts show that nothing written was lost in loading. A value the writer left out both
  // times would go unnoticed here, so the lines below check the loaded objects themselves.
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
  // A lambda has no class and operation name that a "call" entry could hold, so it cannot be
  // written.
  b->onClick.AddListener([] {});
  // Only A is handed to the writer, and this object is not below it, so a path to it would lead
  // nowhere in the written scene.
  a->AddComponent<Garage_Handler>()->buyPanel = outside;
  // The clip is generated, so it has a name but no asset path to write.
  a->AddComponent<AudioSource>()->clip = AudioClip::Tone("hum", 110, 0.1f);
  std::vector<std::string> warnings;
  std::string text = WriteSceneText({a}, &warnings);
  // One warning for each component, in the order they were added to A; the indexes below rely on
  // that order.
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_NE(warnings[0].find("listeners added in code"), std::string::npos);
  EXPECT_NE(warnings[1].find("refers to 'Outside' outside the written objects"), std::string::npos);
  EXPECT_NE(warnings[2].find("A AudioSource.clip: the AudioClip 'hum' was made in code and has no file"), std::string::npos) << warnings[2];
  // The field is still written, as null, a value the loader accepts for a clip.
  EXPECT_NE(text.find("\"clip\": null"), std::string::npos);
}

// A clip field through every form it takes: the file's path, the script's text (expect-field and
// set-field use FieldEqualsText and SetFieldFromText), the writer, and a second load.
TEST_F(SceneFixture, ClipFieldsRoundTripThroughScriptTextAndTheWriter) {
  // The two files differ in both rate and length, so a clip taken from the wrong one shows in the
  // checks.
  Put("sounds/horn.wav", Wav(22050, 4410));
  Put("sounds/beep.wav", Wav(44100, 100));
  Put("scenes/street.json", R"({ "objects": [
    { "name": "Horn", "components": [ { "class": "AudioSource", "clip": "sounds/horn.wav", "loop": true } ] },
    { "name": "Crowd", "components": [ { "class": "Shouts", "lead": null, "voices": ["sounds/beep.wav", "sounds/horn.wav"] } ] } ] })");
  SceneLoad s = Load("scenes/street.json");
  ASSERT_TRUE(s) << s.error;
  auto& horn = s.scene.Require<AudioSource>("Horn");
  auto& crowd = s.scene.Require<Shouts>("Crowd");
  ASSERT_TRUE(horn.clip);
  EXPECT_EQ(horn.clip->frames(), 4410);
  EXPECT_EQ(horn.clip->sampleRate, 22050);
  // The sample at index 1 was stored as 16384, which is 0.5 after scaling by 32768; the tolerance
  // leaves room for a slightly different divisor.
  EXPECT_NEAR(horn.clip->samples[1], 0.5f, 1e-4f);
  ASSERT_EQ(crowd.voices.size(), 2u);
  EXPECT_EQ(crowd.voices[1], horn.clip) << "one file, one clip, shared";
  EXPECT_EQ(crowd.voices[0]->frames(), 100);

  // These refer to the fields of the live components: what is set through them shows in horn.clip
  // and crowd.lead below.
  FieldInfo& clip = *horn.fields().Find("clip");
  FieldInfo& lead = *crowd.fields().Find("lead");
  EXPECT_EQ(clip.TypeName(), "AudioClip");
  EXPECT_EQ(crowd.fields().Find("voices")->TypeName(), "list<AudioClip>");
  // A clip is compared by the path it came from, not by its sound.
  EXPECT_TRUE(FieldEqualsText(clip, "sounds/horn.wav"));
  EXPECT_FALSE(FieldEqualsText(clip, "sounds/beep.wav"));
  // An empty clip reads "none" in script text, where the scene file has null.
  EXPECT_EQ(FieldToText(lead), "none");
  EXPECT_EQ(FieldToText(*crowd.fields().Find("voices")), "sounds/beep.wav, sounds/horn.wav");

  // Carries the folder that paths start from, the log for warnings, and a label for the field that
  // wants the file, in the form the log lines use, such as "Gate AudioSource.clip".
  AssetContext assets{dir.path, &t.engine.log(), "Crowd Shouts.lead"};
  // An empty result means the field was set; otherwise it holds the reason for the refusal.
  EXPECT_EQ(SetFieldFromText(lead, "sounds/beep.wav", {}, &assets), std::nullopt);
  // The file is already loaded for the list, and setting the field by text must find that same
  // clip instead of making a second one.
  EXPECT_EQ(crowd.lead, crowd.voices[0]);
  EXPECT_EQ(SetFieldFromText(clip, "none", {}, &assets), std::nullopt);
  EXPECT_EQ(horn.clip, nullptr);
  EXPECT_EQ(FieldToText(clip), "none");
  // Refused, and the field is left alone: a path out of the folder, and no folder to read from.
  auto refused = SetFieldFromText(lead, "../beep.wav", {}, &assets);
  ASSERT_TRUE(refused);
  EXPECT_NE(refused->find("not a path inside the assets folder"), std::string::npos) << *refused;
  EXPECT_TRUE(SetFieldFromText(lead, "sounds/horn.wav", {}, nullptr));
  EXPECT_EQ(FieldToText(lead), "sounds/beep.wav");
  EXPECT_EQ(SetFieldFromText(clip, "sounds/horn.wav", {}, &assets), std::nullopt);
  // horn.clip was emptied above, but the list kept the clip alive, so setting the path again gives
  // the same object.
  EXPECT_EQ(horn.clip, crowd.voices[1]);

  // The fields now differ from the file they came from: lead was null there and is the beep now.
  // The writer must show the present state.
  std::vector<std::string> warnings;
  std::string text = WriteSceneText(s.scene.roots, &warnings);
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  EXPECT_NE(text.find("\"clip\": \"sounds/horn.wav\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"lead\": \"sounds/beep.wav\""), std::string::npos) << text;
  // The references horn, crowd, clip and lead point into these objects and must not be used from
  // here on.
  for (GameObject* r : s.scene.roots) t.world.DestroyImmediate(r);
  SceneLoad again = LoadSceneText(t.world, text, "written.json", nullptr, options);
  ASSERT_TRUE(again) << again.error;
  EXPECT_EQ(WriteSceneText(again.scene.roots), text);
  EXPECT_EQ(again.scene.Require<AudioSource>("Horn").clip->frames(), 4410);
  EXPECT_EQ(again.scene.Require<Shouts>("Crowd").lead->frames(), 100);
  // Covers the whole test: neither the loads nor the refused paths may leave an audio warning.
  EXPECT_EQ(t.engine.log().Count("Audio:"), 0u);
}

// A clip file that is missing or no usable WAV is not the scene's fault: the scene loads, the log
// names the file and the field that wanted it once, and the clip is silent and keeps its path.
TEST_F(SceneFixture, AMissingOrDamagedClipFileIsAWarningAndSilence) {
  // Begins like a WAV file, but no valid chunk follows the header.
  Put("sounds/junk.wav", "RIFF....WAVEjunk");
  // Thirty bytes end in the middle of the format chunk, within the byte rate, before any samples.
  // The third file, gone.wav, is never written.
  Put("sounds/cut.wav", Wav(22050, 100).substr(0, 30));
  for (const char* file : {"sounds/gone.wav", "sounds/junk.wav", "sounds/cut.wav"}) {
    SCOPED_TRACE(file);
    // Doubled braces stand for single ones in the JSON; the two remaining pairs put the same file
    // into two different fields.
    std::string text = fmt::format(R"({{ "objects": [ {{ "name": "Gate", "components": [ {{ "class": "AudioSource", "clip": "{}" }} ] }},
      {{ "name": "Crowd", "components": [ {{ "class": "Shouts", "voices": ["{}"] }} ] }} ] }})", file, file);
    // The log keeps the lines of earlier passes, so the count is taken first. Two fields ask for
    // the file, but only one line may be added.
    std::size_t warned = t.engine.log().Count("Audio:");
    SceneLoad s = LoadSceneText(t.world, text, "street.json", nullptr, options);
    ASSERT_TRUE(s) << s.error;
    auto& gate = s.scene.Require<AudioSource>("Gate");
    // The field holds a clip object even though there is no sound, which leaves a place to keep
    // the path.
    ASSERT_TRUE(gate.clip);
    EXPECT_EQ(gate.clip->frames(), 0);
    EXPECT_EQ(gate.clip->assetPath, file);
    EXPECT_EQ(t.engine.log().Count("Audio:"), warned + 1) << "once per file";
    bool gone = std::string(file) == "sounds/gone.wav";
    std::string said = gone ? fmt::format("Audio: no sound file {} for Gate AudioSource.clip", file)
                            : fmt::format("Audio: {} for Gate AudioSource.clip is not a usable WAV file", file);
    // The line names Gate and not Crowd, because Gate comes first in the text and is the first to
    // ask for the file.
    EXPECT_EQ(t.engine.log().Count(said), 1u);
    // Writing the scene while a sound is missing must not lose the reference to it.
    EXPECT_NE(WriteSceneText(s.scene.roots).find(fmt::format("\"clip\": \"{}\"", file)), std::string::npos);
    for (GameObject* r : s.scene.roots) t.world.DestroyImmediate(r);
  }
}

TEST_F(SceneFixture, StrictLookupsNameWhatIsMissing) {
  Put("ui/widgets.json", kWidgets);
  Put("ui/garage.json", kGarage);
  SceneLoad s = Load("ui/garage.json");
  ASSERT_TRUE(s) << s.error;
  try {
    // Differs from the real name only in its first letter, so names must match by case.
    s.scene.RequireObject("Canvas/Garage/buyBtn");
    // Reached only if the lookup returned normally.
    FAIL() << "a miss must throw";
  } catch (const SceneError& e) {
    // The whole message is compared: the deepest object that was found, and its children in file
    // order. Adding or renaming a child of Garage in kGarage changes this text.
    EXPECT_STREQ(e.what(), "ui/garage.json: no object 'Canvas/Garage/buyBtn' ('Canvas/Garage' has children: BuyPanel, BuyBtn, Rim_0, Rim_1)");
  }
  // The object exists, but its Text sits on the child Label; a strict lookup does not search below
  // the object named.
  EXPECT_THROW(s.scene.Require<Text>("Canvas/Garage/BuyBtn"), SceneError);
  EXPECT_THROW(RequireChild(*s.scene.root(), "Garage/Nope"), SceneError);
  // Find is the lenient counterpart: a miss gives null and does not throw.
  EXPECT_EQ(s.scene.Find("Canvas/Nope"), nullptr);
  // The same object by two routes: one path starts below the root, the other includes the root's
  // name.
  EXPECT_EQ(&RequireChild(*s.scene.root(), "Garage/BuyBtn"), &s.scene.RequireObject("Canvas/Garage/BuyBtn"));
}

}  // namespace
}  // namespace tv::test
