// The main menu: start-up keys and labels, the rating count, the profile chain, screen switches,
// the field-of-view step, the police-chase lock and the launches.
#include <gtest/gtest.h>

#include <fstream>

#include "MenuFixture.h"
#include "game/data/VehicleData.h"
#include "game/garage/Garage_Customization.h"
#include "game/garage/UltimateGarageCam.h"
#include "game/garage/VehicleSelection.h"
#include "game/shell/UrlOpener.h"
#include "game/stunts/StuntsEventsManager.h"
#include "platform/io/AssetFolder.h"
#include "platform/ui/InputField.h"
#include "support/FaultySqliteVfs.h"
#include "support/TestStore.h"

namespace tv::test {
namespace {

// Each test gets a fresh store from its own fixture. Nothing is built until the test calls Build,
// which leaves room to seed keys that the menu reads as it starts.
struct ManuHandlerTest : ::testing::Test, MenuFixture {};

TEST_F(ManuHandlerTest, StartWritesItsKeysAndShowsThePrivacyNoticeOnAFreshStore) {
  store->SetInt("PoliceChaseGameplay", 1);  // left over from a chase
  Build();
  t.Frames(1);
  // The key was never set by the test, so the 1 comes from the menu's start, and both labels
  // repeat it.
  EXPECT_EQ(store->GetInt("TotalUnlockedCars"), 1);
  EXPECT_EQ(m->NumberofUnlockedCars->text, "1");
  EXPECT_EQ(m->anim->text, "1");
  EXPECT_EQ(store->GetInt("RatingCounter"), 1);
  EXPECT_EQ(store->GetInt("PoliceChaseGameplay"), 0);
  EXPECT_TRUE(m->PrivacyPanel->activeSelf());
  EXPECT_FALSE(m->RateUsScreen->activeSelf());
  EXPECT_EQ(ads().calls().mrecShown, 1);
  // Amounts are padded to two digits: 0 reads "00", 5 reads "05" and 12 stays "12".
  EXPECT_EQ(m->TotalCash->text, "00");
  // The store changes after start-up and a single frame is enough for the labels to follow, so
  // they are refreshed while the menu runs and not just once.
  store->SetInt("TotalCash", 5);
  store->SetInt("TotalDiamond", 12);
  t.Frames(1);
  EXPECT_EQ(m->TotalCash->text, "05");
  EXPECT_EQ(m->TotalDiamond->text, "12");
  // Screens hidden at start, the top bar shown.
  EXPECT_FALSE(m->GarageScreens->activeSelf());
  EXPECT_FALSE(m->Settings_Panel->activeSelf());
  EXPECT_TRUE(m->MainTopBar_Panel->activeSelf());
}

// A store that could not open its file keeps progress in memory only, a damaged one that came
// back from its last good copy lost what changed since, and one read back from its damaged file
// may have lost some rows: the player reads it on the menu once a session, not again when the
// menu opens a second time; a healthy store shows nothing.
TEST(ManuHandlerNotice, MemoryOnlyProgressIsToldOnceASession) {
  enum class Mode { Disk, MemoryOnly, Restored, Salvaged };
  for (Mode mode : {Mode::MemoryOnly, Mode::Disk, Mode::Restored, Mode::Salvaged}) {
    SCOPED_TRACE(int(mode));
    bool memoryOnly = mode == Mode::MemoryOnly;
    // Declared inside the loop, so a store damaged for one mode does not reach the next.
    MenuFixture f;
    AssetFolder assets{TV_TEST_ASSETS};
    f.t.engine.Provide<AssetFolder>(&assets);
    auto& vfs = FaultySqliteVfs::Vfs();
    if (memoryOnly) {
      // The open store is released before the file is opened again. The file system is read-only
      // just for that opening, then reset, because the same object serves the whole test program.
      f.store.reset();
      vfs.readOnly = true;
      f.store = ProvideTestStore(f.dir.path, f.t.engine, FaultySqliteVfs::kName);
      vfs.Reset();
      // The assertions on the store's state end the test if the set-up did not produce the
      // intended kind of store, since the notice checks would then prove nothing.
      ASSERT_FALSE(f.store->IsPersistent());
    }
    if (mode == Mode::Restored) {
      f.store->SetInt("TotalCash", 5);
      // The path is copied out first, because the store is gone after the reset on the next line.
      std::filesystem::path file = f.store->File();
      f.store.reset();
      // The whole database is replaced by 5000 bytes that are no SQLite file. The write-ahead log
      // is removed too, as it could still hold recent pages, and the ".bak" copy is left in place
      // for the reopening to use.
      std::ofstream(file, std::ios::binary) << std::string(5000, 'Z');
      std::filesystem::remove(file.string() + "-wal");
      f.store = ProvideTestStore(f.dir.path, f.t.engine);
      ASSERT_TRUE(f.store->RestoredFromBackup());
    }
    if (mode == Mode::Salvaged) {
      // The schema page damaged past the header, and no copy: the rows come back on their own.
      f.store->SetInt("TotalCash", 5);
      std::filesystem::path file = f.store->File();
      f.store.reset();
      // With the copy removed, restoring is not possible and the reopening has to read rows from
      // the damaged file itself.
      std::filesystem::remove(file.string() + ".bak");
      // Opening for both input and output keeps the existing contents. The SQLite header fills
      // bytes 0 to 99, so writing from offset 100 leaves it whole, and the 3000 bytes reach up to
      // offset 3099.
      std::fstream(file, std::ios::in | std::ios::out | std::ios::binary).seekp(100) << std::string(3000, 'Z');
      f.store = ProvideTestStore(f.dir.path, f.t.engine);
      ASSERT_TRUE(f.store->Salvaged());
      ASSERT_EQ(f.store->GetInt("TotalCash"), 5);
    }
    // Stays empty for Disk, so the same comparison also proves that a healthy store shows no
    // notice.
    std::vector<std::string> expected;
    if (memoryOnly) expected = {std::string(Manu_Handler::kMemoryOnlyNotice)};
    if (mode == Mode::Restored) expected = {std::string(Manu_Handler::kRestoredNotice)};
    if (mode == Mode::Salvaged) expected = {std::string(Manu_Handler::kSalvagedNotice)};
    // Collects the text of the visible messages only, since a message that has timed out may
    // remain in the world as an inactive object. The text sits two levels down, in the first child
    // of the first child.
    auto shown = [&] {
      std::vector<std::string> texts;
      for (GameObject* o : f.world.FindAllMatching("Message"))
        if (o->activeInHierarchy()) texts.push_back(o->transform()->GetChild(0)->GetChild(0)->gameObject()->GetComponent<Text>()->text);
      return texts;
    };
    f.Build();
    f.t.Frames(1);
    EXPECT_EQ(shown(), expected);
    // Long enough for the notice to have gone, so a message found after the second opening would
    // have to be a new one.
    f.t.Seconds(3.5);
    EXPECT_TRUE(shown().empty());
    // The menu again (back from a drive): no second notice.
    f.world.CreateObject("Manu_Handler_Again")->AddComponent<Manu_Handler>();
    f.t.Frames(2);
    EXPECT_TRUE(shown().empty());
  }
}

TEST_F(ManuHandlerTest, RatingPromptShowsFromTheThirdOpeningUntilRated) {
  // One opening short of the prompt: Build counts it from 2 to 3, the first value at which the
  // screen shows.
  store->SetInt("RatingCounter", 2);
  store->SetInt("TotalUnlockedCars", 4);
  Build();
  EXPECT_EQ(store->GetInt("RatingCounter"), 3);
  EXPECT_TRUE(m->RateUsScreen->activeSelf());
  EXPECT_EQ(m->anim->text, "4");
  // Putting it off sets the count back to 0, so the prompt needs three more openings.
  m->RateLater();
  EXPECT_EQ(store->GetInt("RatingCounter"), 0);
  EXPECT_FALSE(m->RateUsScreen->activeSelf());
  m->RateNow();
  EXPECT_EQ(store->GetInt("GameRated"), 1);
  EXPECT_TRUE(Logged("Open address: https://example.test/store"));
  // Hiding and showing the object runs its enabling step again, which is what counts as an
  // opening. The counter would read 1 here if the rated flag were ignored.
  m->gameObject()->SetActive(false);
  m->gameObject()->SetActive(true);  // another opening: no count once rated
  EXPECT_EQ(store->GetInt("RatingCounter"), 0);
}

TEST_F(ManuHandlerTest, RatingCounterAtTheTopOfTheRangeStaysThere) {
  // The largest 32-bit int: adding one would overflow, so the count has to stay put. It is still
  // at least 3, and the prompt shows.
  store->SetInt("RatingCounter", 2147483647);
  Build();
  EXPECT_EQ(store->GetInt("RatingCounter"), 2147483647);
  EXPECT_TRUE(m->RateUsScreen->activeSelf());
}

TEST_F(ManuHandlerTest, ProfileChainFromPrivacyToTheDailyRewards) {
  // The pictures are added inside Build so that they are in place before the menu's hooks run.
  // Each pass adds one picture and one mark, which keeps the two lists in step: index 2 means the
  // same avatar in both.
  Build([&] {
    for (int i = 0; i < 3; ++i) {
      auto* pic = world.CreateObject("AvatarBtn_" + std::to_string(i), m->avatarPanel->transform())->AddComponent<Image>();
      pic->sprite = "avatar_" + std::to_string(i);
      m->avatrBtn.push_back(pic);
      m->avatrSelectImg.push_back(world.CreateObject("mark", pic->gameObject()->transform())->AddComponent<Image>());
    }
    m->avatrimg = world.CreateObject("avatrimg", root->transform())->AddComponent<Image>();
    m->nameInput = world.CreateObject("nameInput", m->infoPanel->transform())->AddComponent<InputField>();
    m->ageInput = world.CreateObject("ageInput", m->infoPanel->transform())->AddComponent<InputField>();
  });
  t.Frames(1);
  m->AcceptPrivacy();
  EXPECT_EQ(store->GetInt("policy"), 1);
  EXPECT_FALSE(m->PrivacyPanel->activeSelf());
  EXPECT_TRUE(m->avatarPanel->activeSelf());
  // With three pictures the valid indexes are 0 to 2. A bad one must change nothing: no key is
  // written and the save button stays hidden.
  m->AvatrSelect(7);  // no such picture
  EXPECT_FALSE(store->HasKey("Charc"));
  EXPECT_FALSE(m->saveBtnAvatr->activeSelf());
  m->AvatrSelect(2);
  EXPECT_EQ(store->GetInt("Charc"), 2);
  EXPECT_EQ(m->avatrimg->sprite, "avatar_2");
  EXPECT_TRUE(m->avatrSelectImg[2]->gameObject()->activeSelf());
  EXPECT_FALSE(m->avatrSelectImg[0]->gameObject()->activeSelf());
  m->SaveAvatr();
  EXPECT_EQ(ads().calls().menuGate, 1);
  EXPECT_TRUE(m->infoPanel->activeSelf());
  m->InfoSave();  // empty fields store empty texts
  // The key is checked as well as the text, because an empty text alone would not tell a stored
  // value from one never written.
  EXPECT_TRUE(store->HasKey("name"));
  EXPECT_EQ(store->GetString("name"), "");
  EXPECT_EQ(store->GetString("age"), "");
  EXPECT_TRUE(m->DailyRewardPanel->activeSelf());
  // By the end of the chain the mrec ad put up at start-up has been taken down, once.
  EXPECT_EQ(ads().calls().mrecDestroyed, 1);
}

TEST_F(ManuHandlerTest, ReturningPlayerSeesTheAvatarPanelUntilTheGarageIsOpened) {
  // An accepted policy skips the privacy notice, so the avatar panel is the first screen. The
  // stored avatar 99 is outside a list of one, and the menu falls back to index 0 and logs it.
  store->SetInt("policy", 1);
  store->SetInt("Charc", 99);  // past the pictures: the first one is shown
  Build([&] {
    auto* pic = world.CreateObject("AvatarBtn_0", m->avatarPanel->transform())->AddComponent<Image>();
    pic->sprite = "avatar_0";
    m->avatrBtn.push_back(pic);
    m->avatrimg = world.CreateObject("avatrimg", root->transform())->AddComponent<Image>();
  });
  t.Frames(1);
  EXPECT_TRUE(m->avatarPanel->activeSelf());
  EXPECT_EQ(m->avatrimg->sprite, "avatar_0");
  EXPECT_TRUE(Logged("avatar 99 is not one of the 1 pictures"));
  m->Garage_Btn();
  m->Garage_Btn();  // twice: the same screens, StartPanel written again
  EXPECT_EQ(store->GetInt("StartPanel"), 1);
  EXPECT_TRUE(m->GarageScreens->activeSelf());
  EXPECT_TRUE(m->GarageMainPanel->activeSelf());
  EXPECT_FALSE(m->MainTopBar_Panel->activeSelf());
  EXPECT_FALSE(m->UpGradesPanel->activeSelf());
  EXPECT_TRUE(m->BlackoutAnim->activeSelf());
}

TEST_F(ManuHandlerTest, FieldOfViewStepsOneDegreeAFrameAndEndsExactly) {
  Build();
  t.Frames(1);
  m->ApplyFOVSettings(30);
  int frames = 0;
  // The limit of 100 ends the loop if the flag never clears. From the fixture's 40 degrees down to
  // 30, one degree a frame gives exactly 10 frames.
  while (m->canStartFOV && frames < 100) {
    t.Frames(1);
    ++frames;
  }
  EXPECT_EQ(frames, 10);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 30);
  // The same distance upwards, since the step must also work when the target is the larger value.
  m->ApplyFOVSettings(40);
  t.Frames(10);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 40);
  EXPECT_FALSE(m->canStartFOV);
}

