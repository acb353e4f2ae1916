/*
 * Turns a billboard's parts by a third of a circle at a time, in a chosen order, and puts posters
 * on their faces. TurnCycle waits and calls StartTurn, which marks parts at once or through
 * RunPattern; OnFrame rotates the marked parts, squares them up and unmarks them. When the last
 * mark goes, an AnimationCycler on the same object picks the next order and a new TurnCycle
 * begins. The turn and turned lists share their index with AdvertisementParts.
 */
#include "game/scenery/RotatingBillboardScript.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"

namespace tv {

void RotatingBillboardScript::RegisterOperations() {
  Field("OperationDirection", &RotatingBillboardScript::operationDirection);
  Field("Turnspeed", &RotatingBillboardScript::Turnspeed);
  Field("WaitBeforeTurnTime", &RotatingBillboardScript::WaitBeforeTurnTime);
  Field("WaitTimeBetweenParts", &RotatingBillboardScript::WaitTimeBetweenParts);
  Field("Advertisement1", &RotatingBillboardScript::Advertisement1);
  Field("Advertisement2", &RotatingBillboardScript::Advertisement2);
  Field("Advertisement3", &RotatingBillboardScript::Advertisement3);
  Field("AdvertisementParts", &RotatingBillboardScript::AdvertisementParts);
  Field("partIndex", &RotatingBillboardScript::partIndex);
  Op("StartTurn", &RotatingBillboardScript::StartTurn);
}

void RotatingBillboardScript::OnStart() {
  if (AdvertisementParts.empty()) return;
  turned.assign(AdvertisementParts.size(), 0);
  turn.assign(AdvertisementParts.size(), false);
  StartCoroutine(TurnCycle());
}

Task RotatingBillboardScript::TurnCycle() {
  co_await WaitSeconds(WaitBeforeTurnTime);
  // The counters still hold the 120-odd degrees of the last turn; left there, the next turn would
  // stop after a single frame.
  for (float& t : turned) t = 0;
  StartTurn();
}

// RunPattern keeps the part count it began with, so if the lists are resized during its waits, an
// index that no longer exists is dropped here.
void RotatingBillboardScript::Mark(int i) {
  if (i >= 0 && i < int(turn.size())) turn[i] = true;
}

bool RotatingBillboardScript::anyTurning() const {
  for (bool t : turn)
    if (t) return true;
  return false;
}

void RotatingBillboardScript::StartTurn() {
  // StartTurn can be called without OnStart having sized the lists, or after the parts have
  // changed; a mismatch resets both lists and clears running marks.
  if (turn.size() != AdvertisementParts.size()) {
    turned.assign(AdvertisementParts.size(), 0);
    turn.assign(AdvertisementParts.size(), false);
  }
  if (operationDirection == OperationDirection::AllAtOnce) {
    for (size_t i = 0; i < turn.size(); ++i) turn[i] = true;
    return;
  }
  StartCoroutine(RunPattern());
}

Task RotatingBillboardScript::RunPattern() {
  int n = int(AdvertisementParts.size());
  // The direction is read once per run, so a change made while the pattern waits affects the next
  // turn, not this one.
  switch (operationDirection) {
    case OperationDirection::LeftToRight:
      for (int i = 0; i < n; ++i) {
        Mark(i);
        co_await WaitSeconds(WaitTimeBetweenParts);
      }
      break;
    case OperationDirection::RightToLeft:
      for (int i = n - 1; i >= 0; --i) {
        Mark(i);
        co_await WaitSeconds(WaitTimeBetweenParts);
      }
      break;
    case OperationDirection::InsideOut:
      for (int i = 0; i <= n / 2; ++i) {
        // An even count has no middle part, so the half offset starts from the two central ones.
        // With 5 parts the order is 2, then 3 and 1, then 4 and 0; with 4 parts it is 2 and 1,
        // then 3 and 0.
        float h = n * 0.5f, a = n % 2 == 1 ? 0.0f : 0.5f;
        int up = int(std::trunc(h + a + i)), down = int(std::trunc(h - a - i));
        if (up < n) Mark(up);
        if (down >= 0) Mark(down);
        co_await WaitSeconds(WaitTimeBetweenParts);
      }
      break;
    case OperationDirection::OutsideIn:
      // With 5 parts this marks 4 and 0, then 3 and 1, then the middle 2 twice, where the second
      // mark changes nothing.
      for (int i = 0; i <= n / 2; ++i) {
        Mark(n - 1 - i);
        Mark(i);
        co_await WaitSeconds(WaitTimeBetweenParts);
      }
      break;
    default:
      break;
  }
}

void RotatingBillboardScript::OnFrame() {
  if (AdvertisementParts.empty()) return;
  // Taken before the loop so that the end of a turn is noticed in the one frame where the last
  // mark goes. Testing for no marks alone would start a new TurnCycle on each idle frame.
  bool wasTurning = anyTurning();
  float step = Turnspeed * time().deltaTime();
  for (size_t i = 0; i < turn.size() && i < AdvertisementParts.size(); ++i) {
    if (!turn[i] || !AdvertisementParts[i]) continue;
    Transform* t = AdvertisementParts[i]->transform();
    glm::vec3 e = t->localEulerAngles();
    e.y += step;
    t->SetLocalEulerAngles(e);
    turned[i] += step;
    if (turned[i] > 120) {
      glm::vec3 now = t->localEulerAngles();
      // Snaps the overshoot back to a multiple of 120: 121.5 becomes 120, and 361.2 wraps to 1.2
      // and becomes 0. A tiny negative yaw plus 360 can round to exactly 360, which the check
      // below turns into 0.
      float yaw = std::fmod(now.y, 360.0f);
      if (yaw < 0) yaw += 360;
      now.y = std::trunc(yaw / 120) * 120;
      if (now.y >= 360) now.y = 0;
      t->SetLocalEulerAngles(now);
      turn[i] = false;
    }
  }
  if (wasTurning && !anyTurning()) {
    // The cycler runs before the new cycle is started, so the coming turn already uses the next
    // direction.
    if (auto* cycler = gameObject()->GetComponent<AnimationCycler>()) cycler->AnimationEnded();
    StartCoroutine(TurnCycle());
  }
  ApplyPosters();
}

void RotatingBillboardScript::ApplyPosters() {
  struct Slot {
    const std::string& poster;
    std::string& applied;
    size_t k;
  };
  // Poster 2 goes on face 0, poster 1 on face 1 and poster 3 on face 2. The lower-case members
  // remember what was applied, so the parts are walked again just when a poster name changes.
  Slot slots[] = {{Advertisement2, advertisement2, 0}, {Advertisement1, advertisement1, 1}, {Advertisement3, advertisement3, 2}};
  for (Slot& s : slots) {
    if (s.poster.empty() || s.poster == s.applied) continue;
    for (auto& part : AdvertisementParts) {
      if (!part) continue;
      // A slat's faces: the material slots of its own renderer, or (a slat built of face
      // objects) the k-th face's material.
      std::shared_ptr<Material> face;
      if (auto* r = part->GetComponent<MeshRenderer>(); r && r->sharedMaterials.size() > s.k) face = r->sharedMaterials[s.k];
      else if (Transform* f = part->transform()->GetChild(int(s.k)))
        if (auto* fr = f->gameObject()->GetComponent<MeshRenderer>()) face = fr->sharedMaterial();
      if (face) face->mainTexture = s.poster;
    }
    s.applied = s.poster;
  }
}

void AnimationCycler::RegisterOperations() {
  Field("OperationDirectionLabel", &AnimationCycler::OperationDirectionLabel);
  Field("rotatingBillboardScript", &AnimationCycler::rotatingBillboardScript);
  Op("AnimationEnded", &AnimationCycler::AnimationEnded);
  Op("UpdateAnimationLabel", &AnimationCycler::UpdateAnimationLabel);
}

void AnimationCycler::OnStart() {
  // The script on this same object replaces any reference the scene had set.
  rotatingBillboardScript = gameObject()->GetComponent<RotatingBillboardScript>();
  UpdateAnimationLabel();
}

std::string AnimationCycler::GetDescription(int direction) {
  switch (direction) {
    case 0: return "All at once";
    case 1: return "Left to right";
    case 2: return "Right to left";
    case 3: return "Inside out";
    case 4: return "Outside in";
    default: return "Unknown";
  }
}

void AnimationCycler::AnimationEnded() {
  RotatingBillboardScript* b = rotatingBillboardScript.get();
  // Covers a call that comes before OnStart has filled the reference.
  if (!b) b = gameObject()->GetComponent<RotatingBillboardScript>();
  if (!b) return;
  int next = int(b->operationDirection) + 1;
  // After OutsideIn the order starts again at 0; a value outside the range also returns there.
  if (next < 0 || next > int(OperationDirection::OutsideIn)) next = 0;
  b->operationDirection = OperationDirection(next);
  UpdateAnimationLabel();
}

void AnimationCycler::UpdateAnimationLabel() {
  RotatingBillboardScript* b = rotatingBillboardScript.get();
  if (Text* label = OperationDirectionLabel.get(); label && b) label->text = GetDescription(int(b->operationDirection));
}

}  // namespace tv
