#include "platform/core/Log.h"

#include <cstdio>

namespace tv {

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Log: return "log";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
  std::lock_guard lock(mutex_);
  if (lines_.size() >= kMaxLines) lines_.erase(lines_.begin(), lines_.begin() + kMaxLines / 2);
  lines_.push_back({level, std::string(text)});
  bool echo = level == LogLevel::Log ? echoLogs_ : echoWarnings_;
  if (echo) std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(text.size()), text.data());
}

std::vector<LogLine> Log::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

bool Log::Contains(std::string_view needle) const { return Count(needle) > 0; }

size_t Log::Count(std::string_view needle) const {
  std::lock_guard lock(mutex_);
  size_t n = 0;
  for (auto& l : lines_)
    if (l.text.find(needle) != std::string::npos) ++n;
  return n;
}

void Log::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace tv
