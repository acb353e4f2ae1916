/*
 * Asks the server for the configuration and turns every outcome into a ConfigResponse whose origin
 * tells the caller where the values came from. FetchConfigs loads the cache first, because it
 * supplies both the etag for the request and the fallback for a failure. A fresh answer replaces
 * the cache, a confirmed one reuses it, and the failure paths end in FromCache.
 */
#include "platform/services/RemoteConfigClient.h"

#include "platform/core/Log.h"
#include "platform/io/AtomicFile.h"
#include "platform/services/ServiceSession.h"

namespace tv {

// A missing, unreadable or damaged file gives a cache with `present` false, so callers test that
// one flag. A missing file is normal on a first run and is not logged.
RemoteConfigClient::Cache RemoteConfigClient::LoadCache() const {
  Cache cache;
  std::filesystem::path file = session_.dataFolder() / kCacheFile;
  auto text = ReadFile(file);
  if (!text) {
    if (!text.IsNotFound()) session_.log().Warningf("Remote configuration: cannot read the cache ({})", text.Error());
    return cache;
  }
  auto json = ParseJson(text.Value());
  // The order matters: each key is looked up only after the value is known to be an object that
  // holds it. The etag is optional, and without one the next request is simply unconditional.
  bool good = json && json.Value().is_object() && json.Value().contains("config") &&
              json.Value()["config"].is_object() &&
              (!json.Value().contains("etag") || json.Value()["etag"].is_string());
  if (!good) {
    // Once moved, the file reads as missing, so later fetches do not report the same damage again.
    IoStatus moved = QuarantineFile(file, ".corrupt");
    session_.log().Warningf("Remote configuration: the cache {} is damaged; moved aside{}", file.string(),
                            moved ? "" : " failed: " + moved.Error());
    return cache;
  }
  cache.present = true;
  cache.config = json.Value()["config"];
  if (json.Value().contains("etag")) cache.etag = json.Value()["etag"].get<std::string>();
  return cache;
}

void RemoteConfigClient::SaveCache(const std::string& etag, const OrderedJson& config) const {
  OrderedJson doc = OrderedJson::object();
  doc["etag"] = etag;
  doc["config"] = config;
  auto text = DumpJsonLine(doc);
  if (!text) return;
  IoStatus saved = WriteFileAtomic(session_.dataFolder() / kCacheFile, text.Value());
  if (!saved) session_.log().Warningf("Remote configuration: cannot cache the configuration ({})", saved.Error());
}

ConfigResponse RemoteConfigClient::FromCache(const Cache& cache, const std::string& why) const {
  ConfigResponse r;
  if (cache.present) {
    session_.log().Warningf("Remote configuration: {}; using the cached values", why);
    r.requestOrigin = ConfigOrigin::Cached;
    r.config = cache.config;
  } else {
    session_.log().Warningf("Remote configuration: {}; using the defaults", why);
    r.requestOrigin = ConfigOrigin::Default;
  }
  return r;
}

ConfigResponse RemoteConfigClient::FetchConfigs(const UserAttributes& user, const AppAttributes& app,
                                                HttpCancel* cancel) {
  Cache cache = LoadCache();
  OrderedJson body = OrderedJson::object();
  body["userAttributes"] = {{"expansionFlag", user.expansionFlag}};
  body["appAttributes"] = {{"level", app.level}, {"score", app.score}, {"appVersion", app.appVersion}};
  std::string bodyText = DumpJsonLine(body).Ok() ? DumpJsonLine(body).Value() : "{}";

  HttpResponse res;
  // At most two requests: only a 401 on the first leads to a second. A 401 on the second leaves
  // the loop and is handled below like other error statuses.
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Built anew on each pass, because the session copies its current token into the headers at
    // this point.
    HttpRequest req = session_.Request("POST", "/v1/config");
    req.body = bodyText;
    // Sent only when there is a cached configuration to serve if the server answers 304.
    if (cache.present && !cache.etag.empty()) req.headers.push_back("If-None-Match: " + cache.etag);
    res = HttpPerform(req, cancel);
    if (!(res.Answered() && res.status == 401) || attempt == 1) break;
    // The server forgot the sign-in (it restarted): sign in once more and ask again.
    session_.ForgetToken();
    std::string error;
    if (!session_.SignInAnonymously(error, cancel)) return FromCache(cache, error);
  }

  if (!res.Answered())
    return FromCache(cache, res.TimedOut() ? "the server did not answer in time" : "no answer (" + res.error + ")");
  // A 304 without a cache has nothing to confirm, so it falls through to the status check and
  // yields the defaults.
  if (res.status == 304 && cache.present) {
    ConfigResponse r;
    r.requestOrigin = ConfigOrigin::Remote;  // the server confirmed the cached copy is current
    r.config = cache.config;
    return r;
  }
  if (res.status != 200) return FromCache(cache, "the server answered with status " + std::to_string(res.status));
  auto json = ParseJson(res.body);
  if (!json || !json.Value().is_object()) return FromCache(cache, "the server's answer is not a JSON object");

  // Must come before the move below, which takes the configuration out of `json`.
  SaveCache(res.Header("etag"), json.Value());
  ConfigResponse r;
  r.requestOrigin = ConfigOrigin::Remote;
  r.config = std::move(json).Value();
  return r;
}

}  // namespace tv
