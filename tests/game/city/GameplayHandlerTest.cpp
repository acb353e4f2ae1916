// The city controller: the engine-start gate, the offer wait and countdown, pause and exits,
// the police-chase groups, the speed-camera success sequence and the pedestrians' voices.
#include "game/city/CityQualityLevels.h"
#include "game/city/PolicePursuer.h"
#include "platform/traffic/RoadNetwork.h"
#include "platform/render/Camera.h"
#include "platform/render/NullRenderer.h"
#include "platform/core/Random.h"
#include "game/city/CityFixture.h"

namespace tv::test {
namespace {

using City = CityFixture;

// Drives the city controller h through its public handlers and fields and reads back the panels,
// sounds, time scale, stored keys and requested scene. Values such as policeChase, spawnAt and the
// stored car must be set before Start, which builds the city from them. StartVehicleEngine then
// opens the controls and begins the wait for the first mission offer, on which the offer tests
// depend. Seconds steps the frames, and SecondsUntilLoad steps until a scene is requested or its
// limit runs out.
TEST_F(City, TheEngineStartButtonGatesDriving) {
  Start();
  ASSERT_NE(car(), nullptr);
  auto* vc = car()->GetComponent<VehicleController>();
  EXPECT_FALSE(vc->engineRunning);
  EXPECT_FALSE(h->MobileControls->activeSelf());
  EXPECT_TRUE(h->EngineStart_Btn->activeSelf());
  EXPECT_TRUE(car()->CompareTag("Player"));
  EXPECT_NEAR(car()->transform()->position().z, 0, 0.5f) << "spawned at the spawn point";
  h->StartVehicleEngine();
  EXPECT_TRUE(vc->engineRunning);
  EXPECT_TRUE(vc->canControl);
  EXPECT_TRUE(h->MobileControls->activeSelf());
  EXPECT_FALSE(h->EngineStart_Btn->activeSelf());
  // Starting the engine also starts the offer wait, so no offer is due while the car stands with
  // its engine off.
  EXPECT_TRUE(h->offerWaitActive);
}

TEST_F(City, AStoredCarOutsideTheCatalogueDrivesCarZero) {
  keys::Set(*store, keys::PlayerVehicleID, 7);
  Start();
  EXPECT_NE(car(), nullptr);
  EXPECT_TRUE(engine.log().Contains("PlayerVehicleID 7 is not a car of the catalogue; driving car 0"));
}

// The first offer appears 60 s after the engine starts and launches itself 10 s later; which
// mission depends on the panel drawn, so several seeds cover both kinds.
TEST_F(City, TheFirstOfferStartsByItselfAfterTenSeconds) {
  Start();
  // A fixed seed makes the panel draw the same on each run.
  GameRandom::Seed(3);
  h->StartVehicleEngine();
  Seconds(59.5);
  EXPECT_FALSE(h->panelTimerActive);
  Seconds(0.6);
  ASSERT_TRUE(h->panelTimerActive);
  int shown = h->randomIndex;
  EXPECT_TRUE(h->newLevelsPanel[shown]->activeSelf());
  // About 4.1 s into the 10 s countdown some 5.9 s are left, which the label shows as 6.
  Seconds(4);
  EXPECT_EQ(h->panelTimerText[shown]->text, "Mission will start Automatically  6");
  EXPECT_NEAR(SecondsUntilLoad(10), 6, 0.1);
  EXPECT_FALSE(h->panelTimerActive);
  // Panel 0 stands for a stunt, with levels 0 to 9; the other panels stand for parking, with
  // levels 0 to 19.
  if (shown == 0) {
    EXPECT_EQ(loadRequested(), "Gameplay_Stunts");
    EXPECT_TRUE(h->isstuntsactive);
    int level = keys::Get(*store, keys::CurrentSelectedStuntEvent);
    EXPECT_TRUE(level >= 0 && level < 10) << level;
  } else {
    EXPECT_EQ(loadRequested(), "Gameplay_Parking");
    EXPECT_TRUE(h->isparkactive);
    int level = keys::Get(*store, keys::CurrentSelectedParkingEvent);
    EXPECT_TRUE(level >= 0 && level < 20) << level;
  }
  EXPECT_EQ(keys::Get(*store, keys::GamePlayToStunts), 0) << "the mode flags are the menu's";
}

TEST_F(City, BothMissionKindsAreLaunchedByTheirPanels) {
  struct Case {
    int index;
    const char* scene;
  };
  for (Case c : {Case{0, "Gameplay_Stunts"}, Case{1, "Gameplay_Parking"}, Case{2, "Gameplay_Parking"}}) {
    SCOPED_TRACE(c.index);
    Start();
    // Setting the fields directly skips the 60 s wait and picks the panel without a draw. The 0.05
    // s left runs out within a few frames.
    h->randomIndex = c.index;
    h->panelTimerActive = true;
    h->paneltimer = 0.05f;
    SecondsUntilLoad(1);
    EXPECT_EQ(loadRequested(), c.scene);
  }
}

TEST_F(City, AfterADeclineEveryOfferWaitsSixSeconds) {
  Start();
  h->StartVehicleEngine();
  Seconds(60.1);
  ASSERT_TRUE(h->panelTimerActive);
  // The index is kept because the next offer draws again, and it is this panel that must be
  // closed.
  int first = h->randomIndex;
  h->MissionAbort();
  EXPECT_FALSE(h->newLevelsPanel[first]->activeSelf());
  EXPECT_FALSE(h->panelTimerActive);
  EXPECT_EQ(AdsManager::instance->calls().nativeGate, 1) << "declined through the native gameplay gate";
  // The wait starts over at the decline: nothing at 59.9 s, an offer at 60.1 s. From then on the
  // countdown starts at 6 s instead of the first offer's 10.
  Seconds(59.9);
  EXPECT_FALSE(h->panelTimerActive) << "a fresh 60 s wait";
  Seconds(0.2);
  ASSERT_TRUE(h->panelTimerActive);
  EXPECT_NEAR(h->paneltimer, 6, 0.2f);
  EXPECT_NEAR(SecondsUntilLoad(10), 6, 0.2);
  EXPECT_FALSE(loadRequested().empty());
}

TEST_F(City, PauseFreezesTheCountdownAndItsLabel) {
  Start();
  h->StartVehicleEngine();
  // The offer came at 60 s, so about 3 of its 10 seconds are used and 7 are left when the game is
  // paused.
  Seconds(63);
  ASSERT_TRUE(h->panelTimerActive);
  h->Pause_Btn();
  EXPECT_EQ(engine.time().timeScale(), 0);
  EXPECT_TRUE(h->PauseScreen->activeSelf());
  EXPECT_FALSE(h->MobileControls->activeSelf());
  float left = h->paneltimer;
  std::string label = h->panelTimerText[h->randomIndex]->text;
  // 30 s is far more than the 7 left, so a countdown on real time would have run out and requested
  // a scene. At time scale 0 nothing is subtracted, which is why the timer can be compared
  // exactly.
  Seconds(30);
  EXPECT_EQ(h->paneltimer, left);
  EXPECT_EQ(h->panelTimerText[h->randomIndex]->text, label);
  EXPECT_TRUE(loadRequested().empty());
  h->ResumeBtn();
  EXPECT_EQ(engine.time().timeScale(), 1);
  EXPECT_FALSE(h->PauseScreen->activeSelf());
  Seconds(1);
  EXPECT_LT(h->paneltimer, left - 0.9f);
}

TEST_F(City, ANativeInterstitialRestartsTheWaitFromSixty) {
  Start();
  h->StartVehicleEngine();
  Seconds(30);
  native->isShowingAd = true;
  // 30 of the 60 s are used before the ad, and the 10 s it shows must not count.
  Seconds(10);
  EXPECT_NEAR(h->offerWait, 30, 0.1f) << "the wait stands while the ad shows";
  native->isShowingAd = false;
  // The controller needs a frame with the flag down to notice that the ad has closed.
  Frames(1);
  EXPECT_TRUE(engine.log().Contains("Ad closed! Added 15 seconds of breathing room."));
  // The whole 60 s runs again whatever was left. Adding the logged 15 to the remaining 30 would
  // bring the offer after 45 s, but none has come at 59.8.
  Seconds(59.8);
  EXPECT_FALSE(h->panelTimerActive);
  Seconds(0.3);
  EXPECT_TRUE(h->panelTimerActive);
}

TEST_F(City, AnOfferExpiringAfterALaunchDoesNothing) {
  Start();
  // The flag says a stunt launch is already under way, so the countdown may end but must not
  // request a second scene.
  h->isstuntsactive = true;
  h->randomIndex = 0;
  h->panelTimerActive = true;
  h->paneltimer = 0.05f;
  // With no load SecondsUntilLoad runs to its limit, so a result of 1 means that none was
  // requested.
  EXPECT_NEAR(SecondsUntilLoad(1), 1, 0.02) << "no load asked for";
  EXPECT_FALSE(h->panelTimerActive);
}

TEST_F(City, HomeAndRestartLoadThroughTheLoaderAndTheGameplayGate) {
  for (auto [op, scene] : {std::pair{"HomeBtn", "MainMenu"}, std::pair{"Restart", "Gameplay_City"}}) {
    Start();
    int gates = AdsManager::instance->calls().gameplayGate;
    // Pausing first sets the time scale to 0, so finding 1 after the load shows that it was
    // restored and had not merely stayed there.
    h->Pause_Btn();
    ASSERT_TRUE(h->CallOperation(op));
    EXPECT_EQ(loadRequested(), scene);
    EXPECT_EQ(engine.time().timeScale(), 1) << "the loader restores the time scale";
    EXPECT_EQ(AdsManager::instance->calls().gameplayGate, gates + 1);
  }
}

TEST_F(City, ThePoliceChaseSwitchesTheGroupsAndWaitsForItsStart) {
  for (int chase : {0, 1}) {
    SCOPED_TRACE(chase);
    policeChase = chase;
    Start();
    EXPECT_EQ(h->PoliceChaseElements->activeSelf(), chase == 1);
    for (auto* g : {&h->SpeedCamerasParent, &h->PadestriansParent, &h->TransficSpawner, &h->TrafficSettings})
      EXPECT_EQ((*g)->activeSelf(), chase == 0) << (*g)->name();
    // The true argument includes inactive objects. Without a chase the whole group is off, and the
    // siren must still be found so that its silence can be checked.
    auto* siren = h->PoliceChaseElements->GetComponentInChildren<AudioSource>(true);
    // Called in both passes: without a chase in the settings the call must leave the flag down and
    // the siren silent.
    h->startPoliceChase();
    EXPECT_EQ(h->CanStartChasing, chase == 1);
    EXPECT_EQ(siren->isPlaying(), chase == 1);
  }
}

TEST_F(City, PursuersStandUntilTheChaseStartsThenHuntThePlayer) {
  policeChase = 1;
  Start();
  GameObject* police = h->PoliceChaseElements->GetComponentInChildren<AIDriver>()->gameObject();
  police->AddComponent<PolicePursuer>();
  h->StartVehicleEngine();
  // Starting the player's engine is not enough to set the police off; they stand until
  // startPoliceChase.
  Seconds(3);
  auto* ai = police->GetComponent<AIDriver>();
  EXPECT_FALSE(ai->drive);
  float before = glm::distance(police->transform()->position(), car()->transform()->position());
  h->startPoliceChase();
  Seconds(6);
  EXPECT_TRUE(ai->drive);
  float after = glm::distance(police->transform()->position(), car()->transform()->position());
  EXPECT_LT(after, before - 10) << "closing in on the player";
}

// A block stands between the pursuer and the player, who waits round its corner: the pursuer
// drives the road to the junction and turns there instead of running into the block's wall.
TEST_F(City, APursuerDrivesRoundTheBlockToThePlayer) {
  policeChase = 1;
  spawnAt = {100, 0.8f, 60};
  Start();
  auto* net = Obj("Roads")->AddComponent<RoadNetwork>();
  // The roads form an L: north along x 20 to the junction at z 60, then east. The player waits at
  // x 100 on the second leg, with the block filling the inside of the corner.
  int a = net->AddNode({20, 0, -30}), b = net->AddNode({20, 0, 60}), c = net->AddNode({130, 0, 60});
  net->AddRoad(a, b);
  net->AddRoad(b, c);
  GameObject* block = Obj("Block");
  block->transform()->SetPosition({80, 2, 5});
  block->AddComponent<BoxCollider>()->size = {100, 4, 90};  // x 30..130, z -40..50
  GameObject* police = h->PoliceChaseElements->GetComponentInChildren<AIDriver>()->gameObject();
  police->AddComponent<PolicePursuer>();
  h->StartVehicleEngine();
  h->startPoliceChase();
  float nearest = 1e9f, offRoad = 0;
  // Each frame is sampled because the path matters as well as the arrival; a look at the end would
  // miss a cut corner.
  for (int i = 0; i < 20 * 60; ++i) {
    Frames(1);
    glm::vec3 p = police->transform()->position();
    nearest = std::min(nearest, glm::distance(p, car()->transform()->position()));
    // Metres from the nearer road's centre line, the block's wall being 10 m from both.
    offRoad = std::max(offRoad, std::min(std::abs(p.x - 20), std::abs(p.z - 60)));
  }
  EXPECT_LT(nearest, 12) << "caught up with the player round the corner";
  EXPECT_LT(offRoad, 6) << "kept to the roads, 12 m wide";
}

TEST_F(City, SpeedCameraSuccessFreezesTheGameInRealTimeUntilContinue) {
  Start();
  h->StartVehicleEngine();
  // The music has to be playing beforehand, or its silence under the success panel would show
  // nothing.
  h->GameplayMusic->Play();
  h->SpeedCamSuccess();
  EXPECT_TRUE(h->SpeedCamSuccess_Sfx->isPlaying());
  EXPECT_FALSE(h->MobileControls->activeSelf());
  // The freeze falls between 0.45 and 0.55 s after the success, and the panel opens between 1.45
  // and 1.55 s. The second delay runs while the time scale is 0, so it has to count real time or
  // the panel would not open.
  Seconds(0.45);
  EXPECT_EQ(engine.time().timeScale(), 1);
  Seconds(0.1);
  EXPECT_EQ(engine.time().timeScale(), 0);
  Seconds(0.9);
  EXPECT_FALSE(h->SpeedCamSuccessPanel->activeSelf());
  Seconds(0.1);
  EXPECT_TRUE(h->SpeedCamSuccessPanel->activeSelf());
  EXPECT_TRUE(h->SpeedCamSuccess_Music->isPlaying());
  EXPECT_FALSE(h->GameplayMusic->isPlaying());
  h->SpeedCamSuccess_Continue();
  EXPECT_EQ(engine.time().timeScale(), 1);
  EXPECT_FALSE(h->SpeedCamSuccessPanel->activeSelf());
  EXPECT_TRUE(h->MobileControls->activeSelf());
  EXPECT_TRUE(h->GameplayMusic->isPlaying());
  EXPECT_FALSE(h->SpeedCamSuccess_Music->isPlaying());
}

TEST_F(City, LowAndHighEndSettings) {
  Start();
  GameObject* costly = Obj("Fountain");
  h->ObjectsToTweek.emplace_back(costly);
  h->ApplyLowEndDeviceSettings();
  EXPECT_FALSE(costly->activeSelf());
  // The low setting takes a longer physics step, about 14 steps per game second against about 33
  // at 0.03, so it does less physics work.
  EXPECT_FLOAT_EQ(engine.time().fixedDeltaTime(), 0.07f);
  h->ApplyHighEndDeviceSettings();
  EXPECT_TRUE(costly->activeSelf());
  EXPECT_FLOAT_EQ(engine.time().fixedDeltaTime(), 0.03f);
}

// The odometer counts the metres the car drives from where it was spawned, far from the origin.
TEST_F(City, TheOdometerCountsTheMetresDrivenFromTheSpawnPoint) {
  // This point is about 134 m from the origin, so an odometer that measured from there would show
  // 134 instead of 0 before the car moves.
  spawnAt = {120, 0.8f, -60};
  Start();
  Text* label = h->DistanceTravelled_Text.get();
  Frames(30);
  EXPECT_EQ(label->text, "0 M") << "standing at the spawn point";
  h->StartVehicleEngine();
  glm::vec3 from = car()->transform()->position();
  car()->AddComponent<CruiseControl>()->targetKmh = 36;  // 10 m/s
  Frames(5 * 60);
  float driven = glm::distance(from, car()->transform()->position());
  // 5 s at 10 m/s gives at most about 50 m; 40 leaves room for pulling away and still proves a
  // real drive. The straight-line distance serves as the path length because the car is not
  // steered.
  ASSERT_GT(driven, 40);
  // stoi reads the leading digits and stops at the space, so the exact format is checked
  // separately by rebuilding the label.
  int shown = std::stoi(label->text);
  EXPECT_NEAR(shown, driven, 1.5) << label->text;
  EXPECT_EQ(label->text, std::to_string(shown) + " M");
}

// Each quality level sets how far the city's camera draws, in the frame the level changes.
TEST_F(City, EachQualityLevelSetsTheDrawDistance) {
  NullRenderer renderer;
  engine.Provide<Renderer>(&renderer);
  Start();
  GameObject* lens = Obj("Main Camera");
  // The quality component is given no reference to this camera; the tag is what marks it as the
  // main one.
  lens->SetTag("MainCamera");
  auto* cam = lens->AddComponent<Camera>();
  auto* levels = Obj("CityQuality")->AddComponent<CityQualityLevels>();
  levels->drawDistance = {90, 130, 180, 260};
  struct Row {
    int level;
    float far;
  };
  // Neighbouring rows expect different distances, so a value left over from the row before would
  // fail. Level 5 takes the fourth and last entry, 260, yet appliedLevel still reports 5 and not
  // the clamped index.
  for (Row r : {Row{0, 90}, Row{3, 260}, Row{1, 130}, Row{5, 260}}) {  // past the list: its last
    renderer.quality().SetQualityLevel(r.level);
    Frames(1);
    EXPECT_FLOAT_EQ(cam->farClip, r.far) << "level " << r.level;
    EXPECT_EQ(levels->appliedLevel, r.level);
  }
  // A list without distances leaves the camera as it is.
  levels->drawDistance.clear();
  // This is a real change from level 5 to 0, which would have given 90 with the old list.
  renderer.quality().SetQualityLevel(0);
  Frames(1);
  EXPECT_FLOAT_EQ(cam->farClip, 260);
  // The renderer is a local and the engine outlives it, so it is withdrawn before the test ends.
  engine.Provide<Renderer>(nullptr);
}

}  // namespace
}  // namespace tv::test
