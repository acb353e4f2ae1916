// Cost of a save-file write: WriteFileAtomic against a bare open/write/fsync/close/rename of the
// same ~1.5 KB (no unique temporary, no folder sync).
//
//   bench_io [FOLDER] [ITERATIONS]     (FOLDER defaults to the system temp folder; 300 iterations)
//
// Prints on stdout, medians per write:
//   BENCH atomic_write_us <v> us
//   BENCH bare_write_us <v> us
//   RATIO atomic_write_vs_bare <v>
#include "platform/io/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/BareWrite.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using tv::bench::BareWrite;
using tv::bench::Median;

}  // namespace

int main(int argc, char** argv) {
  fs::path base = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
  int iterations = argc > 2 ? std::max(1, std::atoi(argv[2])) : 300;

  std::string pattern = (base / "tv_bench_io_XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    std::fprintf(stderr, "cannot create a folder in %s\n", base.c_str());
    return 1;
  }
  fs::path dir = pattern;
  // About the size of a car's save file.
  std::string bytes(1500, 'x');
  const fs::path atomicTarget = dir / "Atomic_Save.txt";
  const fs::path bareTarget = dir / "Bare_Save.txt";
  const fs::path bareTemp = dir / "Bare_Save.txt.tmp";

  std::vector<double> atomicUs, bareUs;
  bool ok = true;
  const int warmup = 10;
  // Interleaved so both see the same disk state and background load.
  for (int i = 0; i < warmup + iterations && ok; ++i) {
    bytes[i % bytes.size()] = char('a' + i % 26);
    auto t0 = Clock::now();
    auto status = tv::WriteFileAtomic(atomicTarget, bytes);
    auto t1 = Clock::now();
    bool bare = BareWrite(bareTarget, bareTemp, bytes);
    auto t2 = Clock::now();
    if (!status || !bare) {
      std::fprintf(stderr, "write failed: %s\n", status ? "bare write" : status.Error().c_str());
      ok = false;
    }
    if (i < warmup) continue;
    atomicUs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    bareUs.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
  if (!ok) return 1;

  double atomic = Median(atomicUs), bare = Median(bareUs);
  std::printf("BENCH atomic_write_us %.1f us\n", atomic);
  std::printf("BENCH bare_write_us %.1f us\n", bare);
  std::printf("RATIO atomic_write_vs_bare %.3f\n", atomic / bare);
  return 0;
}
