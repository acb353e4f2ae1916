// Each script command against a small scene, and the message of each kind of failure.
#include "platform/script/ScriptDriver.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/io/AssetFolder.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"
#include "support/TestStore.h"

namespace tv::test {
namespace {

// The object the scripts act on. Scripts reach it by class name, as in "call Menu.Go", and the
// widgets' events are bound to its operations, so a test runs a script and then reads these
// members to see what arrived.
class Menu : public Component {
 public:
  static inline Ref<Menu> instance;
  int clicks = 0;
  float volume = 0;
  std::string name;
  std::string scene;
  void OnEnable() override { SetInstance(instance); }
  void Click() { ++clicks; }
  void SetVolume(float v) { volume = v; }
  void SetName(std::string n) { name = std::move(n); }
  void Go(std::string s) { scene = std::move(s); }
  // The starting values are part of the tests: FieldsAreReadAndWrittenByName first expects level
  // 2, speed 1.5, muted false and no focus, before it sets anything.
  int level = 2;
  float speed = 1.5f;
  bool muted = false;
  Ref<GameObject> focus;
  // Names must match what the scripts write. The order of the Field calls is the order in the "its
  // fields: level, speed, muted, name, focus" message, so adding or moving one changes that
  // expected text. `volume` is left out, and the test for an unknown field relies on that.
  void RegisterOperations() override {
    Field("level", &Menu::level);
    Field("speed", &Menu::speed);
    Field("muted", &Menu::muted);
    Field("name", &Menu::name);
    Field("focus", &Menu::focus);
    Op("Click", &Menu::Click);
    Op("SetVolume", &Menu::SetVolume);
    Op("SetName", &Menu::SetName);
    Op("Go", &Menu::Go);
  }
};

// Members are built in the order declared and destroyed in reverse, so the order matters: the
// store needs the folder and the engine's log, the UI needs the engine, input and screen, and the
// driver needs the engine and both streams. Each test gets a new fixture, so keys, clicks and
// fields start afresh.
struct ScriptDriverTest : ::testing::Test {
  TempDir dir;
  TestEngine t;
  std::unique_ptr<Store> store = OpenTestStore(dir.path, t.engine.log());
  Input input;
  FixedScreen screen;  // 1280x720
  UiSystem ui{t.engine, input, screen};
  std::ostringstream out, err;
  Menu* menu = nullptr;
  // The callback is how the driver makes game time pass: one call steps one frame. Results go to
  // `out` and failure messages to `err`, which the tests compare word for word.
  ScriptDriver driver{t.engine, [this] { t.engine.StepFrame(1); }, out, err};

