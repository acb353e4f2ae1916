/*
 * Moves, recolours, shows or removes scenery objects, each component working from the engine's
 * clock and its own fields. Frame hooks scale their step by deltaTime, so speed does not depend on
 * frame rate, while the texture scroll uses absolute time. Timed waits and the colour drift run as
 * coroutines started in OnStart. References to cars, labels and targets can be empty and are
 * tested before use.
 */
#include "game/scenery/SceneryEffects.h"

#include <algorithm>

#include "game/city/Gameplay_Handler.h"
#include "game/scenery/RotatingBillboardScript.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/scene/ComponentTypes.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSettings.h"

namespace tv {

// Compares the squared distance over all four channels, alpha included, so colours closer than
// about 0.00001 count as equal. A difference of 0.001 in one channel gives 0.000001 and counts as
// different.
bool ColorLerp_WithTime::Same(const glm::vec4& a, const glm::vec4& b) {
  glm::vec4 d = a - b;
  return glm::dot(d, d) < 9.9999994e-11f;
}

void ColorLerp_WithTime::RegisterOperations() {
  Field("lerpTime", &ColorLerp_WithTime::lerpTime);
  Field("ToChangeColors", &ColorLerp_WithTime::ToChangeColors);
  Field("Colors", &ColorLerp_WithTime::Colors);
  Field("currentcolor", &ColorLerp_WithTime::currentcolor);
  Field("nextcolor", &ColorLerp_WithTime::nextcolor);
}

void ColorLerp_WithTime::OnStart() {
  // A palette without two different colours could never pick a next one: nothing to drift.
  bool twoColours = false;
  // Comparing with the first entry is enough: if nothing differs from it, there is no second
  // colour. Drift relies on this, because its redraw loop ends only on a colour unlike the current
  // one and it indexes Colors without testing for empty.
  for (auto& c : Colors) twoColours |= !Same(c, Colors.front());
  if (!twoColours) {
    if (!Colors.empty())
      for (auto& t : ToChangeColors)
        if (t) t->color = Colors.front();
    log().Warning("ColorLerp_WithTime: the palette needs two different colours; the labels keep one");
    return;
  }
  StartCoroutine(Drift());
}

Task ColorLerp_WithTime::Drift() {
  co_await WaitSeconds(0.5f);
  currentcolor = Colors[GameRandom::Range(0, int(Colors.size()))];
  for (auto& t : ToChangeColors)
    if (t) t->color = currentcolor;
  // Each pass is one leg from currentcolor to nextcolor. On the first, nextcolor keeps its field
  // value unless that equals the starting colour; on later ones the two are equal, which forces a
  // new draw.
  while (true) {
    while (Same(nextcolor, currentcolor)) nextcolor = Colors[GameRandom::Range(0, int(Colors.size()))];
    float t = 0;
    while (t < lerpTime) {
      co_await NextFrame();
      t += time().deltaTime();
      float k = std::clamp(lerpTime > 0 ? t / lerpTime : 1.0f, 0.0f, 1.0f);
      if (t < lerpTime)
        for (auto& label : ToChangeColors)
          if (label) label->color = currentcolor + (nextcolor - currentcolor) * k;
    }
    currentcolor = nextcolor;
  }
}

void Scroll_Texture::RegisterOperations() {
  Field("Scroll_X", &Scroll_Texture::Scroll_X);
  Field("Scroll_Y", &Scroll_Texture::Scroll_Y);
  Field("ScrollTheTexture", &Scroll_Texture::ScrollTheTexture);
}
void Scroll_Texture::OnEnable() { SetInstance(instance); }
void Scroll_Texture::OnPhysicsStep() {
  if (!material) return;
  float t = float(time().time());
  // Computed from total time rather than summed, so rounding does not build up: at 12 s a scroll
  // of 0.1 gives 1.2.
  material->textureOffset = {t * Scroll_X, t * Scroll_Y};
}

void Rotate::OnStart() { angle = transform()->eulerAngles(); }
void Rotate::OnFrame() {
  // The angle is accumulated in the field and written whole, so a rotation set elsewhere after
  // OnStart is overwritten. A frame of 0.02 s adds 2 to y.
  angle.y += 100 * time().deltaTime();
  transform()->SetEulerAngles(angle);
}

void CraneRotate::OnFrame() { transform()->Rotate({0, speed * time().deltaTime(), 0}); }
void SkyRotate::OnFrame() { transform()->Rotate({0, 0, speed * time().deltaTime()}); }
void WindRotate::OnFrame() { transform()->Rotate({200 * time().deltaTime(), 0, 0}); }

void ImageLookAt::RegisterOperations() {
  Field("player", &ImageLookAt::player);
  Op("ClearPlayerReference", &ImageLookAt::ClearPlayerReference);
}

void ImageLookAt::OnFrame() {
  // Searched for until a car exists, then kept; turning starts on the frame after it is found.
  // ClearPlayerReference makes this search run again.
  if (!player) {
    // The city controller's car (the stunt controller's joins it when that scene has one).
    if (Gameplay_Handler* h = Gameplay_Handler::instance.get())
      if (GameObject* car = h->currentPlayer.get()) player = car->transform();
    return;
  }
  glm::vec3 f = player->forward();
  // Copies the player's heading rather than facing the player's position. In GLM's default
  // right-handed form quatLookAt points -Z along its argument, so the negated vector turns +Z to
  // the player's forward. The length test keeps normalize from dividing by zero.
  if (glm::length(f) > 1e-4f) transform()->SetRotation(glm::quatLookAt(-glm::normalize(f), glm::vec3(0, 1, 0)));
}

void DestroyAfterTime::OnStart() { StartCoroutine(Remove()); }
Task DestroyAfterTime::Remove() {
  co_await WaitSeconds(5);
  world().Destroy(gameObject());
}

void AutoDestroy::RegisterOperations() {
  Field("Time_To_Destroy", &AutoDestroy::Time_To_Destroy);
  Field("time", &AutoDestroy::time);
}
void AutoDestroy::OnFrame() {
  // The field named time hides the inherited function, hence the qualified call.
  time += Component::time().deltaTime();
  if (time > Time_To_Destroy) world().Destroy(gameObject());
}

void FC_Exhaust::RegisterOperations() {
  Field("carController", &FC_Exhaust::carController);
  Field("FlameParent", &FC_Exhaust::FlameParent);
  Field("flameTime", &FC_Exhaust::flameTime);
}

void FC_Exhaust::OnStart() {
  if (!carController) carController = GetComponentInParent<VehicleController>();
  vehicle_Exhaust = engine().Get<VehicleSettings>();
}

void FC_Exhaust::OnFrame() {
  VehicleController* car = carController.get();
  GameObject* flame = FlameParent.get();
  if (!car || !flame) return;
  if (!car->engineRunning) {
    flame->SetActive(false);
    return;
  }
  if (car->throttleInput >= 0.25f) flameTime = 0;
  // Boost from 0.75 up or the preview setting shows the flame at any engine speed. The first group
  // needs a throttle of at most 0.25 and 5000 to 5500 rpm, so 5600 rpm without boost or preview
  // hides it.
  bool show = (car->exhaustFlame && car->throttleInput <= 0.25f && car->engineRPM >= 5000 && car->engineRPM <= 5500 &&
               flameTime <= 0.5f) ||
              car->boostInput >= 0.75f || (vehicle_Exhaust && vehicle_Exhaust->exhaustFlamePreview);
  if (flame->activeSelf() != show) flame->SetActive(show);
}

void Movement::OnFrame() { transform()->SetPosition(transform()->position() + movementVector * time().deltaTime()); }

void OnFillAmountComplete::RegisterOperations() {
  Field("TargetObject", &OnFillAmountComplete::TargetObject);
  Op("OnFillAmountComplete_Function", &OnFillAmountComplete::OnFillAmountComplete_Function);
  Op("OnFillAmountStart_Function", &OnFillAmountComplete::OnFillAmountStart_Function);
}
void OnFillAmountComplete::OnFillAmountComplete_Function() {
  if (TargetObject) TargetObject->SetActive(true);
}
void OnFillAmountComplete::OnFillAmountStart_Function() {
  if (TargetObject) TargetObject->SetActive(false);
}

void RegisterSceneryComponents(ComponentTypes& types) {
  types.Add<RotatingBillboardScript>();
  types.Add<AnimationCycler>();
  types.Add<ColorLerp_WithTime>();
  types.Add<Scroll_Texture>();
  types.Add<Rotate>();
  types.Add<Rotates>();
  types.Add<CraneRotate>();
  types.Add<SkyRotate>();
  types.Add<WindRotate>();
  types.Add<ImageLookAt>();
  types.Add<DestroyAfterTime>();
  types.Add<AutoDestroy>();
  types.Add<FC_Exhaust>();
  types.Add<Movement>();
  types.Add<OnFillAmountComplete>();
  types.Add<OnScreenEnable>();
  types.Add<ArrowEmission_Script>();
  types.Add<LightManager>();
  types.Add<MeshSize>();
}

}  // namespace tv
