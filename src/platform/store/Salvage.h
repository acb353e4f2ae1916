#pragma once
// Reads back what can still be read of a damaged progress-store file, page by page.
//
// SQLite stops a query at the first damaged page, so a store with one bad page would give up
// every row after it. This reader goes through the file's pages itself (with the committed
// frames of its WAL on top), takes every row of the key-value table from each page that still
// holds together, and skips the rest. It never writes to the file.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/Store.h"

namespace tv {

struct Salvage {
  std::vector<Store::Entry> entries;  // sorted by key, each key once
  int unreadableRows = 0;             // rows found on a sound page that did not decode
  int unreadablePages = 0;            // pages that are no longer a page of the store
  int averageRowsPerPage = 0;         // over the leaf pages that were read, for the estimate
  // Rows lost, estimated: the ones seen but unreadable and a sound page's worth per lost page.
  int EstimatedLost() const { return unreadableRows + unreadablePages * averageRowsPerPage; }
};

// The file and, when it exists, "<file>-wal" beside it. A missing or unreadable file gives nothing.
Salvage SalvageFile(const std::filesystem::path& file);
// The same from the bytes of a database file and of its WAL (empty: none).
Salvage SalvageBytes(std::string_view db, std::string_view wal);

// How the store reads one stored row: a key of text, the value's type and the value (an integer
// or a text) as SQLite holds them. Nothing when the row is not one the store writes.
enum class StoredClass { Integer, Text, Other };
std::optional<Store::Value> RowValue(int64_t type, StoredClass valueClass, int64_t number, std::string_view text);

}  // namespace tv
