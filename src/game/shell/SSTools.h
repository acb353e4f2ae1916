#pragma once
// Toast messages for any scene: a copy of the "Message" template with the text written in,
// anchored at the top or bottom centre, removed again after one to three seconds.
//
// The template: a root (a canvas) whose first child is the message box and whose first
// grandchild carries the Text.
#include <string_view>

namespace tv {

class World;
class GameObject;

class SSTools {
 public:
  enum class Position { top = 0, bottom = 1 };
  enum class Time { threeSecond = 0, twoSecond = 1, oneSecond = 2 };

  // The template's resource: assets-relative file of one root object.
  static constexpr std::string_view kMessageTemplate = "ui/Message.json";

  // Loads a copy of the "Message" template and shows it; the copy (its time runs only while it
  // is active). Null (with a logged error) when the template cannot be loaded or lacks its text:
  // the game goes on without the toast.
  static GameObject* ShowMessage(World& world, std::string_view message, Position position, Time time);
  // Writes the message into a fresh copy, places it and schedules its removal; null (the copy
  // destroyed) when it lacks the box or its text.
  static GameObject* Present(World& world, GameObject& copy, std::string_view message, Position position, Time time);
  static float Seconds(Time time);
};

}  // namespace tv