TEST_F(ManuHandlerTest, PoliceChaseWaitsForEveryStuntLevel) {
  StuntsEventsManager* list = nullptr;
  Build([&] {
    list = world.CreateObject("StuntsEventsPanel")->AddComponent<StuntsEventsManager>();
    // The length of this list is the number of levels to reach: 11 unlocked keeps the chase shut
    // and 12 opens it.
    list->missions.resize(12);
    m->stuntsEventsManager = list;
  });
  t.Frames(1);
  store->SetInt("TotalUnlockedEvents_Stunts", 11);
  // A refused chase shows the warning, stores no flag and requests no scene. It does not pass the
  // ad gate either, which is why the count at the end leaves it out.
  m->PoliceChaseMode("Gameplay_City");
  EXPECT_TRUE(m->PoliceChaseWarningPanel->activeSelf());
  EXPECT_EQ(store->GetInt("PoliceChaseGameplay"), 0);
  EXPECT_EQ(loader->SceneName, "");
  // Opening the event selection is what brings the lock icon up to date with the store, and it
  // also clears the warning.
  m->GoToEventSelection();
  EXPECT_TRUE(m->PoliceChase_Lockicon->activeSelf());
  EXPECT_FALSE(m->PoliceChaseWarningPanel->activeSelf());

  store->SetInt("TotalUnlockedEvents_Stunts", 12);
  m->GoToEventSelection();
  EXPECT_FALSE(m->PoliceChase_Lockicon->activeSelf());
  m->PoliceChaseMode("Gameplay_City");
  EXPECT_EQ(store->GetInt("PoliceChaseGameplay"), 1);
  EXPECT_EQ(loader->SceneName, "Gameplay_City");
  EXPECT_EQ(ads().calls().menuGate, 3);  // two event selections and the launch
}

