#pragma once
// A camera flight: moves a camera (or any object) through a list of waypoints on a smooth curve,
// turning it towards each waypoint's rotation, or towards `lookAt` when one is set. The garage
// keeps several flights and shows one at a time; a flight marked `playWhenShown` starts the
// moment its object is shown.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/tween/Ease.h"

namespace tv {

class CameraPath : public Component {
 public:
  struct Pose {
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
  };

  std::vector<glm::vec3> waypoints;       // world positions, in order
  std::vector<glm::vec3> waypointAngles;  // Euler degrees (world), one per waypoint; a missing one is 0
  Ref<Transform> target;         // the camera moved; null: this object's own transform
  Ref<Transform> lookAt;         // when set, the camera faces it instead of the waypoint rotations
  float duration = 8;            // seconds from the first waypoint to the last
  bool loop = true;              // start again from the first waypoint at the end
  bool playWhenShown = false;
  Ease ease = Ease::InOutSine;   // over the whole flight
  bool ignoreTimeScale = false;
  Event onComplete;              // a flight that does not loop reached its end

  void Play();   // from the first waypoint
  void Stop();
  bool isPlaying() const { return playing_; }
  float progress() const { return float(progress_); }  // 0..1 along the flight

  // The pose at a share 0..1 of the flight (eased), without moving anything. Catmull-Rom through
  // the waypoints with equal time per segment, so the curve passes through each one.
  Pose Evaluate(float share) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;
  void RegisterOperations() override;

 private:
  void ApplyPose(float share);
  bool playing_ = false;
  double progress_ = 0;  // double: summed frame times end the flight on its last frame
};

}  // namespace tv
