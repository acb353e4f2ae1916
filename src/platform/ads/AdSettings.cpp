/*
 * Turns the settings JSON into an AdSettings that starts from the built-in defaults, so the file
 * needs to name only what it changes. Load reads the file once, then works through it section by
 * section, giving each nested object its own JsonMemberReader with a context string that tells
 * which part a warning is about. The three creative lists share one helper.
 */
#include "platform/ads/AdSettings.h"

#include "platform/core/Log.h"
#include "platform/io/Json.h"

namespace tv::ads {

namespace {

Creative ReadCreative(const OrderedJson& j, const std::string& context, Log& log) {
  Creative c;
  JsonMemberReader r(j, context, &log);
  r.Read("title", c.title);
  r.Read("line", c.line);
  r.Read("art", c.art);
  return c;
}

// The caller passes its current list as `fallback` and assigns the result back. A missing member
// keeps that list silently; a member that is not an array, or is an empty one, keeps it with a
// warning. A usable list replaces the fallback whole, it does not add to it.
std::vector<Creative> ReadCreatives(const OrderedJson& j, const char* member, const std::string& context, Log& log,
                                    std::vector<Creative> fallback) {
  auto it = j.find(member);
  if (it == j.end()) return fallback;
  if (!it->is_array() || it->empty()) {
    log.Warningf("{}: member \"{}\" is not a list of creatives; kept the built-in ones", context, member);
    return fallback;
  }
  std::vector<Creative> out;
  for (auto& c : *it) out.push_back(ReadCreative(c, context + " " + member, log));
  return out;
}

}  // namespace

// A member of the wrong type keeps its default with a warning, as every settings file does; only
// a file that cannot be read as an object switches ads off.
AdSettings AdSettings::Load(const std::filesystem::path& file, Log& log) {
  auto json = ReadJsonObjectFile(file, log, {"Ads", "ads are off this run"});
  if (!json) {
    // `enabled` defaults to true, so it has to be cleared here.
    AdSettings none;
    none.enabled = false;
    return none;
  }
  AdSettings s;
  const OrderedJson& j = *json;
  const std::string context = "Ads: " + file.string();
  JsonMemberReader r(j, context, &log);
  r.Read("enabled", s.enabled);
  r.Read("initLatency", s.initLatency);
  if (auto it = j.find("adapters"); it != j.end() && it->is_array()) {
    // A list in the file replaces the built-in adapters, and an empty array leaves none.
    s.adapters.clear();
    for (auto& a : *it) {
      JsonMemberReader ar(a, context + " adapter", &log);
      std::string name;
      bool ready = true;
      if (!ar.Read("name", name) || name.empty()) {
        log.Warningf("{}: an adapter has no name; skipped", context);
        continue;
      }
      ar.Read("ready", ready);
      s.adapters.emplace_back(name, ready);
    }
  }
  if (auto it = j.find("formats"); it != j.end() && it->is_object()) {
    for (auto& [name, f] : it->items()) {
      auto format = ParseFormat(name);
      if (!format) {
        log.Warningf("Ads: the settings name an unknown format '{}'; ignored", name);
        continue;
      }
      // A reference into `s`, so the reads below change the result directly; members the file
      // leaves out keep their defaults.
      FormatSettings& fs = s.format(*format);
      JsonMemberReader fr(f, context + " format " + name, &log);
      fr.Read("fill", fs.fill);
      fr.Read("latency", fs.latency);
      fr.Read("error", fs.error);
      // A negative wait becomes 0: -2 in the file gives 0.
      if (fs.latency < 0) fs.latency = 0;
    }
  }
  if (auto it = j.find("lengths"); it != j.end()) {
    JsonMemberReader lr(*it, context + " lengths", &log);
    lr.Read("interstitial", s.interstitialLength);
    lr.Read("appopen", s.appOpenLength);
    lr.Read("rewarded", s.rewardedLength);
  }
  // The moved-out list comes back as the result when the file has no usable one.
  s.creatives = ReadCreatives(j, "creatives", context, log, std::move(s.creatives));
  s.banners = ReadCreatives(j, "banners", context, log, std::move(s.banners));
  s.rectangles = ReadCreatives(j, "rectangles", context, log, std::move(s.rectangles));
  if (auto it = j.find("consent"); it != j.end()) {
    JsonMemberReader cr(*it, context + " consent", &log);
    cr.Read("geography", s.consentGeography);
    cr.Read("deviceHashedId", s.deviceHashedId);
  }
  return s;
}

}  // namespace tv::ads
