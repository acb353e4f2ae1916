/*
 * Turns each message into bounded, printable text, keeps it in a list behind one mutex and echoes
 * it to standard error if its level is set to echo. Write adds each line's cost to a running byte
 * total and drops the older half once that passes the cap; the readers take the same lock.
 */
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

std::string ShownText(std::string_view text, size_t max) {
  size_t cut = text.size() <= max ? text.size() : max;
  // Never end inside a UTF-8 sequence.
  while (cut < text.size() && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  std::string out;
  out.reserve(cut + 16);
  for (char c : text.substr(0, cut)) {
    // Where char is signed, bytes from 0x80 up are negative and would pass the u < 0x20 test,
    // escaping UTF-8 text.
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) {
      static const char digits[] = "0123456789abcdef";
      out += "\\x";
      out += digits[u >> 4];
      out += digits[u & 15];
    } else {
      out += c;
    }
  }
  // For "aé" (three bytes) and max 2, cut backs up from 2 to 1, giving "a... (2 more bytes)".
  if (cut < text.size()) out += "... (" + std::to_string(text.size() - cut) + " more bytes)";
  return out;
}

namespace {
// Log lines hold what went wrong, not whole inputs: a line may quote a key, a path or a parser's
// view of a file.
constexpr size_t kMaxLineBytes = 2000;

bool NeedsShowing(std::string_view text) {
  if (text.size() > kMaxLineBytes) return true;
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    // Tab and newline alone don't count, but once anything else does, ShownText escapes them too.
    if ((u < 0x20 && c != '\t' && c != '\n') || u == 0x7f) return true;
  }
  return false;
}
}  // namespace

void Log::Write(LogLevel level, std::string_view raw) {
  std::string shown;
  if (NeedsShowing(raw)) shown = ShownText(raw, kMaxLineBytes);
  std::string_view text = shown.empty() ? raw : std::string_view(shown);
  std::lock_guard lock(mutex_);
  lines_.push_back({level, std::string(text)});
  bytes_ += Cost(lines_.back());
  if (bytes_ > kMaxBytes) {
    // A single line gives keep == begin(), so the newest line is never dropped.
    auto keep = lines_.begin() + ptrdiff_t(lines_.size() / 2);
    for (auto it = lines_.begin(); it != keep; ++it) bytes_ -= Cost(*it);
    lines_.erase(lines_.begin(), keep);
  }
  bool echo = level == LogLevel::Log ? echoLogs_ : echoWarnings_;
  if (echo) std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(text.size()), text.data());
}

std::vector<LogLine> Log::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

// Must not lock here: Count does, and std::mutex is not recursive.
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
  bytes_ = 0;
}

size_t Log::HeldBytes() const {
  std::lock_guard lock(mutex_);
  return bytes_;
}

}  // namespace tv