TEST_F(ManuHandlerTest, LaunchesStoreTheirFlagsAndOnlyGameplayPassesTheAdGate) {
  Build();
  t.Frames(1);
  m->EnableStuntsGamePlay(true);
  m->EnableParkingGamePlay(false);
  EXPECT_EQ(store->GetInt("GamePlayToStunts"), 1);
  EXPECT_EQ(store->GetInt("GamePlayToParking"), 0);
  // Free roam requests its scene without passing the gate, so the count stays at 0.
  m->GoToFreeRoam("Gameplay_City");
  EXPECT_EQ(ads().calls().menuGate, 0);
  EXPECT_EQ(loader->SceneName, "Gameplay_City");
  // A load takes 10 seconds with the fixture's slider, so 11 carry it past the end, and the empty
  // scene registered under that name becomes the active one.
  t.Seconds(11);
  EXPECT_EQ(t.engine.scenes().activeSceneName(), "Gameplay_City");
}

TEST_F(ManuHandlerTest, CustomisationStylesSpoilerAndSkooperEntriesByTheCar) {
  Build([&] {
    // Takes the menu's fields by reference and fills them, so both entries get the same button,
    // icon and text layout and can differ later only through the car's data.
    auto entry = [&](const char* name, Ref<Button>& btn, Ref<Image>& icon, Ref<Text>& text) {
      GameObject* o = world.CreateObject(name, m->CustomizationPanel->transform());
      btn = o->AddComponent<Button>();
      icon = world.CreateObject("icon", o->transform())->AddComponent<Image>();
      text = world.CreateObject("text", o->transform())->AddComponent<Text>();
    };
    entry("Spoiler_Btn", m->Spoiler_Btn, m->SpoilerBtn_icon, m->SpoilerBtn_Text);
    entry("Skooper_Btn", m->Skooper_Btn, m->SkooperBtn_icon, m->SkooperBtn_Text);
  });
  t.Frames(1);
  auto car = std::make_shared<VehicleData>();
  car->hasSpoilers = false;
  car->hasSkoopers = true;
  // The car is set before the panel opens, because opening it is what styles the entries.
  m->vehicleData = car;
  m->Customization_Btn();
  EXPECT_FALSE(m->Spoiler_Btn->interactable);
  EXPECT_TRUE(m->Skooper_Btn->interactable);
  // The two entries are compared with each other and not with fixed colours, so a change of
  // palette does not break the test as long as enabled and disabled differ.
  EXPECT_NE(m->SpoilerBtn_icon->color, m->SkooperBtn_icon->color);
  EXPECT_NE(m->SpoilerBtn_Text->color, m->SkooperBtn_Text->color);
  EXPECT_TRUE(m->CustomizationPanel->activeSelf());
  EXPECT_FALSE(m->GarageMainPanel->activeSelf());
  EXPECT_FLOAT_EQ(m->requiredFOV, 30);
}

