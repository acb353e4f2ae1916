/*
 * Checks an address and passes it to the engine's UrlOpener service. The scheme is matched in
 * either case, something must follow it, and spaces or control characters anywhere reject the
 * whole address.
 */
#include "game/shell/UrlOpener.h"

#include <cctype>

#include "platform/core/Engine.h"

namespace tv {

namespace {
// The prefix must be given in lower case, because the lowering is done on s alone.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}
bool IsWebAddress(std::string_view url) {
  std::string_view rest;
  if (StartsWithNoCase(url, "https://")) rest = url.substr(8);
  else if (StartsWithNoCase(url, "http://")) rest = url.substr(7);
  else return false;
  if (rest.empty()) return false;
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;  // no spaces or controls
  return true;
}
}  // namespace

bool OpenAddress(Engine& engine, std::string_view url) {
  if (!IsWebAddress(url)) {
    engine.log().Warningf("Not opening \"{}\": only http:// and https:// addresses are opened", url);
    return false;
  }
  engine.log().Infof("Open address: {}", url);
  if (UrlOpener* opener = engine.Get<UrlOpener>()) return opener->Open(url);
  // With no opener provided, a logged address still counts as success.
  return true;
}

}  // namespace tv
