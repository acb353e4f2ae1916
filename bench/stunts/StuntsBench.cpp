// The stunt scene headless: the busiest course replayed from its recorded run (logic, physics,
// no drawing), timed per frame; how much faster than real time a ghost replays; how many bytes a
// minute of driving takes in a ghost file.
#include <chrono>
#include <cstdio>
#include <fmt/format.h>

#include "game/stunts/CourseScene.h"  // tests/game/stunts
#include "platform/io/AtomicFile.h"

using namespace tv;
using namespace tv::test;
using WallClock = std::chrono::steady_clock;

int main(int argc, char** argv) {
  int course = argc > 1 ? std::atoi(argv[1]) : 11;
  std::filesystem::path runs = TV_BENCH_RUNS;
  auto file = runs / fmt::format("course_{:02d}.ghost", course);
  auto text = ReadFile(file);
  auto run = text ? GhostRun::Parse(text.Value()) : std::nullopt;
  if (!run) {
    std::fprintf(stderr, "stunts bench: cannot read %s\n", file.string().c_str());
    return 1;
  }
  double bestFrameMs = 1e9, bestX = 0;
  for (int rep = 0; rep < 5; ++rep) {
    GhostReplayRequest request{file};
    CourseScene s(course, &request);
    int frames = 0;
    auto t0 = WallClock::now();
    while (!request.finished && frames < 60 * 600) {
      s.t.Frames(1);
      ++frames;
    }
    double wall = std::chrono::duration<double>(WallClock::now() - t0).count();
    if (!request.finished) {
      std::fprintf(stderr, "stunts bench: the run did not finish\n");
      return 1;
    }
    double game = frames / 60.0;
    bestFrameMs = std::min(bestFrameMs, wall * 1000 / frames);
    bestX = std::max(bestX, game / wall);
  }
  double minutes = run->inputs.size() * (1.0 / 50) / 60;
  std::printf("BENCH stunts_frame_ms %.4f ms\n", bestFrameMs);
  std::printf("BENCH ghost_replay_x %.0f x\n", bestX);
  std::printf("BENCH ghost_bytes_per_min %.0f bytes\n", text.Value().size() / minutes);
  return 0;
}
