/*
 * Turns a JSON file into service addresses and limits, then lets the environment override the
 * server. Load returns a fresh object, so ApplyEnvironment must run on its result. Both put
 * addresses through the same prefix check, and ProbeUrl relies on that.
 */
#include "platform/services/ServicesSettings.h"

#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/io/Json.h"

namespace tv {

bool IsHttpAddress(const std::string& address) {
  for (const char* scheme : {"http://", "https://"}) {
    std::string s = scheme;
    if (address.size() > s.size() && address.compare(0, s.size(), s) == 0) return true;
  }
  return false;
}

std::string ServicesSettings::ProbeUrl() const {
  if (!connectivityUrl.empty()) return connectivityUrl;
  if (configServer.empty()) return {};
  std::string base = configServer;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/generate_204";
}

ServicesSettings ServicesSettings::Load(const std::filesystem::path& file, Log& log) {
  ServicesSettings s;
  auto json = ReadJsonObjectFile(file, log, {"Services", "no configuration server"});
  if (!json) return s;
  JsonMemberReader r(*json, file.string(), &log);
  r.Read("configServer", s.configServer);
  r.Read("connectivityUrl", s.connectivityUrl);
  r.Read("requestTimeoutMs", s.requestTimeoutMs);
  r.Read("connectTimeoutMs", s.connectTimeoutMs);
  int maxBytes = int(s.maxConfigBytes);
  // Checked while still signed: -1 converted to size_t would become a huge limit.
  if (r.Read("maxConfigBytes", maxBytes) && maxBytes > 0) s.maxConfigBytes = size_t(maxBytes);
  r.Read("analyticsUploadSeconds", s.analyticsUploadSeconds);
  // These fallbacks repeat the header's defaults; change both together.
  if (s.requestTimeoutMs <= 0) s.requestTimeoutMs = 5000;
  if (s.connectTimeoutMs <= 0) s.connectTimeoutMs = 2000;
  if (s.analyticsUploadSeconds <= 0) s.analyticsUploadSeconds = 30;
  for (std::string* address : {&s.configServer, &s.connectivityUrl}) {
    if (!address->empty() && !IsHttpAddress(*address)) {
      log.Warningf("Services: '{}' in {} is not an http or https address; not used", *address, file.string());
      // A cleared connectivityUrl makes ProbeUrl fall back to configServer.
      address->clear();
    }
  }
  return s;
}

void ServicesSettings::ApplyEnvironment(Log& log) {
  const char* env = std::getenv("TORQUEVILLE_CONFIG_SERVER");
  if (!env || !*env) return;
  if (!IsHttpAddress(env)) {
    log.Warningf("Services: TORQUEVILLE_CONFIG_SERVER '{}' is not an http or https address; not used", env);
    // The address loaded earlier stays in force.
    return;
  }
  configServer = env;
}

}  // namespace tv
