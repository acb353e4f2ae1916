/*
 * Drives one property of a target from a start value to an end value. Restart captures start_,
 * then it and OnFrame run Evaluate, which works out the whole state from elapsed_ and writes it
 * through Apply. ReadCurrent and Apply must agree on how each kind maps to the vector. After
 * finishing, Play has no effect until Restart or Rewind clears finished_.
 */
#include "platform/tween/TweenAnimation.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace tv {

namespace {
constexpr float kPi = 3.14159265358979f;
glm::vec4 Mix(const glm::vec4& a, const glm::vec4& b, float s) { return a + (b - a) * s; }
}  // namespace

GameObject* TweenAnimation::Target() const {
  if (GameObject* t = target.get()) return t;
  return gameObject();
}

// Falls back to `from` when there is no target object or the needed Image or Text is missing, so a
// start value is still defined. Fade and fill spread their single number over all four components;
// Apply reads only x.
glm::vec4 TweenAnimation::ReadCurrent() const {
  GameObject* o = Target();
  if (!o) return from;
  Transform* tr = o->transform();
  switch (kind) {
    case Kind::LocalMove:
    case Kind::PunchPosition: return glm::vec4(tr->localPosition, 0);
    case Kind::Scale:
    case Kind::PunchScale: return glm::vec4(tr->localScale, 0);
    case Kind::Rotate: return glm::vec4(tr->localEulerAngles(), 0);
    case Kind::Color:
    case Kind::Fade:
      if (auto* img = o->GetComponent<Image>()) return kind == Kind::Color ? img->color : glm::vec4(img->color.a);
      if (auto* txt = o->GetComponent<Text>()) return kind == Kind::Color ? txt->color : glm::vec4(txt->color.a);
      return from;
    case Kind::Fill:
      if (auto* img = o->GetComponent<Image>()) return glm::vec4(img->fillAmount);
      return from;
  }
  return from;
}

void TweenAnimation::Apply(const glm::vec4& v) {
  GameObject* o = Target();
  if (!o) return;
  Transform* tr = o->transform();
  switch (kind) {
    case Kind::LocalMove:
    case Kind::PunchPosition: tr->SetLocalPosition(glm::vec3(v)); break;
    case Kind::Scale:
    case Kind::PunchScale: tr->SetLocalScale(glm::vec3(v)); break;
    // Angles are mixed as plain degrees, so going from 0 to 350 turns through 350 degrees rather
    // than back by 10.
    case Kind::Rotate: tr->SetLocalEulerAngles(glm::vec3(v)); break;
    case Kind::Color:
      // An object with both an Image and a Text has both tinted, though ReadCurrent takes its
      // start from the Image.
      if (auto* img = o->GetComponent<Image>()) img->color = v;
      if (auto* txt = o->GetComponent<Text>()) txt->color = v;
      break;
    case Kind::Fade:
      if (auto* img = o->GetComponent<Image>()) img->color.a = v.x;
      if (auto* txt = o->GetComponent<Text>()) txt->color.a = v.x;
      break;
    case Kind::Fill:
      if (auto* img = o->GetComponent<Image>()) img->fillAmount = v.x;
      break;
  }
}

void TweenAnimation::Restart() {
  bool punch = kind == Kind::PunchScale || kind == Kind::PunchPosition;
  // A punch swings around where the target is; restarting mid-swing must not drift, so it
  // keeps the rest value it captured the first time.
  if (punch) {
    // Rewind and Complete leave hasRest_ set, so they bring a punch back to this same value.
    if (!hasRest_) { start_ = ReadCurrent(); hasRest_ = true; }
  } else {
    start_ = fromCurrent ? ReadCurrent() : from;
  }
  elapsed_ = 0;
  finished_ = false;
  playing_ = true;
  // Shows the start value without waiting for a frame. With no delay and a zero duration the tween
  // finishes, and fires onComplete, inside this call.
  Evaluate();
}

void TweenAnimation::Rewind() {
  elapsed_ = 0;
  finished_ = false;
  playing_ = false;
  Apply(start_);
}

void TweenAnimation::Complete() {
  // Moves the clock to the end and lets Evaluate finish: delay 0.5, duration 2 and 3 loops give
  // 6.5, so t = 6 and legs = 3.
  elapsed_ = double(delay) + (loops < 0 ? duration : double(duration) * loops);
  playing_ = true;
  if (loops < 0) {  // an endless tween completes at the end of its current way
    playing_ = false;
    finished_ = true;
    // A punch ends at rest, since its `to` is an offset and not a final value.
    Apply(kind == Kind::PunchScale || kind == Kind::PunchPosition ? start_ : to);
    onComplete.Invoke();
    return;
  }
  Evaluate();
}

