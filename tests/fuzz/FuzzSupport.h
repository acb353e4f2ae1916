#pragma once
// Shared by the fuzz targets: a quiet log and a scratch folder of this process.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/core/Log.h"

namespace tv::fuzz {

inline Log& QuietLog() {
  static Log* log = [] {
    auto* l = new Log();
    l->SetEcho(false, false);
    return l;
  }();
  log->Clear();  // one input's lines at a time
  return *log;
}

inline const std::filesystem::path& Scratch() {
  // Never destroyed: the exit handler below still needs it.
  static const std::filesystem::path* dir = [] {
    // Memory-backed where there is one: the targets that go through files run several times faster.
    std::error_code ec;
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                              : std::filesystem::temp_directory_path();
    std::string pattern = (base / "tv_fuzz_XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(Scratch(), ec);
    });
    return new std::filesystem::path(pattern);
  }();
  return *dir;
}

// A broken promise of the code under test: stop with a message libFuzzer records as a crash.
[[noreturn]] inline void Broken(const char* what) {
  std::fprintf(stderr, "fuzz: %s\n", what);
  std::abort();
}

}  // namespace tv::fuzz
