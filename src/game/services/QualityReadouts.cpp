/*
 * Writes quality and frame rate figures into text components, each refreshing its own text every
 * frame. FPSDisplay divides all frames by all elapsed time, while showFPS follows recent frames by
 * smoothing.
 */
#include "game/services/QualityReadouts.h"

#include <cmath>

#include "game/services/FC_AdaptiveQuality.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"

namespace tv {

bool QualityReadoutsShown(Engine& engine) {
  // Without a provided switch the read-outs count as hidden.
  const QualityReadoutSwitch* s = engine.Get<QualityReadoutSwitch>();
  return s && s->show;
}

void QualityDetector::RegisterOperations() { Field("QualityLevel", &QualityDetector::QualityLevel); }
void FPSDisplay::RegisterOperations() {
  Field("avgFrameRate", &FPSDisplay::avgFrameRate);
  Field("display_Text", &FPSDisplay::display_Text);
}
void showFPS::RegisterOperations() {
  Field("fpsText", &showFPS::fpsText);
  Field("deltaTime", &showFPS::deltaTime);
}

void Lowest_Quality_At_Start::OnEnable() {
  if (Renderer* r = engine().Get<Renderer>()) FC_AdaptiveQuality::PrepareLevels(r->quality(), true);
}

void QualityDetector::OnFrame() {
  Renderer* r = engine().Get<Renderer>();
  if (QualityLevel && r) QualityLevel->text = "Quality Level: " + std::to_string(r->quality().level());
}

void FPSDisplay::OnFrame() {
  double t = time().time();
  // Guards the division below; 600 frames in 10 s give 60.
  if (t <= 0) return;
  avgFrameRate = int(double(time().frameCount()) / t);
  if (display_Text) display_Text->text = std::to_string(avgFrameRate) + " FPS";
}

void showFPS::OnStart() {
  // Only a root object is marked; one with a parent is left as it is.
  if (!gameObject()->transform()->parent()) world().MarkPersistent(gameObject());
}

void showFPS::OnFrame() {
  // Moves a tenth of the way to the newest frame time, whatever the time scale; a smoothed 0.03 s
  // gives 33.3, shown as 34.
  deltaTime += (time().unscaledDeltaTime() - deltaTime) * 0.1f;
  if (fpsText && deltaTime > 0) fpsText->text = std::to_string(int(std::ceil(1.0f / deltaTime)));
}

}  // namespace tv