void TweenAnimation::Evaluate() {
  bool punch = kind == Kind::PunchScale || kind == Kind::PunchPosition;
  double t = elapsed_ - delay;
  if (t < 0) {  // waiting out the delay: hold the start value
    Apply(start_);
    return;
  }
  bool done = false;
  int leg = 0;
  float p;  // share of the current loop
  if (duration <= 0) {
    // Without a duration the tween jumps to its last loop, whose number still decides where a yoyo
    // ends. An endless one holds its end value and keeps playing.
    leg = loops < 0 ? 0 : loops - 1;
    p = 1;
    done = loops >= 0;
  } else {
    double legs = t / duration;
    // The epsilon lets N frames of 1/60 s end a tween of N/60 s on the Nth frame.
    if (loops >= 0 && legs + 1e-6 >= double(loops)) {
      leg = loops - 1;
      p = 1;
      done = true;
    } else {
      // With duration 0.5, t = 1.3 gives legs = 2.6, so leg 2 at share 0.6.
      leg = int(std::floor(legs));
      p = float(legs - leg);
    }
  }
  // Zero loops would leave leg at -1; instead the start value is shown and the tween finishes once
  // the delay is over.
  if (loops == 0) { leg = 0; p = 0; done = true; }
  // Odd legs run back: with two yoyo loops the last leg is 1, so p = 1 becomes s = 0 and the tween
  // ends on its start value.
  bool backwards = loopType == LoopType::Yoyo && (leg % 2) == 1;
  float s = backwards ? 1 - p : p;
  if (punch) {
    // A damped swing that starts and ends at rest.
    float swing = std::sin(s * kPi * float(std::max(1, vibrato))) * (1 - s);
    // With vibrato 3, s = 1/6 gives sin(pi/2) * 5/6, about 0.83 of `to`. The ease setting plays no
    // part in a punch.
    Apply(start_ + to * swing);
  } else {
    Apply(Mix(start_, to, EaseValue(ease, s)));
  }
  if (done) {
    // The state is settled before the event, so a handler that calls Restart leaves the tween
    // playing.
    playing_ = false;
    finished_ = true;
    onComplete.Invoke();
  }
}

void TweenAnimation::OnEnable() {
  if (autoPlay) Restart();
}

void TweenAnimation::OnFrame() {
  if (!playing_) return;
  elapsed_ += ignoreTimeScale ? time().unscaledDeltaTime() : time().deltaTime();
  Evaluate();
}

int TweenAnimation::RestartAll(GameObject& object) {
  int n = 0;
  for (auto* t : object.GetComponents<TweenAnimation>()) { t->Restart(); ++n; }
  return n;
}

int TweenAnimation::RestartById(GameObject& object, std::string_view wanted) {
  int n = 0;
  for (auto* t : object.GetComponents<TweenAnimation>())
    if (t->id == wanted) { t->Restart(); ++n; }
  return n;
}

std::vector<TweenAnimation*> TweenAnimation::CollectUnder(GameObject& parent, bool includeInactive) {
  return parent.GetComponentsInChildren<TweenAnimation>(includeInactive);
}

// Searches the object this component sits on, not its `target`.
void TweenAnimation::RestartByIdOp(std::string_view wanted) {
  if (GameObject* o = gameObject()) RestartById(*o, wanted);
}

void TweenAnimation::RegisterOperations() {
  Field("id", &TweenAnimation::id);
  Field("kind", &TweenAnimation::kind);
  Field("target", &TweenAnimation::target);
  Field("from", &TweenAnimation::from);
  Field("to", &TweenAnimation::to);
  Field("fromCurrent", &TweenAnimation::fromCurrent);
  Field("duration", &TweenAnimation::duration);
  Field("delay", &TweenAnimation::delay);
  Field("ease", &TweenAnimation::ease);
  Field("loops", &TweenAnimation::loops);
  Field("loopType", &TweenAnimation::loopType);
  Field("vibrato", &TweenAnimation::vibrato);
  Field("autoPlay", &TweenAnimation::autoPlay);
  Field("ignoreTimeScale", &TweenAnimation::ignoreTimeScale);
  Field("onComplete", &TweenAnimation::onComplete);
  Op("Restart", &TweenAnimation::Restart);
  Op("RestartById", &TweenAnimation::RestartByIdOp);
  Op("Play", &TweenAnimation::Play);
  Op("Pause", &TweenAnimation::Pause);
  Op("Rewind", &TweenAnimation::Rewind);
  Op("Complete", &TweenAnimation::Complete);
}

}  // namespace tv
