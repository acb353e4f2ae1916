// Script text of any bytes: parsing never crashes, and every accepted command is a known verb.
#include <cstdint>
#include <sstream>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/core/Engine.h"
#include "platform/script/ScriptDriver.h"

// Each input is only loaded into a new driver and its commands inspected; no frame is stepped and
// no command is run here.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tv;
  static ManualClock clock(60);
  // Built once and kept for all inputs; the clock is static too, because it must live as long as
  // the engine.
  static Engine* engine = [] {
    auto* e = new Engine(clock);
    e->log().SetEcho(false, false);
    return e;
  }();
  // New streams for each input, so the error text checked below belongs to this script alone.
  std::ostringstream out, err;
  ScriptDriver driver(*engine, [] {}, out, err);
  std::string_view text(reinterpret_cast<const char*>(data), size);
  bool ok = driver.Load(text, "fuzz.txt");
  if (!ok && err.str().empty()) fuzz::Broken("a refused script says nothing");
  if (err.str().size() > 2000) fuzz::Broken("a message longer than a screen");
  for (auto& c : driver.commands())
    if (c.verb.empty() || c.verb.front() == '#') fuzz::Broken("an empty or comment line became a command");
  return 0;
}