// The menu drives the garage's own components as its screens change; each call shows in the
// state it leaves.
TEST_F(ManuHandlerTest, GarageComponentsFollowTheScreens) {
  // These are filled by the callback while Build runs, and the world owns what they point to.
  Garage_Customization* customization = nullptr;
  VehicleSelection* selection = nullptr;
  UltimateGarageCam* orbit = nullptr;
  GameObject *tick = nullptr, *car = nullptr, *flight = nullptr;
  Build([&] {
    GameObject* garage = world.CreateObject("Garage");
    customization = garage->AddComponent<Garage_Customization>();
    selection = garage->AddComponent<VehicleSelection>();
    tick = world.CreateObject("VehicleButtonTick_0", garage->transform());
    customization->VehicleButtonTicks = {tick};
    flight = world.CreateObject("Flight", garage->transform());
    customization->AnimationPaths = {flight->AddComponent<CameraPath>()};
    car = world.CreateObject("Car_0", garage->transform());
    selection->Vehicles = {car};
    GameObject* orbitCam = world.CreateObject("GarageCam");
    orbitCam->AddComponent<Camera>();
    orbit = orbitCam->AddComponent<UltimateGarageCam>();
    orbit->DefaultPosition = world.CreateObject("CamRest")->transform();
    Panel("Paint_CustomizePanel", m->Paint_CustomizePanel);
    m->vehicle = world.CreateObject("CarRoot")->transform();
  });
  t.Frames(1);
  // Turns the stats on first. Otherwise the check that the garage button hides them would pass
  // even if it did nothing.
  selection->ShowStats();
  m->Garage_Btn();
  EXPECT_FALSE(tick->activeSelf());             // DiableAllVehicleButtonTicks
  EXPECT_FALSE(flight->activeSelf());           // StopCamAnimation
  EXPECT_FALSE(selection->CanShowStats);        // HideStats
  t.Seconds(0.6);                               // the stats delay
  EXPECT_TRUE(selection->CanShowStats);         // ShowStats
  // Both states are spoiled on purpose, so finding them true after the back button shows that the
  // menu set them.
  car->SetActive(false);
  orbit->isInitialPosition = false;
  m->PaintCustomization_Btn();
  m->PaintCustomizationBack_Btn();
  EXPECT_TRUE(car->activeSelf());               // SpawnVehicle shows the player's car again
  EXPECT_TRUE(orbit->isInitialPosition);        // InitialPosition
  m->SmokeCustomizationBack_Btn();
  EXPECT_EQ(orbit->MainTarget.get(), m->vehicle.get());
  m->Settings_Btn();
  EXPECT_FALSE(flight->activeSelf());
  m->Settings_Back();
  EXPECT_TRUE(flight->activeSelf());            // PlayCamAnimation shows its flight
  // With no receiver in the world the request is logged and the menu carries on.
  EXPECT_TRUE(Logged("Manu_Handler: no NativeReceiver loaded to call SendRequest"));
}

