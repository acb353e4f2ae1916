// The reader of damaged store files, on any bytes: a database file and a WAL (the first four bytes
// say how much of the rest is the database). It never crashes, and what it gives back is what the
// store could hold: each key once, in order, every value of the type its row said.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/store/Salvage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tv;
  if (size < 4) return 0;
  uint32_t dbSize = 0;
  std::memcpy(&dbSize, data, 4);
  std::string_view rest(reinterpret_cast<const char*>(data) + 4, size - 4);
  dbSize = uint32_t(std::min<size_t>(dbSize, rest.size()));
  Salvage salvage = SalvageBytes(rest.substr(0, dbSize), rest.substr(dbSize));
  for (size_t i = 0; i < salvage.entries.size(); ++i) {
    const Store::Entry& e = salvage.entries[i];
    if (i > 0 && !(salvage.entries[i - 1].key < e.key)) fuzz::Broken("keys out of order or twice");
    if (size_t(e.type) != e.value.index()) fuzz::Broken("a value of another type than its row");
  }
  if (salvage.unreadablePages < 0 || salvage.unreadableRows < 0 || salvage.EstimatedLost() < 0)
    fuzz::Broken("a negative count");
  return 0;
}
