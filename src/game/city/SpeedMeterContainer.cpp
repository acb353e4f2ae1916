/*
 * Mirrors the car's dashboard speed text on a bar, a number and a fill colour. The car is looked
 * up when the component is enabled, and again in a frame where it is gone or the scene manager
 * names another. The frame then parses the text and touches the widgets only if the number has
 * changed.
 */
#include "game/city/SpeedMeterContainer.h"

#include "platform/core/GameObject.h"

#include "game/city/PlayerContact.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"

namespace tv {

void SpeedMeterContainer::RegisterOperations() {
  Field("SpeedMeter", &SpeedMeterContainer::SpeedMeter);
  Field("RpmMeter", &SpeedMeterContainer::RpmMeter);
  Field("SpeedFill_img", &SpeedMeterContainer::SpeedFill_img);
  Field("RpmFill_img", &SpeedMeterContainer::RpmFill_img);
  Field("Speed_text", &SpeedMeterContainer::Speed_text);
  Field("Rpm_text", &SpeedMeterContainer::Rpm_text);
  Field("car_Controller", &SpeedMeterContainer::car_Controller);
  Field("m_LastParsedSpeed", &SpeedMeterContainer::m_LastParsedSpeed);
}

// A limit belongs to the lower band: 100 is green, 100.5 and 200 are yellow, 200.5 is red.
glm::vec4 SpeedMeterContainer::BandColour(float kmh) {
  if (kmh <= 100) return kGreen;
  if (kmh <= 200) return kYellow;
  return kRed;
}

void SpeedMeterContainer::OnEnable() { FindCar(); }

void SpeedMeterContainer::FindCar() {
  // The player's car when the scene has one (traffic cars carry controllers too).
  VehicleController* car = nullptr;
  if (auto* vsm = VehicleSceneManager::instance.get()) car = vsm->currentVehicle();
  if (!car) car = world().FindObjectOfType<VehicleController>();
  car_Controller = car;
  if (!car) return;
  // A maximum of zero or less would leave the bar without a range, so 220 km/h or 8000 rpm takes
  // its place.
  if (Slider* s = SpeedMeter.get()) s->maxValue = car->maxSpeed > 0 ? car->maxSpeed : 220;
  if (Slider* s = RpmMeter.get()) s->maxValue = car->maxEngineRPM > 0 ? car->maxEngineRPM : 8000;
}

void SpeedMeterContainer::OnFrame() {
  // The driving scenes spawn the player's car after the HUD is shown: take it once it is there.
  VehicleSceneManager* vsm = VehicleSceneManager::instance.get();
  if (!car_Controller || (vsm && vsm->currentVehicle() && vsm->currentVehicle() != car_Controller.get())) FindCar();
  VehicleController* car = car_Controller.get();
  if (!car || !car->speedText) return;
  auto parsed = city::ParseWholeNumber(car->speedText->text);
  // Text without a whole number leaves the last reading on show. The stored speed starts at -1, so
  // a first reading of 0 is still drawn.
  if (!parsed || *parsed == m_LastParsedSpeed) return;
  m_LastParsedSpeed = *parsed;
  Slider* bar = SpeedMeter.get();
  float shown = float(*parsed);
  if (bar) {
    bar->SetValue(shown);
    // Read back so that the colour follows what the bar holds after the set; without a bar the
    // parsed number decides.
    shown = bar->value();
  }
  if (Text* t = Speed_text.get()) t->text = std::to_string(*parsed);
  if (Image* fill = SpeedFill_img.get()) {
    glm::vec4 want = BandColour(shown), d = want - fill->color;
    if (glm::dot(d, d) >= 1e-10f) fill->color = want;
  }
}

}  // namespace tv
