#pragma once
// The debug log: three levels, kept in memory so tests and the script driver can read it back.
// Headless runs echo warnings and errors to standard error (see SetEcho).
#include <fmt/format.h>

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

enum class LogLevel { Log, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

// Text as it may be shown in a message: control bytes (NUL included) escaped as \xNN and cut to
// `max` bytes with a note of how much more there was, so a bad input never floods a terminal.
std::string ShownText(std::string_view text, size_t max = 400);

class Log {
 public:
  void Write(LogLevel level, std::string_view text);
  void Info(std::string_view text) { Write(LogLevel::Log, text); }
  void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  void Error(std::string_view text) { Write(LogLevel::Error, text); }

  template <class... A>
  void Infof(fmt::format_string<A...> f, A&&... a) { Info(fmt::format(f, std::forward<A>(a)...)); }
  template <class... A>
  void Warningf(fmt::format_string<A...> f, A&&... a) { Warning(fmt::format(f, std::forward<A>(a)...)); }
  template <class... A>
  void Errorf(fmt::format_string<A...> f, A&&... a) { Error(fmt::format(f, std::forward<A>(a)...)); }

  // Which levels are echoed to stderr as they are written (default: warnings and errors).
  void SetEcho(bool logs, bool warningsAndErrors) { echoLogs_ = logs; echoWarnings_ = warningsAndErrors; }

  // Copies, so callers may read while other threads write.
  std::vector<LogLine> Lines() const;
  bool Contains(std::string_view needle) const;
  size_t Count(std::string_view needle) const;
  void Clear();

  // A long session must not grow: the ad and menu code alone write about 80 lines a round trip,
  // so a line count cap was reached only after many hours of steady growth. Past this many bytes
  // (text plus each line's own storage) the oldest half of the lines is dropped.
  static constexpr size_t kMaxBytes = 256 * 1024;
  // Bytes held now, by the same measure.
  size_t HeldBytes() const;

 private:
  static size_t Cost(const LogLine& line) { return sizeof(LogLine) + line.text.capacity(); }
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
  size_t bytes_ = 0;
  bool echoLogs_ = false;
  bool echoWarnings_ = true;
};

const char* LevelName(LogLevel level);

}  // namespace tv
