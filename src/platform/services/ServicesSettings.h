#pragma once
// Where the game's online services are: the configuration server and the connectivity probe.
// Read from assets/services.json (or the file given with --services); the environment variable
// TORQUEVILLE_CONFIG_SERVER, when set, replaces the server address.
//
//   { "configServer": "http://127.0.0.1:8765", "connectivityUrl": "", "requestTimeoutMs": 5000 }
#include <cstddef>
#include <filesystem>
#include <string>

namespace tv {

class Log;

struct ServicesSettings {
  std::string configServer;     // base address, http or https; empty: no server
  std::string connectivityUrl;  // empty: the server's own /generate_204
  int requestTimeoutMs = 5000;  // sign-in, fetch and upload, the whole exchange
  int connectTimeoutMs = 2000;
  size_t maxConfigBytes = 256 * 1024;  // a longer configuration is refused
  int analyticsUploadSeconds = 30;     // how often queued events are sent

  std::string ProbeUrl() const;
  // A missing or damaged file gives the defaults above (no server) and a warning.
  static ServicesSettings Load(const std::filesystem::path& file, Log& log);
  // TORQUEVILLE_CONFIG_SERVER, when set and non-empty.
  void ApplyEnvironment(Log& log);
};

// http:// or https:// followed by a host: anything else is not used as an address.
bool IsHttpAddress(const std::string& address);

}  // namespace tv
