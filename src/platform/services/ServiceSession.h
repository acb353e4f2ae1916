#pragma once
// The game's identity at the configuration server: an anonymous sign-in that gives a random
// token, kept in the data folder with owner-only permissions so later runs are signed in
// already. The token goes only into the Authorization header; it is never logged.
// Thread-safe: the remote configuration and the analytics uploads use it from worker threads.
#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>

#include "platform/net/Http.h"
#include "platform/services/ServicesSettings.h"

namespace tv {

class Log;

class ServiceSession {
 public:
  ServiceSession(ServicesSettings settings, std::filesystem::path dataFolder, Log& log);

  const ServicesSettings& settings() const { return settings_; }
  const std::filesystem::path& dataFolder() const { return dataFolder_; }
  Log& log() const { return log_; }

  // The platform is usable when an address is configured.
  bool Initialize(std::string& error) const;
  bool IsSignedIn() const;
  // Blocking: asks the server for a new token and stores it.
  bool SignInAnonymously(std::string& error, HttpCancel* cancel = nullptr);
  // The server no longer knows the token (it restarted): drop it so the next step signs in again.
  void ForgetToken();

  // A request to the server's `path` carrying the token and the configured time-outs.
  HttpRequest Request(const std::string& method, const std::string& path) const;

  static constexpr const char* kTokenFile = "services_token";

 private:
  ServicesSettings settings_;
  std::filesystem::path dataFolder_;
  Log& log_;
  mutable std::mutex mutex_;
  std::string token_;
};

// A token is 16..128 letters and digits: anything else read from disk or the server is ignored.
bool IsValidToken(const std::string& token);

}  // namespace tv
