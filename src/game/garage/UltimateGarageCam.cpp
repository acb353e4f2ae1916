/*
 * Moves a garage camera in physics steps, each of which first eases the field of view and then
 * runs MainCam. MainCam orbits MainTarget or glides to DestinationTransform; CanScroll and
 * StartLerp gate the two, and CameraLerp switches from the first to the second. A glide to a focus
 * point leaves orbiting off on arrival, while one begun by InitialPosition turns it on again.
 * Without a MainTarget neither movement runs.
 */
#include "game/garage/UltimateGarageCam.h"

#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"

namespace tv {

namespace {

// Spherical interpolation of positions: direction turned along the arc, length interpolated.
glm::vec3 SlerpPosition(glm::vec3 a, glm::vec3 b, float t) {
  float la = glm::length(a), lb = glm::length(b);
  // A point at the origin has no direction to turn, and dividing by its length would give NaN, so
  // this case moves in a straight line.
  if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;
  glm::vec3 da = a / la, db = b / lb;
  // Rounding can push the dot product just past 1, where acos returns NaN.
  float cosAngle = std::clamp(glm::dot(da, db), -1.0f, 1.0f);
  float theta = std::acos(cosAngle);
  glm::vec3 dir;
  if (theta < 1e-5f) {
    dir = da;
  } else {
    glm::vec3 axis = glm::cross(da, db);
    // Opposite directions give a cross product near zero, which cannot be normalized, so another
    // axis at right angles to da is taken. It comes from world X unless da lies close to X, where
    // that product would shrink too; then Y is used.
    if (glm::length(axis) < 1e-6f) axis = std::abs(da.x) < 0.9f ? glm::cross(da, glm::vec3(1, 0, 0)) : glm::cross(da, glm::vec3(0, 1, 0));
    dir = glm::angleAxis(theta * t, glm::normalize(axis)) * da;
  }
  // With lengths 4 and 8 and t = 0.25 the result lies 5 from the origin: the arc is centred on the
  // world origin, wherever MainTarget is.
  return dir * (la + (lb - la) * t);
}

}  // namespace

void UltimateGarageCam::RegisterOperations() {
  Field("MainTarget", &UltimateGarageCam::MainTarget);
  Field("DefaultPosition", &UltimateGarageCam::DefaultPosition);
  Field("distance", &UltimateGarageCam::distance);
  Field("dragSpeed", &UltimateGarageCam::dragSpeed);
  Field("AutoRotateSpeed", &UltimateGarageCam::AutoRotateSpeed);
  Field("yMinLimit", &UltimateGarageCam::yMinLimit);
  Field("yMaxLimit", &UltimateGarageCam::yMaxLimit);
  Field("distanceMin", &UltimateGarageCam::distanceMin);
  Field("distanceMax", &UltimateGarageCam::distanceMax);
  Field("smoothTime", &UltimateGarageCam::smoothTime);
  Field("Layermask", &UltimateGarageCam::Layermask);
  Field("rotationYAxis", &UltimateGarageCam::rotationYAxis);
  Field("rotationXAxis", &UltimateGarageCam::rotationXAxis);
  Field("velocityX", &UltimateGarageCam::velocityX);
  Field("velocityY", &UltimateGarageCam::velocityY);
  Field("isAuomated", &UltimateGarageCam::isAuomated);
  Field("ClockwiseRotation", &UltimateGarageCam::ClockwiseRotation);
  Field("lerp", &UltimateGarageCam::lerp);
  Field("lerpSpeed", &UltimateGarageCam::lerpSpeed);
  Field("startTime", &UltimateGarageCam::startTime);
  Field("CurrentTransform", &UltimateGarageCam::CurrentTransform);
  Field("DestinationTransform", &UltimateGarageCam::DestinationTransform);
  Field("angle", &UltimateGarageCam::angle);
  Field("TotalDistance", &UltimateGarageCam::TotalDistance);
  Field("IsActive", &UltimateGarageCam::IsActive);
  Field("StartLerp", &UltimateGarageCam::StartLerp);
  Field("CanScroll", &UltimateGarageCam::CanScroll);
  Field("isInitialPosition", &UltimateGarageCam::isInitialPosition);
  Field("DefaultAudtomatedValue", &UltimateGarageCam::DefaultAudtomatedValue);
  Field("currentFOV", &UltimateGarageCam::currentFOV);
  Field("requiredFOV", &UltimateGarageCam::requiredFOV);
  Field("canStartFOV", &UltimateGarageCam::canStartFOV);
  Field("fovSpeed", &UltimateGarageCam::fovSpeed);
  Field("dragging", &UltimateGarageCam::dragging);
  Op("InitialPosition", &UltimateGarageCam::InitialPosition);
  Op("ApplyFOVSettings", &UltimateGarageCam::ApplyFOVSettings);
  Op("StartFOVLerp", &UltimateGarageCam::StartFOVLerp);
  Op("MainCam", &UltimateGarageCam::MainCam);
  // Focus points by name, for scene bindings and scripts.
  operations().AddFunction("CameraLerp", ParamType::String, [this](const Value& v) {
    // An unknown name becomes a null goal, which CameraLerp logs before leaving the camera as it
    // was.
    GameObject* goal = world().Find(std::get<std::string>(v));
    CameraLerp(goal ? goal->transform() : nullptr);
  });
  // The main menu turns idle rotation off in the inspection view and points the camera at parts.
  operations().AddFunction("SetAutomated", ParamType::Bool, [this](const Value& v) { isAuomated = std::get<bool>(v); });
  operations().AddFunction("SetMainTarget", ParamType::String, [this](const Value& v) {
    if (GameObject* focus = world().Find(std::get<std::string>(v))) MainTarget = focus->transform();
    else log().Warningf("UltimateGarageCam: no focus point named '{}'", std::get<std::string>(v));
  });
  operations().AddFunction("SwitchFocusPoint", ParamType::String, [this](const Value& v) {
    if (GameObject* focus = world().Find(std::get<std::string>(v))) SwitchFocusPoint(focus->transform());
  });
}

// The garage camera is the view this component sits on; the tagged main camera otherwise.
Camera* UltimateGarageCam::ViewCamera() const {
  if (Camera* own = GetComponent<Camera>()) return own;
  GameObject* main = world().FindWithTag("MainCamera");
  return main ? main->GetComponent<Camera>() : nullptr;
}

void UltimateGarageCam::OnEnable() {
  // Runs on each enabling, so the zoom plays again and replaces a field of view asked for earlier.
  if (Camera* cam = ViewCamera()) cam->fieldOfView = 20;
  requiredFOV = 40;  // the garage opens with a zoom-out
  canStartFOV = true;
}

void UltimateGarageCam::OnStart() {
  SetInstance(instance);
  DefaultAudtomatedValue = isAuomated;
  if (!GetComponent<Camera>()) log().Error("Ultimate Garage Camera should only be added to a camera");
  glm::vec3 euler = transform()->localEulerAngles();
  rotationYAxis = euler.y;
  rotationXAxis = euler.x;
  if (auto* rb = GetComponent<Rigidbody>()) rb->constraints |= FreezeRotation;
}

void UltimateGarageCam::OnPhysicsStep() {
  StartFOVLerp();
  MainCam();
}

void UltimateGarageCam::StartFOVLerp() {
  if (!canStartFOV) return;
  Camera* cam = ViewCamera();
  if (!cam) return;
  StepFieldOfView(*cam, requiredFOV, fovSpeed, currentFOV, canStartFOV);
}

void UltimateGarageCam::MainCam() {
  Transform* target = MainTarget.get();
  if (!target) return;
  if (CanScroll) {
    // Saved before the orbit moves the camera, and no longer once CameraLerp clears CanScroll, so
    // InitialPosition can bring the camera back to about where orbiting left off.
    if (Transform* rest = DefaultPosition.get()) rest->SetPosition(transform()->position());
    garage::OrbitStep(*this, engine(), *transform(), *target, AutoRotateSpeed, time().deltaTime());
  }
  if (StartLerp) GlideStep();
}

void UltimateGarageCam::GlideStep() {
  Transform* goal = DestinationTransform.get();
  if (!goal) {
    StartLerp = false;
    return;
  }
  float elapsed = float(time().time()) - startTime;
  // t grows with the time since the glide began: at lerpSpeed 1.5 over 6 units it is 0.25 after 1
  // s and reaches 1 after 4 s. A zero distance gives 1 at once, which avoids the division.
  float t = TotalDistance > 0 ? elapsed * lerpSpeed / TotalDistance : 1.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  // Interpolates from where the camera is now, so each step covers the share t of the remaining
  // way and the camera can arrive well before t reaches 1.
  transform()->SetPosition(SlerpPosition(transform()->position(), goal->position(), t));
  if (glm::distance(transform()->position(), goal->position()) < 0.01f) {
    StartLerp = false;
    // Only the return to rest hands the camera back to the orbit; after a focus point CanScroll
    // stays false and the camera holds its place.
    if (isInitialPosition) {
      isAuomated = true;
      CanScroll = true;
      dragging = false;
    }
  }
  if (Transform* target = MainTarget.get()) transform()->LookAt(target->position());
}

void UltimateGarageCam::CameraLerp(Transform* goal) {
  if (!goal) {
    log().Error("Ultimate Garage Camera: Please assign the transform in the function parameter");
    return;
  }
  startTime = float(time().time());
  isAuomated = false;
  CanScroll = false;
  isInitialPosition = false;
  CurrentTransform = transform();
  DestinationTransform = goal;
  TotalDistance = glm::distance(transform()->position(), goal->position());
  StartLerp = true;
}

void UltimateGarageCam::InitialPosition() {
  Transform* rest = DefaultPosition.get();
  if (!rest) {
    log().Error("Ultimate Garage Camera: Please assign the transform in the function parameter");
    return;
  }
  CameraLerp(rest);
  // Set after the call because CameraLerp clears it; set earlier, the camera would arrive without
  // resuming its orbit.
  isInitialPosition = true;
}

}  // namespace tv
