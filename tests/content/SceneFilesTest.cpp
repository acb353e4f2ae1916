// Every scene file of the game loads with the game's component classes, and every path a
// builder wires in code is there with the component it expects.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <set>

#include "content/GameComponentTypes.h"
#include "content/TestTrackParts.h"
#include "game/city/CityProps.h"
#include "game/city/Gameplay_Handler.h"
#include "game/data/ShowCash.h"
#include "game/flow/LoadingManager.h"
#include "game/garage/ApplyBodyPaint.h"
#include "game/garage/ApplyBodyVisuals.h"
#include "game/garage/ApplyRimPaint.h"
#include "game/garage/ApplySkoopers.h"
#include "game/garage/ApplySpoiler.h"
#include "game/garage/ApplyTire.h"
#include "game/garage/ApplyTireWidth.h"
#include "game/garage/ApplyWheels.h"
#include "game/garage/Data_Handler.h"
#include "game/garage/Garage_Customization.h"
#include "game/garage/Upgrades_Manager.h"
#include "game/garage/VehicleComplete_info.h"
#include "game/garage/VehicleSelection.h"
#include "game/city/Canvas3D_Trigger.h"
#include "game/garage/CanvasGarage_3D.h"
#include "game/garage/DoorsHandler.h"
#include "game/garage/UltimateGarageCam.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/CameraPath.h"
#include "game/parking/ParkingEventsManager.h"
#include "game/parking/ParkingSensors.h"
#include "game/parking/Parking_Missions_Manager.h"
#include "game/rewards/FC_CustomRewardMethods.h"
#include "game/rewards/FC_DailyRewardButton.h"
#include "game/rewards/FC_DailyRewards.h"
#include "game/shell/Anim_Blackout.h"
#include "game/shell/DisbaleEnableImg.h"
#include "game/shell/Manu_Handler.h"
#include "game/shell/Music_Handler.h"
#include "game/shell/PanelToggle.h"
#include "game/shell/RateUsScreen.h"
#include "game/shell/Settings_Handler.h"
#include "game/shell/Splash.h"
#include "game/shell/Startpanel.h"
#include "game/stunts/CheckPoint_Stunts.h"
#include "game/stunts/ParkourMission.h"
#include "game/stunts/StuntsEventsManager.h"
#include "game/stunts/StuntsMissionManager.h"
#include "game/stunts/TrackPiece.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneFile.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/GameFiles.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

namespace fs = std::filesystem;

// Compares the game's data files with what code expects to find in them. The table pairs object
// paths in a scene or template file with a predicate on the object found there. The first test
// builds the JSON files under ui and scenes, each in a new engine, and runs the matching rows. The
// second loads the stunt courses, which have no rows, and the third creates the registered
// component classes by name. Predicates come from small factories such as Has and Zone or are
// lambdas in the row, and they take a reference, so a path must be found before its predicate
// runs.
struct Wired {
  const char* file;  // under assets/
  std::vector<std::pair<const char*, std::function<bool(GameObject&)>>> paths;
};

// Builds a predicate that is true when the object itself carries a component of each listed type.
// The fold joins the lookups with &&, so Has<Camera, UltimateGarageCam>() fails if either one is
// missing. It looks only at the object at the path, not at its children, and says nothing about
// how the components' fields are set.
template <class... T>
std::function<bool(GameObject&)> Has() {
  return [](GameObject& o) { return ((o.GetComponent<T>() != nullptr) && ...); };
}

// A focus point of the garage camera: in a frame turned as the cars' frame is, so each point
// faces the part it is named for.
std::function<bool(GameObject&)> TurnedWithTheCars() {
  return [](GameObject& o) {
    // The point's parent is the frame, and the car holder is looked up from the frame's own
    // parent. A missing link on the way leaves cars null, and the check then fails instead of
    // reading through a null pointer.
    Transform* frame = o.transform()->parent();
    Transform* cars = frame && frame->parent() ? frame->parent()->Find("GarageVehicles") : nullptr;
    // The dot product of two unit quaternions is the cosine of half the angle between them, so
    // 0.99999 allows a difference of about half a degree. The absolute value is needed because q
    // and -q are the same rotation. The local rotations can be compared because both transforms
    // are looked up under the same parent.
    return cars && frame->gameObject()->name() == "ShowroomPoints" &&
           std::abs(glm::dot(frame->localRotation, cars->localRotation)) > 0.99999f;
  };
}

// A stage shape: its mesh and material made from the file's fields.
std::function<bool(GameObject&)> HasShape() {
  return [](GameObject& o) {
    auto* r = o.GetComponent<MeshRenderer>();
    // A renderer with its fields read but nothing built from them must not pass, so this asks for
    // a mesh that has indices and a material that carries the renderer's own color. The colors are
    // compared exactly, and each pointer is tested before it is read.
    return r && r->mesh && !r->mesh->indices.empty() && r->sharedMaterial() && r->sharedMaterial()->color == r->color;
  };
}

