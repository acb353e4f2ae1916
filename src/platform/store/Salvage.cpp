#include "platform/store/Salvage.h"

#include <algorithm>
#include <bit>
#include <fstream>
#include <limits>
#include <map>
#include <system_error>

namespace fs = std::filesystem;

namespace tv {

std::optional<Store::Value> RowValue(int64_t type, StoredClass valueClass, int64_t number, std::string_view text) {
  if (type == int64_t(Store::Type::Int) && valueClass == StoredClass::Integer &&
      number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max())
    return Store::Value(int32_t(number));
  // Floats are kept as their 32-bit pattern.
  if (type == int64_t(Store::Type::Float) && valueClass == StoredClass::Integer && number >= 0 &&
      number <= std::numeric_limits<uint32_t>::max())
    return Store::Value(std::bit_cast<float>(uint32_t(number)));
  if (type == int64_t(Store::Type::String) && valueClass == StoredClass::Text) return Store::Value(std::string(text));
  return std::nullopt;
}

namespace {

// The store never sets a page size, so a file whose header is gone most likely used this one.
constexpr uint32_t kDefaultPageSize = 4096;
constexpr uint8_t kInteriorIndexPage = 0x02;
constexpr uint8_t kLeafIndexPage = 0x0A;
constexpr uint32_t kWalMagic = 0x377f0682;  // | 1: checksums in big-endian words

uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint16_t Be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

// SQLite's variable-length integer; 0 when it runs past `end`.
size_t Varint(const uint8_t* p, const uint8_t* end, uint64_t& out) {
  uint64_t v = 0;
  for (size_t i = 0; i < 8; ++i) {
    if (p + i >= end) return 0;
    v = v << 7 | (p[i] & 0x7f);
    if (!(p[i] & 0x80)) {
      out = v;
      return i + 1;
    }
  }
  if (p + 8 >= end) return 0;
  out = v << 8 | p[8];
  return 9;
}

bool ValidPageSize(uint32_t size) { return size >= 512 && size <= 65536 && std::has_single_bit(size); }

// The WAL's running checksum over `data` (a multiple of 8 bytes), continuing from s.
void WalChecksum(bool bigEndian, const uint8_t* data, size_t size, uint32_t s[2]) {
  for (size_t i = 0; i + 8 <= size; i += 8) {
    uint32_t x0, x1;
    if (bigEndian) {
      x0 = Be32(data + i);
      x1 = Be32(data + i + 4);
    } else {
      x0 = uint32_t(data[i]) | uint32_t(data[i + 1]) << 8 | uint32_t(data[i + 2]) << 16 | uint32_t(data[i + 3]) << 24;
      x1 = uint32_t(data[i + 4]) | uint32_t(data[i + 5]) << 8 | uint32_t(data[i + 6]) << 16 |
           uint32_t(data[i + 7]) << 24;
    }
    s[0] += x0 + s[1];
    s[1] += x1 + s[0];
  }
}

// The database as SQLite would see it: the file's pages with the WAL's committed frames on top.
class PageImage {
 public:
  PageImage(std::string_view db, std::string_view wal) : db_(db) {
    auto* bytes = reinterpret_cast<const uint8_t*>(db.data());
    headerValid_ = db.size() >= 100 && db.substr(0, 16) == std::string_view("SQLite format 3\0", 16);
    uint32_t pageSize = 0;
    if (headerValid_) {
      pageSize = Be16(bytes + 16) == 1 ? 65536 : Be16(bytes + 16);
      if (!ValidPageSize(pageSize)) headerValid_ = false;
    }
    // A header that says UTF-16 belongs to a file the store did not write.
    if (headerValid_ && Be32(bytes + 56) > 1) foreign_ = true;
    size_t count = 0;
    if (headerValid_) {
      pageSize_ = pageSize;
      usable_ = pageSize - std::min<uint32_t>(bytes[20], pageSize - 480);
      // The size in the header counts only when it was written by the same change as the rest.
      // Beyond the file's end (a file cut short) its pages are missing, and lost.
      size_t inFile = (db.size() + pageSize - 1) / pageSize;
      uint32_t inHeader = Be32(bytes + 28);
      count =
          inHeader != 0 && Be32(bytes + 24) == Be32(bytes + 92) ? std::min<size_t>(inHeader, inFile + 65536) : inFile;
    } else {
      pageSize_ = usable_ = kDefaultPageSize;
      count = (db.size() + pageSize_ - 1) / pageSize_;
    }
    ApplyWal(wal, count);
    pages_.resize(count);
    for (size_t i = 0; i < count; ++i) {
      if (pages_[i]) continue;
      size_t offset = i * pageSize_;
      if (offset + pageSize_ <= db.size()) {
        pages_[i] = bytes + offset;
      } else if (offset < db.size()) {
        // A file cut short mid-page: the part that is there, the rest as zeros.
        partial_.assign(pageSize_, 0);
        std::copy(bytes + offset, bytes + db.size(), partial_.begin());
        pages_[i] = partial_.data();
      }
    }
    // The free list as the newest first page (the WAL's, when it has one) records it.
    if (const uint8_t* first = Page(1); first && std::string_view(reinterpret_cast<const char*>(first), 16) ==
                                                     std::string_view("SQLite format 3\0", 16))
      firstFreeTrunk_ = Be32(first + 32);
  }

