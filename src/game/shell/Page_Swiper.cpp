/*
 * Moves a strip of pages with the pointer and settles it with a timed glide. OnStart records the
 * resting place, and drags are measured from that place, not from where the strip stands. OnFrame
 * takes a drag through press, move and release; the release chooses the resting place and starts
 * SmoothMove, which then sets the position frame by frame.
 */
#include "game/shell/Page_Swiper.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace tv {

// A strip inside a canvas moves by its anchored position, anything else by its local position.
glm::vec3 Page_Swiper::Position() const {
  if (auto* rt = GetComponent<RectTransform>()) return glm::vec3(rt->anchoredPosition, 0);
  return transform()->localPosition;
}

void Page_Swiper::SetPosition(const glm::vec3& p) {
  if (auto* rt = GetComponent<RectTransform>()) rt->anchoredPosition = glm::vec2(p);
  else transform()->SetLocalPosition(p);
}

float Page_Swiper::PixelsPerUnit() const {
  auto* canvas = GetComponentInParent<Canvas>();
  return canvas && canvas->scaleFactor > 0 ? canvas->scaleFactor : 1.0f;
}

float Page_Swiper::ScreenWidth() const {
  const Screen* screen = engine().Get<Screen>();
  return screen ? float(screen->ScreenSize().x) : 1280.0f;
}

void Page_Swiper::OnStart() { panelLocation = Position(); }

void Page_Swiper::OnFrame() {
  Input* input = engine().Get<Input>();
  if (!input) return;
  for (const PointerEvent& e : input->pointerEvents()) {
    if (e.kind == PointerEvent::Kind::Down && !dragging_) {
      dragging_ = true;
      pressX_ = e.position.x;
      difference_ = 0;
    } else if (e.kind == PointerEvent::Kind::Move && dragging_) {
      difference_ = pressX_ - e.position.x;
      SetPosition(panelLocation - glm::vec3(difference_ / PixelsPerUnit(), 0, 0));
    } else if (e.kind == PointerEvent::Kind::Up && dragging_) {
      dragging_ = false;
      difference_ = pressX_ - e.position.x;
      float share = difference_ / ScreenWidth();
      if (std::abs(share) >= percentThreshold) {
        glm::vec3 target = panelLocation;
        float page = ScreenWidth() / PixelsPerUnit();
        // Dragging left gives a positive share and moves the strip left: on a 1280-pixel screen at
        // scale 2, a 320-pixel drag is a share of 0.25, past the default 0.2, so the target moves
        // 640 units left.
        target.x += share > 0 ? -page : page;
        StartCoroutine(SmoothMove(Position(), target, easing));
        panelLocation = target;
      } else {
        StartCoroutine(SmoothMove(Position(), panelLocation, easing));
      }
    }
  }
}

Task Page_Swiper::SmoothMove(glm::vec3 start, glm::vec3 end, float seconds) {
  float t = 0;
  while (t <= 1) {
    // A zero or negative duration adds 2, which ends the glide in one step; the clamp on s makes
    // the last step land on the end.
    t += seconds > 0 ? time().deltaTime() / seconds : 2;
    float s = std::clamp(t, 0.0f, 1.0f);
    SetPosition(start + (end - start) * (3 * s * s - 2 * s * s * s));
    co_await NextFrame();
  }
}

}  // namespace tv