  void SetUp() override {
    t.engine.Provide<Store>(store.get());
    t.engine.Provide<Input>(&input);
    t.engine.AddSystem(&input);
    t.engine.AddSystem(&ui);
    t.engine.Provide<UiSystem>(&ui);
    // The builder sets `menu`, so the pointer is null until the scene has been built. The order in
    // which widgets are created decides their flow cells, and the tap test depends on those
    // positions.
    t.engine.scenes().Register("Menu", [this](SceneBuild& b) {
      World& w = b.world;
      // No RectTransforms: the widgets take the default flow cells (3 columns of 320x80 from
      // x 144, y 24 at 1280x720): PlayBtn, LockedBtn, Volume; NameInput, Title.
      GameObject* canvas = w.CreateObject("Canvas");
      canvas->AddComponent<Canvas>();
      menu = canvas->AddComponent<Menu>();
      GameObject* play = w.CreateObject("PlayBtn", canvas->transform());
      play->AddComponent<Button>()->onClick.Bind(menu, "Click");
      w.CreateObject("LockedBtn", canvas->transform())->AddComponent<Button>()->interactable = false;
      // Created between LockedBtn and Volume, but inactive, so it takes no cell and Volume still
      // gets the third one.
      GameObject* hidden = w.CreateObject("HiddenBtn", canvas->transform());
      hidden->AddComponent<Button>();
      hidden->SetActive(false);
      auto* s = w.CreateObject("Volume", canvas->transform())->AddComponent<Slider>();
      s->onValueChanged.BindValue(menu, "SetVolume");
      auto* f = w.CreateObject("NameInput", canvas->transform())->AddComponent<InputField>();
      f->onEndEdit.BindValue(menu, "SetName");
      w.CreateObject("Title", canvas->transform())->AddComponent<Text>()->text = "Hello there";
    });
    t.engine.scenes().LoadScene("Menu");
    // Makes the switch at once, without stepping a frame: `menu` is ready when the test body
    // starts, and the frame count the first test checks holds only the script's own frames.
    t.engine.scenes().ApplyPendingSwitch();
  }
  // Returns -1 if the script does not load, in which case nothing runs; otherwise the driver's
  // status, which the tests expect to be 0 for success and 1 for a failing line. "s.txt" is just
  // the name shown in messages. Neither stream is emptied here, so a caller comparing `err` after
  // an earlier failure must clear it first.
  int Run(std::string_view script) {
    if (!driver.Load(script, "s.txt")) return -1;
    return driver.Run();
  }
};

TEST_F(ScriptDriverTest, CommandsDriveTheGame) {
  int status = Run(R"(# a comment, then a blank line

click PlayBtn
click Canvas/PlayBtn
call Menu.Go Gameplay City
call Menu.SetVolume 0.25
slider Volume 0.75
type NameInput Ann Lee
set-key TotalCash int 120
set-key Speed float 1.5
set-key Name string A B
expect-key TotalCash 120.0
expect-key Speed 1.5
expect-key Name A B
expect-key Missing none
expect-text Title Hello there
expect-text NameInput Ann Lee
expect-active PlayBtn
expect-inactive HiddenBtn
expect-scene Menu
expect-scene-like ^(Menu|Garage)$
key Escape down
frames 1
axis Steering -0.5
wait 0.5
print done
print-store
)");
  EXPECT_EQ(status, 0) << err.str();
  // One click by bare name and one by the path Canvas/PlayBtn, both reaching the same button.
  EXPECT_EQ(menu->clicks, 2);
  EXPECT_EQ(menu->scene, "Gameplay City") << "text argument is the rest of the line";
  // 0.75 rather than 0.25 shows that moving the slider raised its event and called SetVolume.
  EXPECT_FLOAT_EQ(menu->volume, 0.75f);
  EXPECT_EQ(menu->name, "Ann Lee");
  // The script sends "down" and no "up", so the key must still be held after the later frames.
  EXPECT_TRUE(input.GetKey("Escape"));
  EXPECT_FLOAT_EQ(input.GetAxis("Steering"), -0.5f);
  // "frames 1" gives 1 and "wait 0.5" gives 30, which is 60 frames to the second. The other
  // commands must step none, or the sum would be higher.
  EXPECT_EQ(t.engine.time().frameCount(), 1 + 30);
  // print-store lists the keys in name order, not in the order they were set: TotalCash was set
  // first and comes last.
  EXPECT_EQ(out.str(), "done\nName = A B\nSpeed = 1.5\nTotalCash = 120\n");
}

TEST_F(ScriptDriverTest, BadLinesFailBeforeAnythingRuns) {
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"click PlayBtn\nfly away\n", "s.txt:2: unknown command 'fly'"},
      {"wait soon\n", "s.txt:1: malformed line, expected 'wait SECONDS'"},
      {"frames -1\n", "s.txt:1: malformed line, expected 'frames N'"},
      {"call Menu\n", "s.txt:1: malformed line, expected 'call Class.Operation [ARG]'"},
      {"key Escape sideways\n", "s.txt:1: malformed line, expected 'key KEY down|up|press'"},
      {"set-key A int x\n", "s.txt:1: malformed line, expected 'set-key KEY int|float|string VALUE'"},
      {"\n\nexpect-key OnlyKey\n", "s.txt:3: malformed line, expected 'expect-key KEY VALUE'"},
  };
  for (const Case& c : cases) {
    err.str("");
    EXPECT_EQ(Run(c.script), -1) << c.script;
    EXPECT_EQ(err.str(), std::string(c.message) + "\n");
    EXPECT_EQ(menu->clicks, 0);
  }
}

// Lines end at LF, CR LF or a lone CR; line numbers count each.
TEST_F(ScriptDriverTest, EveryLineEndingSplitsLines) {
  for (const char* script : {"click PlayBtn\nclick PlayBtn\nfly\n", "click PlayBtn\r\nclick PlayBtn\r\nfly\r\n",
                             "click PlayBtn\rclick PlayBtn\rfly"}) {
    err.str("");
    EXPECT_EQ(Run(script), -1);
    EXPECT_EQ(err.str(), "s.txt:3: unknown command 'fly'\n");
    // Cutting the text at "fly" leaves the two clicks, which must load. The count stays 2 on every
    // pass, so a load replaces the commands of the one before instead of adding to them.
    EXPECT_TRUE(driver.Load(std::string(script).substr(0, std::string(script).find("fly")), "s.txt"));
    EXPECT_EQ(driver.commands().size(), 2u);
  }
}