// A part zone: a trigger box that answers to its one part.
std::function<bool(GameObject&)> Zone(bool Canvas3D_Trigger::*part) {
  // part is a pointer to one of the four bool members of Canvas3D_Trigger, so one factory serves
  // the four zones. Zone(&Canvas3D_Trigger::hood) reads t->hood through it.
  return [part](GameObject& o) {
    auto* box = o.GetComponent<BoxCollider>();
    auto* t = o.GetComponent<Canvas3D_Trigger>();
    if (!box || !box->isTrigger || !t) return false;
    // Counting the flags catches a zone that answers to more than its own part. With hood and
    // trunk both set, the sum is 2 and the zone fails, although the flag asked for is true.
    int flags = int(t->leftdoor) + int(t->rightdoor) + int(t->hood) + int(t->trunk);
    return t->*part && flags == 1;
  };
}

// An idle flight: hidden until the garage plays it, through its waypoints, facing the car.
std::function<bool(GameObject&)> Flight() {
  return [](GameObject& o) {
    auto* f = o.GetComponent<CameraPath>();
    // activeSelf reads the object's own switch, so a flight that is merely under a hidden parent
    // does not count as hidden. The name compared here is that of the showroom point "vehicle",
    // which has a row of its own in the table, so renaming that point means changing both places.
    return f && !o.activeSelf() && f->waypoints.size() >= 3 && f->lookAt && f->lookAt->gameObject()->name() == "vehicle";
  };
}

// A clip read from its file under assets/: the path the file names, and sound in it.
bool Plays(const std::shared_ptr<AudioClip>& clip, const char* path) {
  // The path must match the table's text exactly, and frames() above zero rules out a clip that
  // has the right name but holds no sound.
  return clip && clip->assetPath == path && clip->frames() > 0;
}
// A null source gives false, so the result of GetComponent or an unset reference can be passed
// straight in. Several rows below rely on this: once Plays has returned true in an && chain, the
// source can be read without another null test.
bool Plays(const AudioSource* source, const char* path) { return source && Plays(source->clip, path); }
bool Plays(const Ref<AudioSource>& source, const char* path) { return Plays(source.get(), path); }