  bool Foreign() const { return foreign_; }
  uint32_t Count() const { return uint32_t(pages_.size()); }
  uint32_t Usable() const { return usable_; }
  uint32_t FirstFreeTrunk() const { return firstFreeTrunk_; }
  // Page `number` (from 1), or null when it is out of range or missing.
  const uint8_t* Page(uint32_t number) const {
    return number >= 1 && number <= pages_.size() ? pages_[number - 1] : nullptr;
  }

 private:
  // Frames count only up to the last commit whose checksums and salts hold; later ones are a
  // change that never finished.
  void ApplyWal(std::string_view wal, size_t& count) {
    if (wal.size() < 32) return;
    auto* w = reinterpret_cast<const uint8_t*>(wal.data());
    uint32_t magic = Be32(w);
    if ((magic & ~1u) != kWalMagic) return;
    bool bigEndian = magic & 1;
    uint32_t pageSize = Be32(w + 8);
    if (!ValidPageSize(pageSize) || (headerValid_ && pageSize != pageSize_)) return;
    uint32_t s[2] = {0, 0};
    WalChecksum(bigEndian, w, 24, s);
    if (s[0] != Be32(w + 24) || s[1] != Be32(w + 28)) return;
    std::vector<std::pair<uint32_t, const uint8_t*>> pending;
    std::map<uint32_t, const uint8_t*> committed;
    size_t frameSize = 24 + size_t(pageSize);
    size_t committedCount = 0;
    for (size_t offset = 32; offset + frameSize <= wal.size(); offset += frameSize) {
      const uint8_t* frame = w + offset;
      if (Be32(frame + 8) != Be32(w + 16) || Be32(frame + 12) != Be32(w + 20)) break;
      WalChecksum(bigEndian, frame, 8, s);
      WalChecksum(bigEndian, frame + 24, pageSize, s);
      if (s[0] != Be32(frame + 16) || s[1] != Be32(frame + 20)) break;
      uint32_t number = Be32(frame);
      if (number == 0) break;
      pending.emplace_back(number, frame + 24);
      if (uint32_t sizeAfter = Be32(frame + 4)) {
        for (auto& [n, data] : pending) committed[n] = data;
        pending.clear();
        committedCount = sizeAfter;
      }
    }
    if (committed.empty() || committedCount > committed.rbegin()->first + (wal.size() + db_.size()) / pageSize) return;
    if (!headerValid_) pageSize_ = usable_ = pageSize;
    count = committedCount;
    pages_.assign(count, nullptr);
    for (auto& [n, data] : committed)
      if (n <= count) pages_[n - 1] = data;
  }

