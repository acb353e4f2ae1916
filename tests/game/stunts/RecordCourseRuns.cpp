// Drives every stunt course with the test driver and keeps each finished run's ghost file as
// the course test's fixture: record_course_runs OUT_DIR [COURSE...]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "CourseAutopilot.h"
#include "platform/io/AtomicFile.h"

using namespace tv;
using namespace tv::test;

// Each course gets a scene of its own, so one run's store and progress do not reach the next. The
// exit code is 2 for a missing folder argument, 1 when a course failed and 0 otherwise.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: record_course_runs OUT_DIR [COURSE...]\n");
    return 2;
  }
  std::filesystem::path out = argv[1];
  std::vector<int> courses;
  for (int i = 2; i < argc; ++i) courses.push_back(std::atoi(argv[i]));
  if (courses.empty())
    for (int i = 0; i < 12; ++i) courses.push_back(i);
  int failures = 0;
  for (int c : courses) {
    CourseScene s(c);
    CourseAutopilot pilot;
    pilot.Plan(*s.m()->course());
    int frames = 0;
    bool trace = std::getenv("TRACE") != nullptr;
    // The pilot sets its axes before each frame is run and ends the loop by returning false. The
    // cap of 60 * 240 = 14400 frames, four minutes at 60 frames a second, stops a car that is
    // stuck.
    while (pilot.Frame(s) && frames < 60 * 240) {
      s.t.Frames(1);
      ++frames;
      if (trace && frames % 15 == 0 && s.m()->currentPlayer) {
        glm::vec3 p = s.m()->currentPlayer->transform()->position();
        std::printf("  %5d  %6.1f %6.1f %6.1f  %5.0f km/h  point %zu (%.0f)%s\n", frames, p.x, p.y, p.z,
                    s.m()->car_Controller ? s.m()->car_Controller->speed : 0.0f, pilot.next,
                    pilot.route.empty() ? 0.0f : pilot.route[std::min(pilot.next, pilot.route.size() - 1)].kmh,
                    s.m()->isMissionFailed ? " FAILED" : "");
      }
    }
    // The completion screen comes up a while after the finish line, so the loop above may end
    // before it. These 200 frames are a little over three seconds.
    for (int i = 0; i < 200 && !s.Completed(); ++i) s.t.Frames(1);
    auto path = StuntGhost::instance ? StuntGhost::instance->GhostPath(c) : std::nullopt;
    auto text = path ? ReadFile(*path) : IoResult<std::string>::Failure("no ghost");
    glm::vec3 p = s.m()->currentPlayer ? s.m()->currentPlayer->transform()->position() : glm::vec3(0);
    // A run counts only when the completion screen is up and its ghost file could be read. A
    // failed course is reported and the remaining ones still run.
    if (!s.Completed() || !text) {
      std::printf("course %d: NOT finished after %d frames, %d retries, car at %.1f %.1f %.1f, route point %zu/%zu\n", c,
                  frames, pilot.retries, p.x, p.y, p.z, pilot.next, pilot.route.size());
      ++failures;
      continue;
    }
    // The number is padded to two digits, so course 3 is written as course_03.ghost.
    auto target = out / fmt::format("course_{:02d}.ghost", c);
    if (!WriteFileAtomic(target, text.Value())) ++failures;
    std::printf("course %d: finished in %s, %d retries, %zu bytes -> %s\n", c,
                s.store->GetString(fmt::format("StuntsLevel{}", c)).c_str(), pilot.retries, text.Value().size(),
                target.string().c_str());
  }
  return failures ? 1 : 0;
}
