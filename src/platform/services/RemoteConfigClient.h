#pragma once
// Fetches the app configuration (one JSON object of keys) from the configuration server.
// The last good answer is cached in the data folder (written atomically); when the server
// cannot give one the cache serves, and without a cache every key reads as missing.
// The answer is data only: it is parsed as JSON and nothing in it is run.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/io/Json.h"

namespace tv {

class ServiceSession;
class HttpCancel;

enum class ConfigOrigin { Default = 0, Cached = 1, Remote = 2 };

// The attribute records sent with every fetch.
struct UserAttributes {
  bool expansionFlag = false;
};
struct AppAttributes {
  int32_t level = 0;
  int32_t score = 0;
  std::string appVersion;
};

struct ConfigResponse {
  ConfigOrigin requestOrigin = ConfigOrigin::Default;
  OrderedJson config = OrderedJson::object();  // always an object
};

class RemoteConfigClient {
 public:
  explicit RemoteConfigClient(ServiceSession& session) : session_(session) {}

  // Blocking, for a worker thread. Never fails: a server that cannot give a configuration (no
  // answer, an error status, garbage, too long) logs one warning and the cache or the defaults serve.
  ConfigResponse FetchConfigs(const UserAttributes& user, const AppAttributes& app,
                              HttpCancel* cancel = nullptr);

  static constexpr const char* kCacheFile = "remote_config.json";

 private:
  struct Cache {
    bool present = false;
    std::string etag;
    OrderedJson config;
  };
  Cache LoadCache() const;
  void SaveCache(const std::string& etag, const OrderedJson& config) const;
  ConfigResponse FromCache(const Cache& cache, const std::string& why) const;

  ServiceSession& session_;
};

}  // namespace tv