  std::string_view db_;
  bool headerValid_ = false;
  bool foreign_ = false;
  uint32_t pageSize_ = kDefaultPageSize;
  uint32_t usable_ = kDefaultPageSize;
  uint32_t firstFreeTrunk_ = 0;
  std::vector<const uint8_t*> pages_;
  std::vector<uint8_t> partial_;
};

struct Column {
  StoredClass storedClass = StoredClass::Other;
  int64_t number = 0;
  std::string_view text;
};

// One record of three columns (key, type, value); false when it is not one.
bool DecodeRecord(std::string_view payload, Column (&columns)[3]) {
  auto* p = reinterpret_cast<const uint8_t*>(payload.data());
  const uint8_t* end = p + payload.size();
  uint64_t headerSize = 0;
  size_t n = Varint(p, end, headerSize);
  if (!n || headerSize > payload.size()) return false;
  const uint8_t* type = p + n;
  const uint8_t* headerEnd = p + headerSize;
  const uint8_t* body = headerEnd;
  for (Column& column : columns) {
    uint64_t serial = 0;
    size_t len = type < headerEnd ? Varint(type, headerEnd, serial) : 0;
    if (!len) return false;
    type += len;
    if (serial >= 1 && serial <= 6) {
      static constexpr size_t kSizes[] = {0, 1, 2, 3, 4, 6, 8};
      size_t size = kSizes[serial];
      if (size_t(end - body) < size) return false;
      // Big-endian two's complement, sign-extended from its first byte.
      int64_t v = int8_t(body[0]);
      for (size_t i = 1; i < size; ++i) v = int64_t(uint64_t(v) << 8 | body[i]);
      column = {StoredClass::Integer, v, {}};
      body += size;
    } else if (serial == 8 || serial == 9) {
      column = {StoredClass::Integer, int64_t(serial - 8), {}};
    } else if (serial >= 13 && serial % 2 == 1) {
      uint64_t size = (serial - 13) / 2;
      if (uint64_t(end - body) < size) return false;
      column = {StoredClass::Text, 0, std::string_view(reinterpret_cast<const char*>(body), size)};
      body += size;
    } else {
      return false;
    }
  }
  // Exactly our three columns, filling the record to its end: garbage rarely manages that.
  return type == headerEnd && body == end;
}

class Reader {
 public:
  explicit Reader(const PageImage& image) : image_(image), overflow_(image.Count() + 1, false) {}

  Salvage Run() {
    Salvage result;
    if (image_.Foreign()) return result;
    std::vector<bool> free = FreePages();
    int readPages = 0, readRows = 0;
    // Page 1 holds the schema, never a row of ours.
    for (uint32_t number = 2; number <= image_.Count(); ++number) {
      const uint8_t* page = image_.Page(number);
      if (free[number]) continue;
      int before = int(rows_.size());
      if (page && ReadIndexPage(page, result)) {
        // Most pages are leaves; the few interior ones hold a handful of rows each.
        if (page[0] == kLeafIndexPage) {
          ++readPages;
          readRows += int(rows_.size()) - before;
        }
      } else {
        unreadable_.push_back(number);
      }
    }
    // A page that is all zeros, or one of a row's overflow pages, held no rows of its own. One
    // that starts with a page number in range is most likely the overflow page of a row on a
    // lost page (garbage seldom does that).
    for (uint32_t number : unreadable_) {
      const uint8_t* page = image_.Page(number);
      bool blank = page && std::all_of(page, page + image_.Usable(), [](uint8_t b) { return b == 0; });
      bool overflowLike = page && Be32(page) <= image_.Count();
      if (!overflow_[number] && !blank && !overflowLike) ++result.unreadablePages;
    }
    result.averageRowsPerPage = readPages ? (readRows + readPages / 2) / readPages : 0;
    result.entries.reserve(rows_.size());
    for (auto& [key, value] : rows_) result.entries.push_back({key, Store::Type(value.index()), std::move(value)});
    return result;
  }

 private:
  // The pages of the free list, which may hold old rows that were since deleted.
  std::vector<bool> FreePages() const {
    std::vector<bool> free(image_.Count() + 1, false);
    uint32_t trunk = image_.FirstFreeTrunk();
    for (uint32_t steps = 0; trunk >= 2 && trunk <= image_.Count() && !free[trunk] && steps < image_.Count(); ++steps) {
      free[trunk] = true;
      const uint8_t* page = image_.Page(trunk);
      if (!page) break;
      uint32_t leaves = std::min(Be32(page + 4), image_.Usable() / 4 - 2);
      for (uint32_t i = 0; i < leaves; ++i)
        if (uint32_t leaf = Be32(page + 8 + 4 * i); leaf >= 2 && leaf <= image_.Count()) free[leaf] = true;
      trunk = Be32(page);
    }
    return free;
  }

