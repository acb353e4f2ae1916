#pragma once
// One recorded attempt at a stunt course: the car's inputs for every physics step from the
// moment the car is spawned, and the moments the engine was started and the car was put back
// after a failure. The simulation is deterministic, so replaying the inputs reproduces the run.
//
// Text file, one line each (values quantised so a replay feeds exactly what was driven):
//   torqueville-ghost 1
//   course <index> car <id>     steps <n>   start <step>   finish <step> <mm:ss>  (finish -1 --:-- when unfinished)
//   run <count> <throttle> <brake> <steer> <handbrake> <boost> <reversing>    held for <count> steps
//   steer <count> <throttle> <brake> <handbrake> <boost> <reversing> <steer>...  pedals held, one
//                                                steering value per step
//   event <step> start | event <step> retry <x> <y> <z> <qw> <qx> <qy> <qz>  (hexadecimal floats)
//   sum <fnv-1a of every byte before this line, 8 hex digits>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

class VehicleController;

struct GhostInput {
  uint8_t throttle = 0, brake = 0;  // 0..255
  int8_t steer = 0;                 // -127..127
  uint8_t handbrake = 0, boost = 0;
  bool reversing = false;
  bool operator==(const GhostInput&) const = default;

  // What the car is driving with now, rounded to the steps above.
  static GhostInput From(const VehicleController& car);
  // Writes these inputs into the car (the values it drives with on its next step).
  void ApplyTo(VehicleController& car) const;
};

struct GhostEvent {
  enum class Kind { Start, Retry };
  int64_t step = 0;  // before this physics step
  Kind kind = Kind::Start;
  glm::vec3 position{0};  // Retry: where the car was put back
  glm::quat rotation{1, 0, 0, 0};
};

struct GhostRun {
  static constexpr std::string_view kMagic = "torqueville-ghost 1";
  int course = 0;
  int car = 0;                     // the catalogue car it was driven with ("PlayerVehicleID")
  std::vector<GhostInput> inputs;  // one per physics step
  std::vector<GhostEvent> events;  // in step order
  int64_t startStep = -1;          // the engine start
  int64_t finishStep = -1;         // the step the finish was crossed after; -1: unfinished
  std::string finishTime = "--:--";  // the mission clock at the finish

  bool finished() const { return finishStep >= 0 && startStep >= 0; }
  // Steps from the engine start to the finish: what makes one run better than another.
  int64_t drivingSteps() const { return finished() ? finishStep - startStep : INT64_MAX; }

  std::string Serialize() const;
  // Null and a reason when the text is not a whole, untouched ghost of a course.
  static std::optional<GhostRun> Parse(std::string_view text, std::string* error = nullptr);
};

}  // namespace tv