// The table is built on the first call and then shared, since it is a function static returned by
// reference. Nothing ties it to the builders except these strings: when a builder starts to
// require a new path, add it here, or the first test will not notice its absence. A path may
// appear more than once in a row, as "Garage" does, and each entry runs its own check.
const std::vector<Wired>& Table() {
  static const std::vector<Wired> table = {
      {"ui/boot_splash.json", {{"Canvas/Splash", Has<Splash>()}}},
      {"ui/loading_panel.json", {{"LoadingManager", Has<LoadingManager>()}}},
      {"ui/main_menu.json",
       {{"MainTopBar_Panel", Has<PanelToggle>()},
        {"MainTopBar_Panel/CashBox/TotalCash", Has<Text>()},
        {"MainTopBar_Panel/DiamondBox/TotalDiamond", Has<Text>()},
        {"MainTopBar_Panel/CarsBox/NumberofUnlockedCars", Has<Text>()},
        {"MainTopBar_Panel/avatrimg", Has<Image>()},
        {"Scroller_Garage_Panel/Card", Has<Image>()},
        {"Scroller_Garage_Panel/CarsBadge/anim", Has<Text>()},
        {"Scroller_Garage_Panel/ShowRateUs", Has<Button>()}}},
      {"scenes/main_menu_scene.json",
       {{"Manu_Handler", [](GameObject& o) {
          auto* m = o.GetComponent<Manu_Handler>();
          auto* music = o.GetComponent<Music_Handler>();
          // The size is tested before the list is indexed. The first and last clips are compared
          // by path, so swapping these two in the file fails the test. For the middle one, only
          // its place in the count of three is checked.
          return m && m->RendererCam && m->GarageCam && m->CarUnlockedCam && music && music->Music &&
                 music->Music_Clips.size() == 3 && Plays(music->Music_Clips[0], "sounds/menu_theme_a.wav") &&
                 Plays(music->Music_Clips[2], "sounds/menu_theme_c.wav");
        }},
        {"RendererCam", Has<Camera>()},
        {"GarageCam", Has<Camera, UltimateGarageCam>()},
        {"GarageCam/GarageCamProbe", [](GameObject& o) {
           // It rides on the camera: a body that neither falls nor is pushed.
           auto* body = o.GetComponent<Rigidbody>();
           return o.tag() == "GarageCam" && o.GetComponent<SphereCollider>() && body && body->isKinematic && !body->useGravity;
         }},
        {"CarUnlockedCam", [](GameObject& o) {
           // It is never moved: it must face the car on show from where the file puts it.
           glm::vec3 at = o.transform()->position();
           // Forward is +z, turned by the object's world rotation, and the target is the point 0.7
           // above the origin. A camera at (0, 0.7, -5) with no rotation looks along (0, 0, 1),
           // which is also the direction to the target, so the dot product is 1. The limit of
           // 0.9999 leaves a little under one degree of error.
           glm::vec3 facing = o.transform()->rotation() * glm::vec3(0, 0, 1);
           return glm::dot(facing, glm::normalize(glm::vec3(0, 0.7f, 0) - at)) > 0.9999f;
         }},
        {"Canvas", Has<Canvas>()}}},
      // The showroom: what GarageScreens.cpp and GarageShowroom.cpp require, and the stage's
      // shapes made from their fields.
      {"scenes/garage_showroom.json",
       {{"ShowroomStage/Floor", HasShape()},
        {"ShowroomStage/Turntable", HasShape()},
        {"ShowroomStage/TurntableRim", HasShape()},
        {"ShowroomStage/LightPanel_0", HasShape()},
        {"ShowroomStage/LightPanel_3", HasShape()},
        {"ShowroomPoints/vehicle", TurnedWithTheCars()},
        {"ShowroomPoints/rims", TurnedWithTheCars()},
        {"ShowroomPoints/spoiler", TurnedWithTheCars()},
        {"ShowroomPoints/skooper", TurnedWithTheCars()},
        {"ShowroomPoints/smoke", TurnedWithTheCars()},
        {"ShowroomPoints/DefaultPosition", TurnedWithTheCars()},
        {"GarageVehicles", [](GameObject& o) { return o.transform()->children().size() == 1; }},  // the cars go here
        {"GarageVehicles/PartZones/LeftDoorZone", Zone(&Canvas3D_Trigger::leftdoor)},
        {"GarageVehicles/PartZones/RightDoorZone", Zone(&Canvas3D_Trigger::rightdoor)},
        {"GarageVehicles/PartZones/HoodZone", Zone(&Canvas3D_Trigger::hood)},
        {"GarageVehicles/PartZones/TrunkZone", Zone(&Canvas3D_Trigger::trunk)},
        {"CameraFlights/CamFlight_0", Flight()},
        {"CameraFlights/CamFlight_1", Flight()},
        {"CameraFlights/CamFlight_2", Flight()}}},
      {"ui/menu_fades.json", {{"BlackoutAnim", Has<Anim_Blackout>()}, {"GarageTopBarToDisbale", Has<Anim_Blackout>()}}},
      {"ui/start_panel.json",
       {{"Startpanel", [](GameObject& o) {
          auto* p = o.GetComponent<Startpanel>();
          // These are references the file sets by naming other objects. Finding the component is
          // not enough, because a name that no longer resolves would leave the field null.
          return p && p->mainpanel && p->timerText;
        }},
        {"Startpanel/mainpanel/Freemode", Has<Button>()},
        {"Startpanel/mainpanel/ParkingMode", Has<Button>()},
        {"Startpanel/mainpanel/StuntMode", Has<Button>()}}},
      {"ui/level_selection.json",
       {{"EventsSelectionCanvas", Has<Image>()},
        {"EventsSelectionCanvas/StuntsEvents_Btn", Has<Button>()},
        {"EventsSelectionCanvas/ParkingEvents_Btn", Has<Button>()},
        {"EventsSelectionCanvas/FreeRoam_Btn", Has<Button>()},
        {"EventsSelectionCanvas/PoliceChase_Btn", Has<Button>()},
        {"EventsSelectionCanvas/PoliceChase_Btn/PoliceChase_Lockicon", Has<Image>()},
        {"EventsSelectionCanvas/PoliceChaseWarningPanel", Has<PanelToggle>()},
        {"EventsSelectionCanvas/Header/EventSelectionBack_Btn", Has<Button>()}}},
      {"ui/level_lists.json",
       {{"StuntsEventsPanel", [](GameObject& o) {
          auto* m = o.GetComponent<StuntsEventsManager>();
          return m && m->Stars_Filled.size() == 4;  // a picture per star count, 0 to 3
        }},
        {"StuntsEventsPanel/Header/StuntsEventsBack_Btn", Has<Button>()},
        {"ParkingEventsPanel", Has<ParkingEventsManager>()},
        {"ParkingEventsPanel/Header/ParkingEventsBack_Btn", Has<Button>()}}},
      {"ui/settings.json",
       {{"Settings_Panel", [](GameObject& o) {
          auto* s = o.GetComponent<Settings_Handler>();
          // The field names are used as they are spelled in the class, including MusicVol_Sider
          // and SfxVol_Sider, and the slider paths in the rows below use the same spelling.
          // Correcting one of these names means changing the class, the file and this table
          // together.
          return s && s->GeneralVol_Slider && s->MusicVol_Sider && s->DrivingVol_Slider && s->SfxVol_Sider &&
                 s->GraphicsQuality_Text && s->Shadows_Text && s->Antialiacing_Text && s->arrows_img &&
                 s->steering_img && s->tilt_img && s->arrows_imgAnim && s->steering_imgAnim && s->tilt_imgAnim &&
                 s->LeftHanded_Text && s->TiltNeutralZone_Text && s->TiltNeutralZone_Slider;
        }},
        {"Settings_Panel/ControlsCard/LeftHandedBtn", Has<Button>()},
        {"Settings_Panel/ControlsCard/CalibrateTiltBtn", Has<Button>()},
        {"Settings_Panel/SoundCard/GeneralVol_Slider_Row/GeneralVol_Slider", Has<Slider>()},
        {"Settings_Panel/SoundCard/MusicVol_Sider_Row/MusicVol_Sider", Has<Slider>()},
        {"Settings_Panel/SoundCard/DrivingVol_Slider_Row/DrivingVol_Slider", Has<Slider>()},
        {"Settings_Panel/SoundCard/SfxVol_Sider_Row/SfxVol_Sider", Has<Slider>()},
        {"Settings_Panel/Settings_TopBar_ToEnable", Has<TweenAnimation>()},
        {"Settings_Panel/Settings_TopBar_ToDisable", [](GameObject& o) {
          auto* d = o.GetComponent<DisbaleEnableImg>();
          return d && Plays(d->reverseAnim_Clip_0, "sounds/panel_close.wav");
        }},
        {"Settings_Panel/Header/Settings_Back", Has<Button>()}}},
      {"ui/exit_prompt.json",
       {{"Exit_Panel/ExitPanel_TopBar_ToEnable", Has<TweenAnimation>()},
        {"Exit_Panel/ExitPanel_TopBar_ToDisbale", [](GameObject& o) {
          auto* d = o.GetComponent<DisbaleEnableImg>();
          return d && Plays(d->reverseAnim_Clip_0, "sounds/panel_close.wav");
        }},
        {"Exit_Panel/Exit_Yes", Has<Button>()},
        {"Exit_Panel/Exit_No", Has<Button>()}}},
      {"ui/profile.json",
       {{"PrivacyPanel/ViewPrivacy", Has<Button>()},
        {"PrivacyPanel/AcceptPrivacy", Has<Button>()},
        {"avatarPanel/saveBtnAvatr", Has<Button>()},
        {"infoPanel/InfoCard/nameInput", Has<InputField>()},
        {"infoPanel/InfoCard/ageInput", Has<InputField>()},
        {"infoPanel/InfoCard/InfoSave", Has<Button>()}}},
      {"ui/profile.json#AvatarBtn",
       {{"AvatarBtn", Has<Button>()}, {"AvatarBtn/avatrSelectImg", Has<Image>()}}},
      {"ui/daily_rewards.json",
       {{"DailyRewardPanel", [](GameObject& o) {
          auto* c = o.GetComponent<FC_DailyRewards>();
          // This path has a second entry further down for FC_CustomRewardMethods. This one checks
          // that the references are set, and the other that the methods component sits on the same
          // object as the panel's.
          return c && c->rewardsCanvas && c->rewardMethods && c->claimButton && c->remainingTimeObject && c->Timer;
        }},
        {"DailyRewardPanel", Has<FC_CustomRewardMethods>()}}},
      {"ui/daily_rewards.json#DayBtn",
       {{"DayBtn", [](GameObject& o) {
          auto* d = o.GetComponent<FC_DailyRewardButton>();
          // The row names a template, so this runs on a copy made from it. It shows that the
          // references to the text and icon parts are still set once the template has been
          // instantiated.
          return d && d->dayText && d->rewardIcon && d->rewardText && o.GetComponent<Button>();
        }}}},
      {"ui/rate_us.json",
       {{"RateUsScreen/RateNow", Has<Button>()},
        {"RateUsScreen/RateLater", Has<Button>()},
        {"RateUs", [](GameObject& o) {
          auto* r = o.GetComponent<RateUsScreen>();
          return r && r->rateUsPanel && r->okayButton && r->starsImages.size() == 5;
        }}}},
      // The driving scenes' sounds are data: each source and clip list names its file.
      {"scenes/city.json",
       {{"GameplayHandler", [](GameObject& o) {
          auto* h = o.GetComponent<Gameplay_Handler>();
          // StreetFx is the exception in this chain: the source must be there, but a clip set on
          // it in the file fails the check. The success music has to keep both its loop and its
          // ignoreListenerPause settings. The two voice lists are tested for size before they are
          // indexed, and one entry of each is compared by path.
          return h && h->StreetFx && !h->StreetFx->clip && Plays(h->FlashAudio, "sounds/city_flash.wav") &&
                 Plays(h->SpeedCamSuccess_Sfx, "sounds/city_speedcam_success.wav") &&
                 Plays(h->SpeedCamSuccess_Music, "sounds/city_speedcam_success_music.wav") &&
                 h->SpeedCamSuccess_Music->ignoreListenerPause && h->SpeedCamSuccess_Music->loop &&
                 Plays(h->GameplayMusic, "sounds/city_music.wav") && h->GameplayMusic->playOnAwake &&
                 h->MenFx.size() == 2 && Plays(h->MenFx[1], "sounds/city_man_2.wav") &&
                 h->WomenFx.size() == 2 && Plays(h->WomenFx[0], "sounds/city_woman_1.wav");
        }},
        {"Props/Hydrant_0", [](GameObject& o) {
          auto* hit = o.GetComponent<CollisionSoundPlay>();
          // The component must refer to the source on its own object, not to one elsewhere in the
          // scene. If the reference and the source were both missing, the comparison would hold
          // for two nulls, and it is Plays that then makes the check fail.
          return hit && hit->sound.get() == o.GetComponent<AudioSource>() && Plays(hit->sound, "sounds/city_knock.wav");
        }},
        {"Props/CarParkGate/GateZone", [](GameObject& o) {
          auto* gate = o.GetComponent<GateOpener_Audio>();
          // The same ownership test as for the hydrant, with one setting more: spatialBlend must
          // be exactly 1, so a file that leaves it at a lower value is reported here.
          return gate && gate->aud.get() == o.GetComponent<AudioSource>() && Plays(gate->aud, "sounds/city_barrier.wav") &&
                 gate->aud->spatialBlend == 1;
        }}}},
      {"scenes/gameplay_stunts.json",
       {{"StuntsMissionManager", [](GameObject& o) {
          auto* m = o.GetComponent<StuntsMissionManager>();
          // The order of the terms matters. Plays comes first and is false for a missing source,
          // so loop and output are read only when GameplayMusic is set. A new setting to check for
          // a source belongs after its Plays term.
          return m && Plays(m->EngineStart, "sounds/stunt_engine_start.wav") && Plays(m->GameplayMusic, "sounds/stunt_music.wav") &&
                 m->GameplayMusic->loop && m->GameplayMusic->output == AudioGroup::Music &&
                 Plays(m->FinishPoint_Horn, "sounds/stunt_finish_horn.wav") &&
                 Plays(m->FinishPoint_Music, "sounds/stunt_finish_music.wav") && Plays(m->FailedAudio, "sounds/stunt_failed.wav");
        }}}},
      {"ui/parking.json",
       {{"ParkingSensors", [](GameObject& o) {
          auto* p = o.GetComponent<ParkingSensors>();
          return p && Plays(p->beep, "sounds/parking_sensor_beep.wav");
        }},
        {"Parking_Missions_Manager", [](GameObject& o) {
          auto* m = o.GetComponent<Parking_Missions_Manager>();
          // Unlike the stunt scene's row, this one requires the music to have playOnAwake set, and
          // it asks for loop on the ParkingTune source instead of on the music. Keep the two rows
          // apart when copying settings between the scenes.
          return m && Plays(m->GameplayMusic, "sounds/parking_music.wav") && m->GameplayMusic->playOnAwake &&
                 m->GameplayMusic->output == AudioGroup::Music && Plays(m->ParkingTune, "sounds/parking_bay_tune.wav") &&
                 m->ParkingTune->loop && Plays(m->FinishPoint_Music, "sounds/parking_finish.wav");
        }}}},
      {"scenes/test_track.json",
       {{"Ground", Has<TrackPiece>()},
        {"IcePatch", Has<TrackPiece>()},
        {"Cone_7", Has<content::TrackCone>()},
        {"TimingGate", Has<content::TimingGate>()}}},
      // A template is wired as "file#name"; its paths start at the copy's root.
      {"ui/level_list.json#StuntLevelBtn",
       {{"StuntLevelBtn", Has<Button>()},
        {"StuntLevelBtn/Name", Has<Text>()},
        {"StuntLevelBtn/Number", Has<Text>()},
        {"StuntLevelBtn/Lock", Has<Image>()},
        {"StuntLevelBtn/Star", Has<Image>()},
        {"StuntLevelBtn/BestTime", Has<Text>()},
        {"StuntLevelBtn/rewardedLevelBtn", Has<Button>()}}},
      // The garage: what the menu (MainMenuScene.cpp), the garage builder (GarageScreens.cpp)
      // and the showroom (GarageShowroom.cpp) require of it.
      {"ui/garage.json",
       {{"Garage", Has<VehicleSelection, Garage_Customization, Data_Handler, Upgrades_Manager, VehicleComplete_info>()},
        {"Garage", [](GameObject& o) {
          auto* g = o.GetComponent<Garage_Customization>();
          // These are clips held by the component, apart from the audio sources checked in the
          // next rows. The click sound is therefore named twice in the garage file, here and on
          // BtnClick_ASouce, and replacing it means changing both.
          return g && Plays(g->BtnClick_Clip, "sounds/click.wav") && Plays(g->BtnClickBack_Clip, "sounds/click_back.wav");
        }},
        {"Garage/BtnClick_ASouce", [](GameObject& o) { return Plays(o.GetComponent<AudioSource>(), "sounds/click.wav"); }},
        {"Garage/SaveDataAudio", [](GameObject& o) { return Plays(o.GetComponent<AudioSource>(), "sounds/save.wav"); }},
        {"Garage/NotEnoughCashAudio",
         [](GameObject& o) { return Plays(o.GetComponent<AudioSource>(), "sounds/not_enough_cash.wav"); }},
        {"Garage/UpgradeSuccessAudio", [](GameObject& o) { return Plays(o.GetComponent<AudioSource>(), "sounds/upgrade.wav"); }},
        {"GarageScreens", Has<RectTransform>()},
        {"GarageScreens/MainGarageAnim", Has<RectTransform>()},
        {"GarageScreens/GarageMainPanel/ToBeDisableDuringUpgrades", Has<RectTransform>()},
        {"GarageScreens/GarageMainPanel", Has<RectTransform>()},
        {"GarageScreens/GarageHeader/GarageBalances", Has<ShowCash>()},
        {"GarageScreens/GarageMainPanel/ToBeDisableDuringUpgrades/CarSheet/rewardedCarBtn", Has<Button>()},
        {"GarageScreens/GarageMainPanel/ToBeDisableDuringUpgrades/CarSheet/rewardedCarBtn/adsToWatchText", Has<Text>()},
        {"GarageScreens/GarageMainPanel/ToBeDisableDuringUpgrades/CarScroller/Items", Has<ScrollList>()},
        {"GarageScreens/CustomizationPanel", Has<Image>()},
        {"GarageScreens/CustomizationPanel/Spoiler_Btn/SpoilerBtn_icon", Has<Image>()},
        {"GarageScreens/CustomizationPanel/Spoiler_Btn/SpoilerBtn_Text", Has<Text>()},
        {"GarageScreens/CustomizationPanel/Skooper_Btn/SkooperBtn_icon", Has<Image>()},
        {"GarageScreens/CustomizationPanel/Skooper_Btn/SkooperBtn_Text", Has<Text>()},
        {"GarageScreens/Paint_CustomizePanel/PaintGrid/Items", Has<ScrollList>()},
        {"GarageScreens/Vinyl_CustomizePanel/VinylGrid/Items", Has<ScrollList>()},
        {"GarageScreens/Rims_CustomizePanel/ChangeRims_Bottom/Items", Has<ScrollList>()},
        {"GarageScreens/Rims_CustomizePanel/ChangeRimsColor_Bottom/Items", Has<ScrollList>()},
        {"GarageScreens/Tire_CustomizePanel/TireGrid/Items", Has<ScrollList>()},
        {"GarageScreens/Tire_CustomizePanel/TireWidthSlider", Has<Slider, ApplyTireWidth>()},
        {"GarageScreens/Spoiler_CustomizePanel/SpoilerGrid/Items", Has<ScrollList>()},
        {"GarageScreens/Skooper_CustomizePanel/SkooperGrid/Items", Has<ScrollList>()},
        {"GarageScreens/Smoke_CustomizePanel", Has<Image>()},
        {"GarageScreens/Paint_CustomizePanel/SaveColorData_Btn", Has<Button>()},
        {"GarageScreens/Vinyl_CustomizePanel/SaveVinylsData_Btn", Has<Button>()},
        {"GarageScreens/Tire_CustomizePanel/SaveTiresData_Btn", Has<Button>()},
        {"GarageScreens/Rims_CustomizePanel/SaveRimsData_Btn", Has<Button>()},
        {"GarageScreens/Spoiler_CustomizePanel/SaveSpoilersData_Btn", Has<Button>()},
        {"GarageScreens/Spoiler_CustomizePanel/RemoveSpoilersData_Btn", Has<Button>()},
        {"GarageScreens/Skooper_CustomizePanel/SaveSkoopersData_Btn", Has<Button>()},
        {"GarageScreens/Skooper_CustomizePanel/RemoveSkoopersData_Btn", Has<Button>()},
        {"GarageScreens/Paint_CustomizePanel/rewardedPaintBtn", Has<Button>()},
        {"GarageScreens/Vinyl_CustomizePanel/rewardedVinylBtn", Has<Button>()},
        {"GarageScreens/Rims_CustomizePanel/rewardedWheelsBtn", Has<Button>()},
        {"GarageScreens/Tire_CustomizePanel/rewardedTyresBtn", Has<Button>()},
        {"GarageScreens/MoreInfoScreen", Has<Image>()},
        {"GarageScreens/UpGradesPanel", Has<RectTransform>()},
        {"VehicleInspectPanel", Has<RectTransform>()},
        {"VehicleUnlockedPanel", Has<RectTransform>()},
        // The entries that call the menu's handler.
        {"GarageScreens/GarageMainPanel/ToBeDisableDuringUpgrades/Garage_Back_Btn", Has<Button>()},
        {"GarageScreens/GarageMainPanel/ToBeDisableDuringUpgrades/ActionsPanel/GoToEventSelection", Has<Button>()},
        {"GarageScreens/GarageMainPanel/ToBeDisableDuringUpgrades/ActionsPanel/InspectVehicle_Btn", Has<Button>()},
        {"GarageScreens/GarageMainPanel/ToBeDisableDuringUpgrades/ActionsPanel/VehicleMoreInfo_Btn", Has<Button>()},
        {"GarageScreens/GarageMainPanel/ToBeDisableDuringUpgrades/ActionsPanel/TuneButton/Customization_Btn", Has<Button>()},
        {"GarageScreens/GarageMainPanel/ToBeDisableDuringUpgrades/ActionsPanel/TuneButton/UpGrades_Btn", Has<Button>()},
        {"GarageScreens/CustomizationPanel/PaintCustomization_Btn", Has<Button>()},
        {"GarageScreens/CustomizationPanel/VinylsCustomization_Btn", Has<Button>()},
        {"GarageScreens/CustomizationPanel/TiresCustomization_Btn", Has<Button>()},
        {"GarageScreens/CustomizationPanel/RimsCustomization_Btn", Has<Button>()},
        {"GarageScreens/CustomizationPanel/Spoiler_Btn", Has<Button>()},
        {"GarageScreens/CustomizationPanel/Skooper_Btn", Has<Button>()},
        {"GarageScreens/CustomizationPanel/SmokeCustomization_Btn", Has<Button>()},
        {"GarageScreens/CustomizationPanel/CustomizationBack_Btn", Has<Button>()},
        {"GarageScreens/Paint_CustomizePanel/PaintCustomizationBack_Btn", Has<Button>()},
        {"GarageScreens/Tire_CustomizePanel/TiresCustomizationBack_Btn", Has<Button>()},
        {"GarageScreens/Vinyl_CustomizePanel/VinylsCustomizationBack_Btn", Has<Button>()},
        {"GarageScreens/Rims_CustomizePanel/RimsCustomizationBack_Btn", Has<Button>()},
        {"GarageScreens/Spoiler_CustomizePanel/SpoilerCustomizationBack_Btn", Has<Button>()},
        {"GarageScreens/Skooper_CustomizePanel/SkooperCustomizationBack_Btn", Has<Button>()},
        {"GarageScreens/Smoke_CustomizePanel/SmokeCustomizationBack_Btn", Has<Button>()},
        {"GarageScreens/Rims_CustomizePanel/ChangeRimColor_Btn", Has<Button>()},
        {"GarageScreens/Rims_CustomizePanel/ChangeRim_Btn", Has<Button>()},
        {"VehicleInspectPanel/SafeArea/InspectVehicleBack_Btn", Has<Button>()},
        {"Garage", Has<DoorsHandler>()},
        {"VehicleInspectPanel/PartMarkers/leftDoorButton", Has<CanvasGarage_3D, Button, Image>()},
        {"VehicleInspectPanel/PartMarkers/rightDoorButton", Has<CanvasGarage_3D, Button, Image>()},
        {"VehicleInspectPanel/PartMarkers/hoodButton", Has<CanvasGarage_3D, Button, Image>()},
        {"VehicleInspectPanel/PartMarkers/trunkButton", Has<CanvasGarage_3D, Button, Image>()},
        {"GarageScreens/MoreInfoScreen/InfoCard/VehicleMoreInfoBack_Btn", Has<Button>()},
        {"GarageScreens/UpGradesPanel/UpgradeTabs/UpGradesBack_Btn", Has<Button>()}}},
      {"ui/garage.json#CarBtn", {{"CarBtn", Has<Button>()}, {"CarBtn/Thumb", Has<Image>()}, {"CarBtn/Caption", Has<Text>()},
                                 {"CarBtn/Tick", Has<Image>()}}},
      {"ui/garage.json#PaintBtn", {{"PaintBtn", Has<Button, Image, ApplyBodyPaint>()}, {"PaintBtn/Tick", Has<Image>()}}},
      {"ui/garage.json#RimColorBtn", {{"RimColorBtn", Has<Button, Image, ApplyRimPaint>()}, {"RimColorBtn/Tick", Has<Image>()}}},
      {"ui/garage.json#VinylBtn", {{"VinylBtn", Has<Button, ApplyBodyVisuals>()}, {"VinylBtn/Tick", Has<Image>()},
                                   {"VinylBtn/Caption", Has<Text>()}}},
      {"ui/garage.json#RimBtn", {{"RimBtn", Has<Button, ApplyWheels>()}, {"RimBtn/Tick", Has<Image>()}, {"RimBtn/Caption", Has<Text>()}}},
      {"ui/garage.json#TireBtn", {{"TireBtn", Has<Button, ApplyTire>()}, {"TireBtn/Tick", Has<Image>()}, {"TireBtn/Caption", Has<Text>()}}},
      {"ui/garage.json#SpoilerBtn", {{"SpoilerBtn", Has<Button, ApplySpoiler>()}, {"SpoilerBtn/Tick", Has<Image>()},
                                     {"SpoilerBtn/Caption", Has<Text>()}}},
      {"ui/garage.json#SkooperBtn", {{"SkooperBtn", Has<Button, ApplySkoopers>()}, {"SkooperBtn/Tick", Has<Image>()},
                                     {"SkooperBtn/Caption", Has<Text>()}}},
      {"ui/level_list.json#ParkingLevelBtn",
       {{"ParkingLevelBtn", Has<Button>()},
        {"ParkingLevelBtn/Name", Has<Text>()},
        {"ParkingLevelBtn/Number", Has<Text>()},
        {"ParkingLevelBtn/Lock", Has<Image>()},
        {"ParkingLevelBtn/Star", Has<Image>()},
        {"ParkingLevelBtn/rewardedLevelBtn", Has<Button>()}}},
  };
  return table;
}

