#pragma once
// Outcome of a file or format operation: success, or a message the log can show as it is.
// File code never throws past its interface; callers decide whether a failure is a warning.
#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace tv {

class IoStatus {
 public:
  static IoStatus Success() { return IoStatus(); }
  static IoStatus Failure(std::string message, std::error_code code = {}) {
    IoStatus s;
    s.failed_ = true;
    s.message_ = std::move(message);
    s.code_ = code;
    return s;
  }

  bool Ok() const { return !failed_; }
  explicit operator bool() const { return Ok(); }
  // Empty on success.
  const std::string& Error() const { return message_; }
  // The system error behind the failure, when there was one (ENOENT tells "missing" from "broken").
  std::error_code Code() const { return code_; }
  bool IsNotFound() const { return code_ == std::errc::no_such_file_or_directory; }

 private:
  bool failed_ = false;
  std::string message_;
  std::error_code code_;
};

template <class T>
class IoResult {
 public:
  static IoResult Success(T value) {
    IoResult r;
    r.value_ = std::move(value);
    return r;
  }
  static IoResult Failure(std::string message, std::error_code code = {}) {
    IoResult r;
    r.status_ = IoStatus::Failure(std::move(message), code);
    return r;
  }
  // Passes on another operation's failure.
  static IoResult Failure(IoStatus status) {
    IoResult r;
    r.status_ = status.Ok() ? IoStatus::Failure("failed") : std::move(status);
    return r;
  }

  bool Ok() const { return value_.has_value(); }
  explicit operator bool() const { return Ok(); }
  // Only valid when Ok().
  const T& Value() const& { return *value_; }
  T& Value() & { return *value_; }
  T&& Value() && { return std::move(*value_); }
  const std::string& Error() const { return status_.Error(); }
  std::error_code Code() const { return status_.Code(); }
  bool IsNotFound() const { return status_.IsNotFound(); }
  const IoStatus& Status() const { return status_; }

 private:
  IoResult() = default;
  std::optional<T> value_;
  IoStatus status_;
};

}  // namespace tv
