#include "platform/ads/AdSettings.h"

#include "platform/core/Log.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/Json.h"

namespace tv::ads {

namespace {

Creative ReadCreative(const OrderedJson& j) {
  Creative c;
  if (j.is_object()) {
    c.title = j.value("title", "");
    c.line = j.value("line", "");
    c.art = j.value("art", "");
  }
  return c;
}

}  // namespace

AdSettings AdSettings::Load(const std::filesystem::path& file, Log& log) {
  AdSettings s;
  auto off = [&](const std::string& why) {
    log.Warningf("Ads: {}; ads are off this run", why);
    AdSettings none;
    none.enabled = false;
    return none;
  };
  auto text = ReadFile(file);
  if (!text) return off(fmt::format("cannot read the ads settings {} ({})", file.string(), text.Error()));
  auto parsed = ParseJson(text.Value());
  if (!parsed || !parsed.Value().is_object()) return off(fmt::format("the ads settings {} are damaged", file.string()));
  const OrderedJson& j = parsed.Value();
  try {
    s.enabled = j.value("enabled", true);
    s.initLatency = j.value("initLatency", s.initLatency);
    if (auto it = j.find("adapters"); it != j.end() && it->is_array()) {
      s.adapters.clear();
      for (auto& a : *it) s.adapters.emplace_back(a.at("name").get<std::string>(), a.value("ready", true));
    }
    if (auto it = j.find("formats"); it != j.end() && it->is_object()) {
      for (auto& [name, f] : it->items()) {
        auto format = ParseFormat(name);
        if (!format) {
          log.Warningf("Ads: the settings name an unknown format '{}'; ignored", name);
          continue;
        }
        FormatSettings& fs = s.format(*format);
        fs.fill = f.value("fill", fs.fill);
        fs.latency = f.value("latency", fs.latency);
        fs.error = f.value("error", fs.error);
        if (fs.latency < 0) fs.latency = 0;
      }
    }
    if (auto it = j.find("lengths"); it != j.end() && it->is_object()) {
      s.interstitialLength = it->value("interstitial", s.interstitialLength);
      s.appOpenLength = it->value("appopen", s.appOpenLength);
      s.rewardedLength = it->value("rewarded", s.rewardedLength);
    }
    if (auto it = j.find("creatives"); it != j.end() && it->is_array() && !it->empty()) {
      s.creatives.clear();
      for (auto& c : *it) s.creatives.push_back(ReadCreative(c));
    }
    if (auto it = j.find("banners"); it != j.end() && it->is_array() && !it->empty()) {
      s.banners.clear();
      for (auto& c : *it) s.banners.push_back(ReadCreative(c));
    }
    if (auto it = j.find("rectangles"); it != j.end() && it->is_array() && !it->empty()) {
      s.rectangles.clear();
      for (auto& c : *it) s.rectangles.push_back(ReadCreative(c));
    }
    if (auto it = j.find("consent"); it != j.end() && it->is_object()) {
      s.consentGeography = it->value("geography", s.consentGeography);
      s.deviceHashedId = it->value("deviceHashedId", s.deviceHashedId);
    }
  } catch (const nlohmann::json::exception& e) {
    return off(fmt::format("the ads settings {} are damaged ({})", file.string(), e.what()));
  }
  return s;
}

}  // namespace tv::ads
