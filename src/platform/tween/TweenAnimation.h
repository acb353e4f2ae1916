#pragma once
// A tween placed on a UI or scene object: it moves, scales, turns, tints, fades or fills its
// target from one value to another over time. An object may carry several, told apart by `id`
// ("ScaleIn", "ScaleOut", "Scale"); callers restart them whole or by id.
//
// Values use the first components of `from` / `to` that the kind needs: xyz for move, scale,
// rotate (degrees) and the punches; rgba for colour; x for fade (alpha) and fill.
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/tween/Ease.h"

namespace tv {

class TweenAnimation : public Component {
 public:
  enum class Kind { LocalMove, Scale, Rotate, Color, Fade, Fill, PunchScale, PunchPosition };
  enum class LoopType { Restart, Yoyo };

  std::string id;
  Kind kind = Kind::Scale;
  Ref<GameObject> target;        // null: the object the tween sits on
  glm::vec4 from{0, 0, 0, 1};
  glm::vec4 to{1, 1, 1, 1};      // for punches: the largest offset
  bool fromCurrent = false;      // start from the target's value at the moment it is played
  float duration = 0.5f;         // seconds per loop
  float delay = 0;               // seconds before the first loop, at every restart
  Ease ease = Ease::OutQuad;
  int loops = 1;                 // -1: for ever; a yoyo counts each way as one loop
  LoopType loopType = LoopType::Restart;
  int vibrato = 3;               // punches: swings over the duration
  bool autoPlay = true;          // restart whenever the object is shown
  bool ignoreTimeScale = false;  // menus run their tweens in real time while the game is paused
  Event onComplete;

  // From the beginning: the start value is applied at once, then the delay and the loops run.
  void Restart();
  void Play() { if (!finished_) playing_ = true; }
  void Pause() { playing_ = false; }
  // Back to the start value, paused.
  void Rewind();
  // To the end value at once; fires onComplete.
  void Complete();

  bool isPlaying() const { return playing_; }
  bool isComplete() const { return finished_; }
  double elapsed() const { return elapsed_; }  // seconds since the last restart, delay included

  // Every tween on `object` / those with that id; the number restarted.
  static int RestartAll(GameObject& object);
  static int RestartById(GameObject& object, std::string_view id);
  // Tweens on `parent` and its descendants (only active ones unless includeInactive), parent first.
  static std::vector<TweenAnimation*> CollectUnder(GameObject& parent, bool includeInactive);

  void OnEnable() override;
  void OnFrame() override;
  void RegisterOperations() override;

 private:
  GameObject* Target() const;
  glm::vec4 ReadCurrent() const;
  void Apply(const glm::vec4& v);
  void Evaluate();
  void RestartByIdOp(std::string_view wanted);

  glm::vec4 start_{0};  // the value the current play runs from (from, or the captured value)
  double elapsed_ = 0;  // double: a sum of float frame times would miss the end by a hair
  bool playing_ = false;
  bool finished_ = false;
  bool hasRest_ = false;  // punches: start_ holds the rest value
};

}  // namespace tv