// A message quotes a bad line cut short and with its control bytes escaped.
TEST_F(ScriptDriverTest, MessagesCutLongLinesAndEscapeControlBytes) {
  // The NUL is added as a string of its own because a literal converted to std::string would end
  // there. The tail is 10 * 2^20 = 10485760 bytes, so a message that quoted the whole line would
  // be far over the limit of 1000.
  std::string line = "x" + std::string(1, '\0') + "\x1b[2J" + std::string(10 << 20, 'y');
  EXPECT_EQ(Run(line), -1);
  std::string message = err.str();
  EXPECT_LT(message.size(), 1000u);
  // rfind with position 0 matches only at the start, so this is a prefix test. The doubled
  // backslashes stand for the printed escapes, not for the control bytes themselves.
  EXPECT_EQ(message.rfind("s.txt:1: unknown command 'x\\x00\\x1b[2Jyyy", 0), 0u) << message.substr(0, 80);
  EXPECT_NE(message.find("more bytes)"), std::string::npos);
  EXPECT_EQ(message.find('\0'), std::string::npos);
}

// Only a regular file is a script: a FIFO with no writer would block the start for ever.
TEST_F(ScriptDriverTest, AScriptMustBeARegularFile) {
  std::string fifo = (dir.path / "fifo").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The second path is the temporary folder itself, so a directory is refused with the same
  // message as the FIFO.
  for (const std::string& path : {fifo, dir.path.string()}) {
    err.str("");
    EXPECT_FALSE(driver.LoadFile(path));
    EXPECT_NE(err.str().find("not a regular file"), std::string::npos) << err.str();
  }
}

TEST_F(ScriptDriverTest, TheFirstFailingLineStopsTheRunAndSaysWhatWasFound) {
  struct Case {
    const char* script;
    const char* message;
  };
  // The cases share one scene and one store, so a key set by one is still there for the next. That
  // is why K and K2 differ, and why no case may set TotalCash, which another expects to be
  // missing.
  const Case cases[] = {
      {"click Nowhere\n", "s.txt:1: expected an object named 'Nowhere', found none"},
      {"click HiddenBtn\n", "s.txt:1: expected 'HiddenBtn' to be active, found it inactive"},
      {"click LockedBtn\n", "s.txt:1: expected the button 'LockedBtn' to be interactable, found it not"},
      {"click Title\n", "s.txt:1: expected a button on 'Title', found none"},
      {"call Nobody.Click\n", "s.txt:1: expected a component of class Nobody, found none"},
      {"call Menu.Fly\n", "s.txt:1: expected Menu to have an operation Fly, found none"},
      {"call Menu.SetVolume loud\n", "s.txt:1: Menu.SetVolume takes a float argument, found 'loud'"},
      {"call Menu.SetVolume\n", "s.txt:1: Menu.SetVolume takes a float argument, found none"},
      {"call Menu.Click 3\n", "s.txt:1: Menu.Click takes no argument, found '3'"},
      {"expect-text Title Goodbye\n", "s.txt:1: expected text 'Goodbye' on 'Title', found 'Hello there'"},
      {"expect-scene Garage\n", "s.txt:1: expected scene 'Garage', found 'Menu'"},
      {"expect-scene-like ^(Garage|Showroom)$\n", "s.txt:1: expected a scene matching '^(Garage|Showroom)$', found 'Menu'"},
      {"expect-inactive PlayBtn\n", "s.txt:1: expected 'PlayBtn' to be inactive, found it active"},
      {"expect-active HiddenBtn\n", "s.txt:1: expected 'HiddenBtn' to be active, found it inactive"},
      {"expect-key TotalCash 5\n", "s.txt:1: expected key 'TotalCash' = 5, found none"},
      {"set-key K int 4\nexpect-key K 5\n", "s.txt:2: expected key 'K' = 5, found 4"},
      {"set-key K2 int 4\nexpect-key K2 none\n", "s.txt:2: expected key 'K2' to be missing, found 4"},
      {"expect-log never written\n", "s.txt:1: expected a log line containing 'never written', found none"},
      {"slider Title 1\n", "s.txt:1: expected a slider on 'Title', found none"},
      {"type Title x\n", "s.txt:1: expected an input field on 'Title', found none"},
  };
  for (const Case& c : cases) {
    err.str("");
    // Status 1, not -1: these lines are well formed and fail only when they run.
    EXPECT_EQ(Run(c.script), 1) << c.script;
    EXPECT_EQ(err.str(), std::string(c.message) + "\n");
  }
  err.str("");
  EXPECT_EQ(Run("click PlayBtn\nclick Nowhere\nclick PlayBtn\n"), 1);
  // This also shows that the refused clicks above, on the hidden and locked buttons and
  // "Menu.Click 3", never reached the menu, since the count started from 0.
  EXPECT_EQ(menu->clicks, 1) << "nothing after the failing line runs";
}