  // False when the page is not a sound page of an index tree (the table is one: it has no rowid).
  bool ReadIndexPage(const uint8_t* page, Salvage& result) {
    uint8_t kind = page[0];
    if (kind != kLeafIndexPage && kind != kInteriorIndexPage) return false;
    bool interior = kind == kInteriorIndexPage;
    uint32_t usable = image_.Usable();
    uint32_t headerSize = interior ? 12 : 8;
    uint32_t cells = Be16(page + 3);
    uint32_t contentStart = Be16(page + 5) == 0 ? 65536 : Be16(page + 5);
    if (headerSize + 2 * cells > usable || contentStart < headerSize + 2 * cells || contentStart > usable) return false;
    if (page[7] > 60) return false;  // more fragmented bytes than SQLite ever leaves
    if (interior && !InRange(Be32(page + 8))) return false;
    for (uint32_t i = 0; i < cells; ++i) {
      uint32_t offset = Be16(page + headerSize + 2 * i);
      if (offset < contentStart || offset >= usable) return false;
    }
    for (uint32_t i = 0; i < cells; ++i) {
      std::string payload;
      Column columns[3];
      uint32_t offset = Be16(page + headerSize + 2 * i);
      std::optional<Store::Value> value;
      if (ReadCell(page, offset, interior, payload) && DecodeRecord(payload, columns) &&
          columns[0].storedClass == StoredClass::Text && columns[1].storedClass == StoredClass::Integer)
        value = RowValue(columns[1].number, columns[2].storedClass, columns[2].number, columns[2].text);
      if (value)
        rows_.emplace(std::string(columns[0].text), std::move(*value));
      else
        ++result.unreadableRows;
    }
    return true;
  }

  bool InRange(uint32_t number) const { return number >= 2 && number <= image_.Count(); }

  // The cell's whole payload, its overflow pages followed; false when any of it is missing.
  bool ReadCell(const uint8_t* page, uint32_t offset, bool interior, std::string& payload) {
    uint32_t usable = image_.Usable();
    const uint8_t* end = page + usable;
    const uint8_t* p = page + offset + (interior ? 4 : 0);
    if (p >= end) return false;
    uint64_t size = 0;
    size_t n = Varint(p, end, size);
    if (!n) return false;
    p += n;
    // No row is larger than every page of the file together.
    if (size > uint64_t(image_.Count()) * usable) return false;
    // How much of a payload an index page keeps in the cell itself.
    uint64_t maxLocal = (uint64_t(usable) - 12) * 64 / 255 - 23;
    uint64_t minLocal = (uint64_t(usable) - 12) * 32 / 255 - 23;
    uint64_t local = size;
    if (size > maxLocal) {
      local = minLocal + (size - minLocal) % (usable - 4);
      if (local > maxLocal) local = minLocal;
    }
    if (uint64_t(end - p) < local + (local < size ? 4 : 0)) return false;
    payload.assign(reinterpret_cast<const char*>(p), local);
    if (local == size) return true;
    uint32_t next = Be32(p + local);
    std::vector<uint32_t> chain;
    // The pages of a chain held part of this row, whole or not: losing one costs this row only.
    auto done = [&](bool whole) {
      for (uint32_t number : chain) overflow_[number] = true;
      return whole;
    };
    while (payload.size() < size) {
      if (!InRange(next) || std::find(chain.begin(), chain.end(), next) != chain.end()) return done(false);
      chain.push_back(next);
      const uint8_t* overflow = image_.Page(next);
      if (!overflow) return done(false);
      size_t take = std::min<uint64_t>(size - payload.size(), usable - 4);
      payload.append(reinterpret_cast<const char*>(overflow + 4), take);
      next = Be32(overflow);
    }
    return done(true);
  }

  const PageImage& image_;
  std::vector<bool> overflow_;
  std::vector<uint32_t> unreadable_;
  // A key met twice (a damaged file may hold a stray copy of a page) keeps the first.
  std::map<std::string, Store::Value> rows_;
};

// A progress store is a few pages; a file far larger is not one worth holding in memory.
constexpr uintmax_t kLargestFile = 256u << 20;

std::string ReadAll(const fs::path& path) {
  std::error_code ec;
  uintmax_t size = fs::file_size(path, ec);
  if (ec || size > kLargestFile) return {};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

Salvage SalvageBytes(std::string_view db, std::string_view wal) {
  PageImage image(db, wal);
  return Reader(image).Run();
}

Salvage SalvageFile(const fs::path& file) {
  std::string db = ReadAll(file);
  fs::path walFile = file;
  walFile += "-wal";
  std::string wal = ReadAll(walFile);
  return SalvageBytes(db, wal);
}

}  // namespace tv