// What reaches the system's opener, which could start a program for anything but a web address.
struct RecordingOpener : UrlOpener {
  std::vector<std::string> opened;
  bool Open(std::string_view url) override {
    // The view is copied into a string because the text it refers to need not outlive the call.
    opened.emplace_back(url);
    return true;
  }
};

TEST_F(ManuHandlerTest, OnlyWebAddressesAreOpened) {
  RecordingOpener opener;
  // Provided before the menu is built, so every address that gets through ends up in the list and
  // not with the system.
  t.engine.Provide<UrlOpener>(&opener);
  Build();
  m->privacyPolicyUrl = "file:///etc/passwd";
  m->ViewPrivacy();
  EXPECT_FALSE(Logged("Open address: file:"));
  EXPECT_TRUE(Logged("only http:// and https:// addresses are opened"));
  // Each entry fails in its own way: a script scheme, no host, a space, a line break, another
  // protocol and an empty text.
  for (const char* refused : {"javascript:alert(1)", "https://", "http://a b", "https://a\nb", "ftp://example.test", ""}) {
    m->privacyPolicyUrl = refused;
    m->ViewPrivacy();
  }
  // The message after the check is evaluated only when the check fails, so front() is never called
  // on an empty list.
  EXPECT_TRUE(opener.opened.empty()) << opener.opened.front();
  // The second address shows that the scheme is matched without regard to letter case and that the
  // text is passed on unchanged.
  for (const char* web : {"https://example.test/privacy", "HTTP://example.test/"}) {
    m->privacyPolicyUrl = web;
    m->ViewPrivacy();
  }
  EXPECT_TRUE(Logged("Open address: https://example.test/privacy"));
  EXPECT_EQ(opener.opened, (std::vector<std::string>{"https://example.test/privacy", "HTTP://example.test/"}));
}

}  // namespace
}  // namespace tv::test
