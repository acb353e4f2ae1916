#pragma once
// A horizontal pager on a strip of pages one screen width apart: the strip follows a drag, and a
// drag longer than `percentThreshold` of the screen width glides it one page over; a shorter one
// glides it back.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace tv {

class Page_Swiper : public Component {
 public:
  float percentThreshold = 0.2f;  // share of the screen width a drag must cover to change page
  float easing = 0.5f;            // seconds of the settling glide

  void OnStart() override;
  void OnFrame() override;

  glm::vec3 location() const { return panelLocation; }  // the strip's resting place

 private:
  glm::vec3 Position() const;
  void SetPosition(const glm::vec3& p);
  float PixelsPerUnit() const;  // the canvas scale: pointer pixels per strip unit
  float ScreenWidth() const;    // in pixels
  Task SmoothMove(glm::vec3 start, glm::vec3 end, float seconds);

  glm::vec3 panelLocation{0};
  bool dragging_ = false;
  float pressX_ = 0;
  float difference_ = 0;  // pixels
};

}  // namespace tv