TEST_F(ScriptDriverTest, FieldsAreReadAndWrittenByName) {
  // Numbers compare by value, so "2.0" matches the int 2 and "1.50" matches 1.5. An object field
  // is set by path (Canvas/PlayBtn) but reads back as the object's name (PlayBtn), and "none" both
  // clears it and matches an empty one. With an object name in front, as in "Title Text.text", the
  // component is looked up on that object.
  int status = Run(R"(expect-field Menu.level 2.0
expect-field Menu.speed 1.50
expect-field Menu.muted false
expect-field Menu.focus none
set-field Menu.level 7
set-field Menu.muted true
set-field Menu.name Ann Lee
set-field Menu.focus Canvas/PlayBtn
expect-field Menu.level 7
expect-field Menu.muted true
expect-field Menu.name Ann Lee
expect-field Menu.focus PlayBtn
expect-field Title Text.text Hello there
set-field Title Text.fontSize 30
expect-field Title Text.fontSize 30
set-field Menu.focus none
expect-field Menu.focus none
)");
  EXPECT_EQ(status, 0) << err.str();
  EXPECT_EQ(menu->level, 7);
  EXPECT_EQ(menu->name, "Ann Lee");
  EXPECT_EQ(menu->focus.get(), nullptr);

  struct Case {
    const char* script;
    const char* message;
  };
  // These run on what the script above left behind: level 7, muted true, name "Ann Lee" and no
  // focus. Text is compared with case, and a bool matches the words true and false, not 1.
  const Case cases[] = {
      {"expect-field Menu\n", "s.txt:1: malformed line, expected 'expect-field [NAME] Class.field VALUE'"},
      {"expect-field Menu.level 3\n", "s.txt:1: expected Menu.level = 3, found 7"},
      {"expect-field Menu.muted 1\n", "s.txt:1: expected Menu.muted = 1, found true"},
      {"expect-field Menu.name ann lee\n", "s.txt:1: expected Menu.name = ann lee, found Ann Lee"},
      {"expect-field Menu.focus PlayBtn\n", "s.txt:1: expected Menu.focus = PlayBtn, found none"},
      {"expect-field Title Text.text Bye\n", "s.txt:1: expected Title Text.text = Bye, found Hello there"},
      {"expect-field Menu.volume 0\n", "s.txt:1: expected Menu to have a field volume, found none (its fields: level, speed, muted, name, focus)"},
      {"expect-field Nobody.level 0\n", "s.txt:1: expected a component of class Nobody, found none"},
      {"expect-field Title Menu.level 0\n", "s.txt:1: expected a Menu on 'Title', found none"},
      {"set-field Menu.level lots\n", "s.txt:1: set-field Menu.level: expected a whole number for a int field, found \"lots\""},
      {"set-field Menu.focus Nowhere\n", "s.txt:1: set-field Menu.focus: no object \"Nowhere\" for a Ref<GameObject> field"},
  };
  for (const Case& c : cases) {
    err.str("");
    // Only "not 0" is asked for because the first case fails on loading, with -1, and the others
    // fail while running.
    EXPECT_NE(Run(c.script), 0) << c.script;
    EXPECT_EQ(err.str(), std::string(c.message) + "\n");
  }
  EXPECT_EQ(menu->level, 7) << "a value that does not convert leaves the field alone";
}

