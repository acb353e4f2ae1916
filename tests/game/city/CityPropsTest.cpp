// The city's hazards and props: pedestrians that shout and fall, breakables that come back,
// zones that switch things while the car is inside, and the one-off props.
#include "game/city/AudioReverbZone.h"
#include "platform/audio/AudioSystem.h"
#include "game/city/Breakables.h"
#include "game/city/CityFixture.h"
#include "game/city/CityProps.h"
#include "game/city/PedestrianTriggers.h"
#include "platform/render/MeshRenderer.h"

namespace tv::test {
namespace {

using Props = CityFixture;

// Puts single props and trigger zones into the fixture's city and checks what the player's car
// does to them. Start comes first, because the city controller h and the car are used after it,
// then a test builds its object and gives it the component under test. Contact is made either by
// calling the trigger or collision handler directly or by letting CruiseControl drive the car in.
// Delays are then checked by stepping to just before and just after the moment of change.
TEST_F(Props, APedestrianReactsFromTwentyKmh) {
  // The two speeds sit on either side of the limit, which is inclusive: 19 leaves the walker
  // standing, 20 knocks it down. Each pass starts the city again, and the second one needs the
  // first pass's surviving walker gone, or Find would still return it.
  for (int kmh : {19, 20}) {
    SCOPED_TRACE(kmh);
    Start();
    GameObject* walker = Obj("Walker", true, h->PadestriansParent.get());
    walker->transform()->SetPosition({3, 0, 10});
    GameObject* zone = Obj("Trigger", true, walker);
    zone->AddComponent<BoxCollider>()->isTrigger = true;
    auto* voice = zone->AddComponent<FemalePadestrian>();
    auto* run = zone->AddComponent<RagdollConverter>();
    run->Pedestrian = walker;
    run->Ragdoll = Obj("RagdollTemplate", false);
    Obj("Limb", true, run->Ragdoll.get());
    Frames(1);
    Show(kmh);
    // The voice goes first because its trigger is a child of the walker, and the ragdoll handler
    // removes the walker with everything under it.
    voice->OnTriggerEnter(*carCollider());
    run->OnTriggerEnter(*carCollider());
    Frames(1);
    bool reacts = kmh >= 20;
    EXPECT_EQ(h->StreetFx->isPlaying(), reacts);
    EXPECT_EQ(world.Find("Walker") != nullptr, !reacts) << "the walker is gone when run over";
    GameObject* doll = nullptr;
    // The inactive template has the same name as the doll made from it, so a match counts as the
    // doll if it is active. At 19 km/h the template is still found, but it is switched off.
    for (GameObject* o : world.FindAllMatching("RagdollTemplate"))
      if (o->activeSelf()) doll = o;
    EXPECT_EQ(doll != nullptr, reacts);
    if (doll) {
      EXPECT_NEAR(doll->transform()->position().x, 3, 1e-3) << "placed where the walker's trigger was";
      EXPECT_NEAR(h->StreetFx->transform()->position().z, 10, 1e-3) << "the voice comes from the pedestrian";
    }
  }
}

TEST_F(Props, AVoiceLineIsNotInterruptedByASecondPedestrian) {
  Start();
  h->PlayFemaleSound();
  // The clip is compared because isPlaying would stay true even if the second voice had replaced
  // the first.
  auto first = h->StreetFx->clip;
  ASSERT_TRUE(h->StreetFx->isPlaying());
  h->PlayMaleSound();
  EXPECT_EQ(h->StreetFx->clip, first);
}

// Puts a bus stop 15 m up the road from the car's start. Its Start hides the fixture's and calls
// it first, so tests on this type get the city and the stop from one call. The closing frame runs
// before any test touches the stop.
struct BusStop : CityFixture {
  Breakable_BusStop* stop = nullptr;
  GameObject* object = nullptr;
  void Start() {
    CityFixture::Start();
    object = Obj("BusStop");
    object->transform()->SetPosition({0, 1, 15});
    object->AddComponent<BoxCollider>()->size = {3, 2, 1};
    object->AddComponent<MeshRenderer>()->mesh = Mesh::Box();
    stop = object->AddComponent<Breakable_BusStop>();
    stop->pos = Obj("BrokenAt")->transform();
    // The marker is at height 0.5 and the stop at 1, so the height of the broken pieces shows
    // which of the two they were placed by.
    stop->pos->SetPosition({0, 0.5f, 15});
    stop->breakable_busStop = Obj("BusStopPieces", false);
    Frames(1);
  }
};

TEST_F(BusStop, HitByTheCarItBreaksAndIsBackTwentySecondsLater) {
  Start();
  h->StartVehicleEngine();
  auto* cruise = car()->AddComponent<CruiseControl>();
  cruise->targetKmh = 40;
  // 40 km/h is about 11 m/s, so 15 m takes under 2 s once rolling, and 180 frames allow 3 s.
  // Leaving the loop on the frame it breaks makes the 20 s count from there.
  for (int i = 0; i < 180 && !stop->broken(); ++i) Frames(1);
  ASSERT_TRUE(stop->broken()) << "the car drove into it";
  // Without this the car would go on being driven through the 20 s wait.
  world.Destroy(cruise);
  EXPECT_FALSE(object->GetComponent<MeshRenderer>()->enabled());
  EXPECT_FALSE(object->GetComponent<BoxCollider>()->enabled()) << "not solid while broken";
  auto pieces = world.FindAllMatching("BusStopPieces");
  // One match is the inactive template, the other the copy made on breaking, read here as the
  // second entry.
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_NEAR(pieces[1]->transform()->position().y, 0.5f, 1e-3);
  // 19.9 s and then 0.2 s more put the checks at 19.9 and 20.1, on either side of the comeback.
  Seconds(19.9);
  EXPECT_TRUE(stop->broken());
  Seconds(0.2);
  EXPECT_FALSE(stop->broken());
  EXPECT_TRUE(object->GetComponent<MeshRenderer>()->enabled());
  EXPECT_TRUE(object->GetComponent<BoxCollider>()->enabled());
  EXPECT_EQ(world.FindAllMatching("BusStopPieces").size(), 2u) << "the broken pieces remain";
}

TEST_F(BusStop, TheComebackRunsOnGameTime) {
  Start();
  Collision hit;
  hit.gameObject = car();
  stop->OnCollisionEnter(hit);
  ASSERT_TRUE(stop->broken());
  engine.time().SetTimeScale(0);
  // These 30 s are longer than the whole 20 s delay, so a timer on real time would have restored
  // the stop. No game time has passed yet, so the full 20 s is still due after the pause.
  Seconds(30);
  EXPECT_TRUE(stop->broken()) << "paused: still broken";
  engine.time().SetTimeScale(1);
  Seconds(20.1);
  EXPECT_FALSE(stop->broken());
}

TEST_F(Props, TheTrashCanDisablesItsCapsuleFirstAndTheChairItsRenderers) {
  Start();
  // Both objects carry a box and a capsule, so the checks can tell which one is switched off: the
  // capsule on the bin, the box on the chair. In both cases it is the collider that was added
  // first.
  GameObject* bin = Obj("Bin");
  auto* capsule = bin->AddComponent<CapsuleCollider>();
  auto* box = bin->AddComponent<BoxCollider>();
  bin->AddComponent<MeshRenderer>();
  auto* trash = bin->AddComponent<Breakable_Trash>();
  GameObject* chairObject = Obj("Chair");
  auto* chairBox = chairObject->AddComponent<BoxCollider>();
  auto* chairCapsule = chairObject->AddComponent<CapsuleCollider>();
  auto* seat = Obj("Seat", true, chairObject)->AddComponent<MeshRenderer>();
  auto* chair = chairObject->AddComponent<BreakableObjects_Chair>();
  // The renderer sits on a child object and reaches the chair through this list.
  chair->meshRenderers.emplace_back(seat);
  Frames(1);
  Collision hit;
  hit.gameObject = car();
  trash->OnCollisionEnter(hit);
  chair->OnCollisionEnter(hit);
  EXPECT_FALSE(capsule->enabled());
  EXPECT_TRUE(box->enabled());
  EXPECT_FALSE(chairBox->enabled());
  EXPECT_TRUE(chairCapsule->enabled());
  EXPECT_FALSE(seat->enabled());
  Seconds(20.1);
  EXPECT_TRUE(seat->enabled());
  EXPECT_TRUE(chairBox->enabled());
}

// Zones switch on entry and off on exit, for the player's car only.
TEST_F(Props, ZonesFollowTheCarInAndOut) {
  AudioSystem audio(engine, std::make_unique<NullAudioDevice>());
  engine.Provide<AudioSystem>(&audio);
  Start();
  auto zone = [&](const char* name, float z) {
    GameObject* o = Obj(name);
    o->transform()->SetPosition({0, 1, z});
    auto* b = o->AddComponent<BoxCollider>();
    b->size = {10, 4, 10};
    b->isTrigger = true;
    return o;
  };
  auto* block = zone("BlockZone", 30)->AddComponent<City_Optimisation>();
  block->CityBlock = Obj("CityBlock_1", false);
  auto* reverb = zone("Underpass", 60)->AddComponent<EnableReverbZone>();
  // The reverb object is left active, unlike the city block above, so finding it off before the
  // car moves shows that the zone switched it off.
  reverb->ReverbZone = Obj("ReverbZone");
  reverb->ReverbZone->AddComponent<AudioReverbZone>();
  auto* gate = zone("GateZone", 90)->AddComponent<GateOpener_Audio>();
  gate->aud = Source("GateSound");
  Frames(2);
  EXPECT_FALSE(reverb->ReverbZone->activeSelf()) << "off when the scene starts";
  EXPECT_FALSE(CityReverbOn());
  h->StartVehicleEngine();
  car()->AddComponent<CruiseControl>()->targetKmh = 36;  // 10 m/s
  struct Probe {
    double at;
    bool block, reverb, gate;
  };
  // The car starts at z 0; each zone spans its centre ±5 m (plus the car's length).
  double now = 0;
  // At 10 m/s the probe times match the distance: 3.0 s is near z 30, inside the first zone's 25
  // to 35, and 4.8 s is near z 48, in the gap before the next zone begins at 55.
  for (Probe p : {Probe{1.0, false, false, false}, Probe{3.0, true, false, false}, Probe{4.8, false, false, false},
                  Probe{6.0, false, true, false}, Probe{7.8, false, false, false}, Probe{9.0, false, false, true},
                  Probe{10.8, false, false, false}}) {
    // Probe times count from the start of the drive but Seconds takes a duration, so the probe at
    // 4.8 after the one at 3.0 runs 1.8 s.
    Seconds(p.at - now);
    now = p.at;
    SCOPED_TRACE(p.at);
    EXPECT_EQ(block->CityBlock->activeSelf(), p.block);
    EXPECT_EQ(reverb->ReverbZone->activeSelf(), p.reverb);
    EXPECT_EQ(CityReverbOn(), p.reverb);
    EXPECT_EQ(audio.reverbOn(), p.reverb) << "the mixer's reverb";
    EXPECT_EQ(gate->CanPlayAudio, p.gate);
    if (p.gate) {
      gate->PlayGateClip();
      EXPECT_TRUE(gate->aud->isPlaying());
    }
  }
  // The clip started inside the zone might still be playing and would hide whether the next call
  // started it.
  gate->aud->Stop();
  gate->PlayGateClip();
  EXPECT_FALSE(gate->aud->isPlaying()) << "the gate's clip plays only while the car is near";
  // The audio system is a local of this test while the engine belongs to the fixture, so the
  // engine must let go of it before it is destroyed.
  engine.Provide<AudioSystem>(nullptr);
}

TEST_F(Props, TheMirrorBreaksOnce) {
  Start();
  GameObject* o = Obj("Mirror");
  auto* box = o->AddComponent<BoxCollider>();
  box->isTrigger = true;
  auto* mirror = o->AddComponent<BrokenMirror>();
  mirror->MirrorPlane = Obj("MirrorPlane");
  mirror->MirrorBroken = Obj("MirrorBroken", false);
  auto* stone = Obj("Stone")->AddComponent<BoxCollider>();
  mirror->OnTriggerEnter(*stone);
  EXPECT_TRUE(mirror->MirrorPlane->activeSelf()) << "only the player breaks it";
  mirror->OnTriggerEnter(*carCollider());
  EXPECT_FALSE(box->enabled());
  EXPECT_FALSE(mirror->MirrorPlane->activeSelf());
  EXPECT_TRUE(mirror->MirrorBroken->activeSelf());
  // A contact already queued when it broke changes nothing more.
  mirror->MirrorPlane->SetActive(true);
  // The plane switched on by hand is the marker: a second break would switch it off again.
  mirror->OnTriggerEnter(*carCollider());
  EXPECT_TRUE(mirror->MirrorPlane->activeSelf());
}

TEST_F(Props, ACollisionSoundPlaysAndItsObjectGoesSevenSecondsLater) {
  Start();
  GameObject* o = Obj("Hydrant");
  auto* prop = o->AddComponent<CollisionSoundPlay>();
  prop->sound = WithClip(o->AddComponent<AudioSource>());
  Collision hit;
  hit.gameObject = car();
  prop->OnCollisionEnter(hit);
  EXPECT_TRUE(prop->sound->isPlaying());
  // The checks fall at 6.9 and 7.1 s. The object is switched off rather than destroyed, so its
  // pointer can still be read afterwards.
  Seconds(6.9);
  EXPECT_TRUE(o->activeSelf());
  Seconds(0.2);
  EXPECT_FALSE(o->activeSelf());
}

TEST_F(Props, TheRestartTriggerLoadsAFreshCity) {
  Start();
  auto* restart = Obj("RestartZone")->AddComponent<RestartTrigger>();
  restart->OnTriggerEnter(*carCollider());
  // The test reads the scene name that was asked for; the new city itself is not entered here.
  EXPECT_EQ(loadRequested(), "Gameplay_City");
  EXPECT_TRUE(engine.log().Contains("] Test UI: Complete Interstitial Presentation..."));
}

}  // namespace
}  // namespace tv::test