// Works in two directions. First each file named in the table must exist on disk, then each file
// on disk must load, whether the table names it or not. A new scene file is therefore covered as
// soon as it is added, and a table row only adds the checks of its paths.
TEST(SceneFilesTest, EveryFileLoadsAndHasWhatItsBuilderWires) {
  GameFiles game;
  const SceneLoadOptions& options = game.options;

  // Directory iteration has no fixed order. The set sorts the names, so files are loaded in the
  // same order on each run, and it gives the lookup by name used below.
  std::set<std::string> files;
  for (const char* dir : {"ui", "scenes"}) {
    fs::path root = fs::path(TV_ASSETS_DIR) / dir;
    // A missing folder is skipped without a message here. Rows that name files in it then fail in
    // the loop over the table.
    if (!fs::exists(root)) continue;
    // Names are kept relative to the assets folder, so they have the form the table and the loader
    // use: assets/ui/garage.json becomes "ui/garage.json".
    for (auto& e : fs::recursive_directory_iterator(root))
      if (e.path().extension() == ".json") files.insert(fs::relative(e.path(), TV_ASSETS_DIR).string());
  }
  for (const Wired& w : Table()) {
    std::string file = w.file;
    // Cuts off the template part, so "ui/garage.json#CarBtn" is looked up as "ui/garage.json".
    // Without a '#', find returns npos and substr keeps the whole name.
    EXPECT_TRUE(files.count(file.substr(0, file.find('#')))) << w.file << " is wired by a builder but missing";
  }

  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    // A new engine for each file keeps the objects and log messages of one file away from the
    // next. The count of audio messages further down depends on it.
    TestEngine t;
    GameObject* parent = t.world.CreateObject("Canvas");  // screens load under a canvas
    SceneLoad s = LoadSceneFile(t.world, file, parent->transform(), options);
    // A file that does not load ends the whole test, because nothing after this line would have a
    // scene to work on. The trace set above names the file in the failure.
    ASSERT_TRUE(s) << s.error;
    if (s.scene.roots.empty()) {
      // A file of templates only: every template must build on its own.
      std::ifstream in(fs::path(TV_ASSETS_DIR) / file);
      // The last argument turns off exceptions, so bad JSON gives a discarded value instead of a
      // throw. contains is false for such a value, and the assertion below reports it. contains
      // also has to come before doc["templates"], since the index operator on a non-const object
      // would add the missing key.
      nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
      ASSERT_TRUE(doc.contains("templates") && doc["templates"].is_object() && !doc["templates"].empty())
          << "neither objects nor templates";
      for (auto& [name, body] : doc["templates"].items()) {
        // Each template is built from its "file#name" form, the same form the table uses. EXPECT
        // lets the loop go on after a failure, so one run lists the broken templates of the file
        // together.
        SceneLoad one = InstantiateTemplate(t.world, file + "#" + name, parent->transform(), options);
        EXPECT_TRUE(one) << name << ": " << one.error;
      }
    }
    // The load itself succeeds even when a clip is unusable, or this check would add nothing to
    // the assertion above. The problem shows only as a log message, so the messages are counted.
    EXPECT_EQ(t.engine.log().Count("Audio:"), 0u) << "every clip the file names is a usable WAV";
    for (const Wired& w : Table()) {
      std::string wired = w.file;
      // built points either at the loaded scene or at this copy. The copy is declared outside the
      // if block below, so it is still alive when the paths are checked through the pointer.
      SceneInstance copy;
      const SceneInstance* built = &s.scene;
      // Several rows can belong to one file, such as ui/garage.json and its templates, so the loop
      // goes through the whole table. The part before '#' is compared in full, which keeps
      // ui/level_list.json apart from ui/level_lists.json.
      if (wired.substr(0, wired.find('#')) != file) continue;
      if (wired.find('#') != std::string::npos) {
        // Loading the file does not give the paths of a template something to start from, so each
        // template row gets a copy of its own. one goes out of scope with this block, hence the
        // move into copy.
        SceneLoad one = InstantiateTemplate(t.world, wired, parent->transform(), options);
        ASSERT_TRUE(one) << wired << ": " << one.error;
        copy = std::move(one.scene);
        built = &copy;
      }
      for (auto& [path, check] : w.paths) {
        // The search goes through the instance and not through the world, which by now may also
        // hold copies of templates from the same file.
        GameObject* o = built->Find(path);
        // A missing object must stop the test, because the predicate below takes a reference. A
        // predicate that fails only records the path, and the remaining ones are still checked.
        ASSERT_NE(o, nullptr) << path;
        EXPECT_TRUE(check(*o)) << path << " lacks the component its builder requires";
      }
    }
  }
}