// A clip field by its asset path: read, set, cleared, and refused (leaving it alone) when the path
// leaves the assets folder. A file that is not there still sets a silent clip, with a warning.
TEST_F(ScriptDriverTest, ClipFieldsAreReadAndSetByAssetPath) {
  std::filesystem::create_directories(dir.path / "sounds");
  {
    // A 16-bit mono WAV of 8 silent frames.
    std::ofstream wav(dir.path / "sounds" / "horn.wav", std::ios::binary);
    const unsigned char header[] = {'R', 'I', 'F', 'F', 52, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0,
                                    0x22, 0x56, 0, 0, 0x44, 0xAC, 0, 0, 2, 0, 16, 0, 'd', 'a', 't', 'a', 16, 0, 0, 0};
    // The inner block closes the stream at its end, so the whole file is on disk before the script
    // loads the clip.
    wav.write(reinterpret_cast<const char*>(header), sizeof header);
    // 16 bytes of samples at 2 bytes for each 16-bit mono frame make the 8 frames checked below.
    wav.write(std::string(16, '\0').data(), 16);
  }
  AssetFolder assets{dir.path};
  t.engine.Provide<AssetFolder>(&assets);
  auto* horn = t.world.CreateObject("Horn")->AddComponent<AudioSource>();
  EXPECT_EQ(Run(R"(expect-field Horn AudioSource.clip none
set-field Horn AudioSource.clip sounds/horn.wav
expect-field Horn AudioSource.clip sounds/horn.wav
)"), 0) << err.str();
  // An assertion rather than an expectation, because the lines after it dereference the clip.
  ASSERT_TRUE(horn->clip);
  EXPECT_EQ(horn->clip->frames(), 8);
  EXPECT_EQ(horn->clip->sampleRate, 22050);

  err.str("");
  EXPECT_NE(Run("set-field Horn AudioSource.clip ../horn.wav\n"), 0);
  EXPECT_EQ(err.str(), "s.txt:1: set-field Horn AudioSource.clip: \"../horn.wav\" is not a path inside the assets folder "
                       "(write it as \"folder/name.wav\")\n");
  EXPECT_EQ(horn->clip->frames(), 8) << "a refused path leaves the clip alone";

  err.str("");
  EXPECT_EQ(Run("set-field Horn AudioSource.clip sounds/gone.wav\nexpect-field Horn AudioSource.clip sounds/gone.wav\n"), 0) << err.str();
  // The silent clip has 0 frames but keeps its path, so the second line of the script can still
  // read sounds/gone.wav back.
  EXPECT_EQ(horn->clip->frames(), 0);
  EXPECT_EQ(t.engine.log().Count("Audio: no sound file sounds/gone.wav for Horn AudioSource.clip"), 1u);
  EXPECT_EQ(Run("set-field Horn AudioSource.clip none\nexpect-field Horn AudioSource.clip none\n"), 0) << err.str();
  EXPECT_EQ(horn->clip, nullptr);
}

TEST_F(ScriptDriverTest, TapClicksWhatIsShownAtThatPosition) {
  auto* field = t.world.Find("NameInput")->GetComponent<InputField>();
  // The first two taps fall in PlayBtn's cell, x 144 to 464 and y 24 to 104. Volume's cell starts
  // at x 816, so 896 is 80 of its 320 units along, or 0.25. The last tap is in the second row, on
  // NameInput.
  EXPECT_EQ(Run("tap 300 60\ntap 200.5 50\ntap 896 64\ntap 300 160\n"), 0) << err.str();
  EXPECT_EQ(menu->clicks, 2);
  EXPECT_FLOAT_EQ(menu->volume, 0.25f) << "the slider jumps to the tapped point, a quarter along";
  EXPECT_TRUE(field->isFocused());

  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"tap 10 700\n", "s.txt:1: expected a widget at (10, 700), found none"},
      {"tap 600 160\n", "s.txt:1: expected a widget at (600, 160), found none"},  // the title's text
      {"tap 600 60\n", "s.txt:1: expected a widget at (600, 60), found none ('LockedBtn' is on top there)"},
      {"tap 300\n", "s.txt:1: malformed line, expected 'tap X Y'"},
      {"tap left top\n", "s.txt:1: malformed line, expected 'tap X Y'"},
  };
  for (const Case& c : cases) {
    err.str("");
    // The status is not checked here: malformed lines give -1 and a tap that finds no widget gives
    // 1, so the message alone tells the cases apart.
    Run(c.script);
    EXPECT_EQ(err.str(), std::string(c.message) + "\n");
  }
  EXPECT_EQ(menu->clicks, 2);
  t.world.Find("PlayBtn")->SetActive(false);  // hidden: its cell goes to the next widget
  err.str("");
  // With PlayBtn hidden, LockedBtn moves into the first cell. The point that clicked at the start
  // of the test now finds a button that cannot be pressed.
  EXPECT_EQ(Run("tap 300 60\n"), 1);
  EXPECT_EQ(err.str(), "s.txt:1: expected a widget at (300, 60), found none ('LockedBtn' is on top there)\n");
}

}  // namespace
}  // namespace tv::test
