/*
 * Fills a table with the component classes that scene files can name. Platform classes go in
 * first, then the game's, partly through each library's own register function and partly one by
 * one. The work is all on the table passed in, so a caller can fill one for the engine's service
 * or, as LoadContentFile does, keep a private one for when that service is absent.
 */
#include "content/GameComponentTypes.h"

#include "content/ParkingProp.h"
#include "content/TestTrackParts.h"
#include "game/data/DataComponents.h"
#include "game/garage/GarageComponents.h"
#include "game/rewards/RewardsComponents.h"
#include "game/shell/ShellComponents.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/SafeAreaFit.h"
#include "platform/vehicle/AIDriver.h"
#include "platform/vehicle/CruiseControl.h"
#include "platform/vehicle/FieldOfViewHolder.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "platform/vehicle/VehicleTouchControls.h"
#include "platform/vehicle/WheelCollider.h"
#include "content/CityProp.h"
#include "game/city/CityComponents.h"
#include "game/scenery/SceneryEffects.h"
#include "game/ads/AdsComponents.h"
#include "game/stunts/StuntsComponents.h"
#include "game/parking/ParkingComponents.h"
#include "game/services/ServicesComponents.h"

namespace tv::content {

void RegisterGameComponents(ComponentTypes& types) {
  // This call does not cover the whole platform: rendering, audio, physics, vehicle and safe area
  // classes are added singly below, so a new one of those needs its own line here.
  RegisterPlatformComponents(types);
  // The engine's libraries above the scene layer.
  types.Add<Camera>();
  types.Add<Light>();
  types.Add<MeshRenderer>();
  types.Add<AudioSource>();
  types.Add<AudioListener>();
  types.Add<Rigidbody>();
  types.Add<BoxCollider>();
  types.Add<SphereCollider>();
  types.Add<CapsuleCollider>();
  types.Add<MeshCollider>();
  types.Add<HingeJoint>();
  types.Add<FixedJoint>();
  types.Add<CharacterJoint>();
  types.Add<WheelCollider>();
  types.Add<VehicleController>();
  types.Add<VehicleCamera>();
  types.Add<CruiseControl>();
  types.Add<FieldOfViewHolder>();
  types.Add<AIDriver>();
  types.Add<VehicleSceneManager>();
  types.Add<VehicleTouchControls>();
  types.Add<SafeAreaFit>();
  // The game, by library.
  RegisterDataComponents(types);
  RegisterCityComponents(types);
  RegisterSceneryComponents(types);
  // The classes declared in CityProp.h have no register function of their own, so a class added to
  // that header must also be added here before a scene file can use it.
  types.Add<CityProp>();
  types.Add<Ragdoll>();
  types.Add<BrokenPieces>();
  types.Add<PoliceCarSpawn>();
  types.Add<SwingArm>();
  types.Add<CinematicFollow>();
  types.Add<BillboardSlat>();
  RegisterAdsComponents(types);
  RegisterShellComponents(types);
  RegisterGarageComponents(types);
  RegisterRewardsComponents(types);
  RegisterStuntsComponents(types);
  RegisterParkingComponents(types);
  // These three also come from content headers, not from a game library, and are listed by hand
  // for the same reason.
  types.Add<ParkingProp>();
  types.Add<TrackCone>();
  types.Add<TimingGate>();
  RegisterServicesComponents(types);
}

}  // namespace tv::content