// The stunt courses are loaded one by one by the scene's builder: every checkpoint rings its
// chime from the source on its own object.
TEST(SceneFilesTest, EveryStuntCheckpointHasItsChime) {
  GameFiles game;
  int courses = 0;
  for (auto& e : fs::directory_iterator(fs::path(TV_ASSETS_DIR) / "levels" / "stunts")) {
    if (e.path().extension() != ".json") continue;
    // Built by hand from the file name, as in "levels/stunts/course_07.json", because the loader
    // takes paths relative to the assets folder.
    std::string file = "levels/stunts/" + e.path().filename().string();
    SCOPED_TRACE(file);
    TestEngine t;
    // There is no parent here, unlike the screens in the first test, which load under a canvas
    // object.
    SceneLoad s = LoadSceneFile(t.world, file, nullptr, game.options);
    ASSERT_TRUE(s) << s.error;
    auto* mission = s.scene.root()->GetComponent<ParkourMission>();
    ASSERT_NE(mission, nullptr);
    // With an empty list the loop below would check nothing and the course would pass, so at least
    // one checkpoint is required. Each reference is then tested before its object is read.
    ASSERT_FALSE(mission->CheckPoints.empty());
    for (auto& cp : mission->CheckPoints) {
      ASSERT_TRUE(cp);
      EXPECT_TRUE(Plays(cp->gameObject()->GetComponent<AudioSource>(), "sounds/stunt_checkpoint.wav")) << cp->gameObject()->name();
    }
    EXPECT_EQ(t.engine.log().Count("Audio:"), 0u);
    ++courses;
  }
  // The exact count catches a course that has been lost or moved out of the folder, and an empty
  // folder, for which the loop would pass without checking anything. Adding a course means raising
  // this number.
  EXPECT_EQ(courses, 12);
}

// A file names a class as Component::ClassName() gives it: every registered name must create a
// component that answers to that name (a namespace or a typo would make the class unreachable).
TEST(SceneFilesTest, EveryRegisteredClassAnswersToItsName) {
  ComponentTypes types;
  content::RegisterGameComponents(types);
  TestEngine t;
  // Guards the loop below: with a registry that is empty or only partly filled it would have
  // little to check and still pass. It is a lower limit, so registering more classes needs no
  // change here.
  ASSERT_GT(types.Names().size(), 60u);
  World::Batch batch(t.world);  // nothing wakes up: the components are only made and named
  for (const std::string& name : types.Names()) {
    // Each class gets an object of its own, so no component shares one with another class's. The
    // object is destroyed at the end of the same pass, so only one probe exists at a time.
    GameObject* o = t.world.CreateObject("Probe");
    Component* c = types.Create(*o, name);
    ASSERT_NE(c, nullptr) << name;
    // The two names come from different places: name is the key the class was registered under,
    // and ClassName() is what the component reports. Renaming a class on one side only is caught
    // here.
    EXPECT_EQ(c->ClassName(), name);
    t.world.DestroyImmediate(o);
  }
}

}  // namespace
}  // namespace tv::test
