/*
 * Lets tests lay out and press widgets on one ready-made canvas without a window. Boxes go under
 * that canvas unless given a parent, and buttons count their clicks. Pointer events are only
 * queued, so a test must run a frame before checking their effect.
 */
#pragma once
// A headless UI: a test engine, input, a fixed screen and the UI system, plus builders.
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSystem.h"
#include "support/TestEngine.h"

namespace tv::test {

struct UiFixture : ::testing::Test {
  TestEngine t;
  Input input;
  FixedScreen screen;
  // Built from the three members above, so it must stay declared after them.
  UiSystem ui{t.engine, input, screen};
  GameObject* canvas = nullptr;

  UiFixture() {
    t.engine.AddSystem(&input);
    t.engine.AddSystem(&ui);
    canvas = t.world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
  }
  GameObject* Box(const std::string& name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size, GameObject* parent = nullptr) {
    GameObject* o = t.world.CreateObject(name, (parent ? parent : canvas)->transform());
    o->AddComponent<RectTransform>()->SetAnchor(anchor, pos, size);
    return o;
  }
  Button* AddButton(GameObject* o, int& clicks) {
    auto* b = o->AddComponent<Button>();
    // The listener keeps a reference, so the counter must outlive any click.
    b->onClick.AddListener([&clicks] { ++clicks; });
    return b;
  }
  void Pointer(PointerEvent::Kind kind, glm::vec2 p, int id = 0) { input.QueuePointer({kind, id, p}); }
};

}  // namespace tv::test
