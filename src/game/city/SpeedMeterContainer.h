#pragma once
// The bar speedometer of every driving scene: the dashboard speed as a bar and a number, the
// bar green up to 100 km/h, yellow to 200, red above.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace tv {

class Image;
class Slider;
class Text;
class VehicleController;

class SpeedMeterContainer : public Component {
 public:
  Ref<Slider> SpeedMeter, RpmMeter;
  Ref<Image> SpeedFill_img, RpmFill_img;
  Ref<Text> Speed_text, Rpm_text;
  Ref<VehicleController> car_Controller;
  int m_LastParsedSpeed = -1;

  static constexpr glm::vec4 kGreen{0, 1, 0, 1};
  static constexpr glm::vec4 kYellow{1, 235 / 255.0f, 4 / 255.0f, 1};
  static constexpr glm::vec4 kRed{1, 0, 0, 1};
  static glm::vec4 BandColour(float kmh);

  void OnEnable() override;
  void OnFrame() override;
  void RegisterOperations() override;

 private:
  void FindCar();
};

}  // namespace tv
