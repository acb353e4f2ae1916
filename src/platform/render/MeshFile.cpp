/*
 * Reads OBJ text into one triangle mesh, or logs a warning and returns null at the first thing it
 * cannot accept. Lines are taken in order: v, vt and vn fill lists, and faces refer back into
 * them, each distinct corner becoming one output vertex. After the last line the corners are
 * turned into the mesh's arrays, and normals the file did not give are computed. MeshLibrary reads
 * a name once and keeps the result, failures included.
 */
#include "platform/render/MeshFile.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <vector>

#include "platform/core/Log.h"

namespace tv {

namespace {

// OBJ indexes position, texture and normal separately, a mesh has one index for all three, so the
// triple is what identifies a vertex. A cube with 8 positions and 6 normals has 24 distinct
// corners.
struct Corner {
  int64_t p = -1, t = -1, n = -1;  // zero-based; -1 when the corner leaves it out
  bool operator==(const Corner&) const = default;
};

// Uses the same three fields as ==, as the map requires. Adding 1 turns a part left out into 0,
// and the multiplications spread the small, neighbouring indices.
struct CornerHash {
  size_t operator()(const Corner& c) const {
    uint64_t h = uint64_t(c.p) * 0x9E3779B97F4A7C15ull;
    h ^= uint64_t(c.t + 1) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= uint64_t(c.n + 1) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    return size_t(h);
  }
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Splits a line into words (no allocation: views into the text).
int Words(std::string_view line, std::string_view* out, int max) {
  int n = 0;
  size_t i = 0;
  while (i < line.size() && n < max) {
    while (i < line.size() && IsSpace(line[i])) ++i;
    size_t start = i;
    while (i < line.size() && !IsSpace(line[i])) ++i;
    if (i > start) out[n++] = line.substr(start, i - start);
  }
  while (i < line.size() && IsSpace(line[i])) ++i;
  // The result can be larger than the number of words stored, so a caller must check it before
  // reading that many.
  return i < line.size() ? max + 1 : n;  // max + 1: more words than asked for
}

std::optional<float> Number(std::string_view s) {
  float v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars stops at the first character it cannot use, so the end is compared to refuse
  // "1.5x". It also accepts "inf" and "nan", which isfinite turns away.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// One index of a face corner: 1-based, or negative counting back from the last one read so far.
// Empty means "not given". False when it is not an index or names no element.
bool Index(std::string_view s, size_t count, int64_t& out) {
  if (s.empty()) {
    out = -1;
    return true;
  }
  int64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v == 0) return false;
  // With 10 elements read, 3 becomes 2 and -1 becomes 9; -11 becomes -1, which the range check
  // below refuses.
  out = v > 0 ? v - 1 : int64_t(count) + v;
  return out >= 0 && out < int64_t(count);
}

// Good for one text only: Run adds to the member lists and Build moves the triangles out. It keeps
// references to the name, log and limits, which must outlive it.
class Parser {
 public:
  Parser(const std::string& name, Log& log, const MeshFileLimits& limits) : name_(name), log_(log), limits_(limits) {}

  std::shared_ptr<Mesh> Run(std::string_view text) {
    if (text.size() > limits_.maxBytes) {
      Fail(fmt::format("{} bytes is more than a model may have", text.size()));
      return nullptr;
    }
    size_t pos = 0;
    while (pos < text.size()) {
      // A line ends at LF, CR LF or a lone CR. A plain scan: find_first_of searches its set once
      // per character, which was the parser's single largest cost.
      size_t end = pos;
      while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
      ++line_;
      std::string_view l = text.substr(pos, end - pos);
      // At the end of the text the compare sees an empty rest and 1 is added, which puts pos past
      // the size and ends the loop.
      pos = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
      if (size_t hash = l.find('#'); hash != std::string_view::npos) l = l.substr(0, hash);
      if (!Line(l)) return nullptr;
    }
    if (triangles_.empty()) {
      line_ = 0;
      Fail("no faces");
      return nullptr;
    }
    return Build();
  }

 private:
  static constexpr int kMaxWords = 8;

  // Logs why the file is refused; false so callers can return it.
  bool Fail(const std::string& why) {
    if (line_ > 0) log_.Warningf("MeshFile: {}: line {}: {}; the model is not used", name_, line_, why);
    else log_.Warningf("MeshFile: {}: {}; the model is not used", name_, why);
    return false;
  }

  bool Line(std::string_view l) {
    std::string_view w[kMaxWords];
    int n = Words(l, w, kMaxWords);
    if (n == 0) return true;
    std::string_view key = w[0];
    // A face gets the raw rest of the line, because a polygon may have more corners than w has
    // room for. The key is a view into l, so the difference of the pointers is its offset.
    if (key == "f") return Face(l.substr(size_t(key.data() - l.data()) + 1));
    if (key == "v" || key == "vn" || key == "vt") {
      // v x y z [w]; vn x y z; vt u [v [w]]
      int need = key == "vt" ? 1 : 3;
      int most = key == "vn" ? 3 : key == "v" ? 4 : 3;
      // n counts the key too, hence n - 1. An overlong line comes back as 9 words and is refused
      // here, before the loop could read past the end of w.
      if (n - 1 < need || n - 1 > most) return Fail(fmt::format("'{}' needs {} to {} numbers", key, need, most));
      float v[4] = {0, 0, 0, 0};
      for (int i = 1; i < n; ++i) {
        auto x = Number(w[i]);
        if (!x) return Fail(fmt::format("'{}' is not a number", w[i]));
        v[i - 1] = *x;
      }
      size_t size = key == "v" ? positions_.size() : key == "vn" ? normals_.size() : uvs_.size();
      if (size >= limits_.maxVertices) return Fail(fmt::format("more than {} '{}' entries", limits_.maxVertices, key));
      // A fourth number on v and a third on vt must be valid but are dropped.
      if (key == "v") positions_.push_back({v[0], v[1], v[2]});
      else if (key == "vn") normals_.push_back({v[0], v[1], v[2]});
      else uvs_.push_back({v[0], v[1]});
      return true;
    }
    // Groups, objects, smoothing, materials, lines, points and the like do not change the mesh.
    for (char c : key)
      if (!std::isalpha(static_cast<unsigned char>(c)) && c != '_') return Fail(fmt::format("'{}' is not a statement", key));
    return true;
  }

  bool Face(std::string_view l) {  // the words after "f"
    // The list is a member so that its memory is reused from face to face.
    corners_.clear();
    size_t i = 0;
    while (i < l.size()) {
      while (i < l.size() && IsSpace(l[i])) ++i;
      size_t start = i;
      while (i < l.size() && !IsSpace(l[i])) ++i;
      if (i == start) break;
      if (corners_.size() >= limits_.maxPolygonCorners)
        return Fail(fmt::format("a face with more than {} corners", limits_.maxPolygonCorners));
      std::string_view word = l.substr(start, i - start);
      // p, p/t, p//n or p/t/n
      std::string_view parts[3];
      int count = 0;
      size_t from = 0;
      while (count < 3) {
        size_t slash = word.find('/', from);
        parts[count++] = word.substr(from, slash == std::string_view::npos ? std::string_view::npos : slash - from);
        if (slash == std::string_view::npos) break;
        from = slash + 1;
        // Three parts are filled and yet another slash follows, as in "1/2/3/4".
        if (count == 3) return Fail(fmt::format("'{}' is not a face corner", word));
      }
      Corner c;
      // Parts that were not written are empty and become -1; only the position is required. The
      // sizes are those reached so far, so a face cannot refer to a later line.
      if (parts[0].empty() || !Index(parts[0], positions_.size(), c.p) || !Index(parts[1], uvs_.size(), c.t) ||
          !Index(parts[2], normals_.size(), c.n))
        return Fail(fmt::format("corner '{}' names no vertex read before it", word));
      corners_.push_back(c);
    }
    if (corners_.size() < 3) return Fail("a face needs at least 3 corners");
    // A polygon of n corners makes n - 2 triangles, and triangles_ holds three indices for each
    // one.
    if (triangles_.size() / 3 + corners_.size() - 2 > limits_.maxTriangles)
      return Fail(fmt::format("more than {} triangles", limits_.maxTriangles));
    uint32_t first = Vertex(corners_[0]);
    if (first == kNone) return false;
    uint32_t prev = Vertex(corners_[1]);
    if (prev == kNone) return false;
    // Corners 0 to 4 give 0 1 2, 0 2 3 and 0 3 4, which keeps the polygon's winding.
    for (size_t k = 2; k < corners_.size(); ++k) {  // a fan: convex polygons, as modellers write them
      uint32_t next = Vertex(corners_[k]);
      if (next == kNone) return false;
      triangles_.insert(triangles_.end(), {first, prev, next});
      prev = next;
    }
    return true;
  }

  // Cannot be mistaken for an index as long as maxVertices is no larger than this value.
  static constexpr uint32_t kNone = 0xFFFFFFFFu;

  // Returns the output index of a corner, adding it on first sight. The index is the corner's
  // place in order_, so Build must emit vertices in exactly that order for triangles_ to fit.
  uint32_t Vertex(const Corner& c) {
    auto it = vertices_.find(c);
    if (it != vertices_.end()) return it->second;
    if (order_.size() >= limits_.maxVertices) {
      Fail(fmt::format("more than {} vertices", limits_.maxVertices));
      return kNone;
    }
    uint32_t index = uint32_t(order_.size());
    order_.push_back(c);
    vertices_.emplace(c, index);
    return index;
  }

  std::shared_ptr<Mesh> Build() {
    auto m = std::make_shared<Mesh>();
    m->name = name_;
    m->positions.reserve(order_.size());
    m->normals.reserve(order_.size());
    m->uvs.reserve(order_.size());
    bool anyMissing = false;
    for (const Corner& c : order_) {
      m->positions.push_back(positions_[size_t(c.p)]);
      m->uvs.push_back(c.t >= 0 ? uvs_[size_t(c.t)] : glm::vec2(0));
      glm::vec3 n = c.n >= 0 ? normals_[size_t(c.n)] : glm::vec3(0);
      float len = glm::length(n);
      // Normals from the file are brought to length 1. One that is left out or has almost no
      // length becomes zero, which marks it for the second loop below.
      if (c.n >= 0 && len > 1e-12f) n /= len;
      else anyMissing = true, n = glm::vec3(0);
      m->normals.push_back(n);
    }
    if (anyMissing) {
      // Smooth normals: face normals weighted by the corner's angle (so a fanned polygon counts
      // as much as a triangle), summed at each position of the file, so corners that share a
      // position but not a texture coordinate still shade as one surface.
      std::vector<glm::vec3> sum(positions_.size(), glm::vec3(0));
      for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        size_t p[3] = {size_t(order_[triangles_[i]].p), size_t(order_[triangles_[i + 1]].p), size_t(order_[triangles_[i + 2]].p)};
        // The cross product's length is twice the triangle's area; it is divided out below, so
        // large faces do not outweigh small ones.
        glm::vec3 face = glm::cross(positions_[p[1]] - positions_[p[0]], positions_[p[2]] - positions_[p[0]]);
        float area = glm::length(face);
        // Written as a negated comparison so that NaN is skipped as well.
        if (!(area > 1e-20f)) continue;  // degenerate: no direction
        face /= area;
        for (int k = 0; k < 3; ++k) {
          glm::vec3 e1 = positions_[p[(k + 1) % 3]] - positions_[p[k]], e2 = positions_[p[(k + 2) % 3]] - positions_[p[k]];
          float l1 = glm::length(e1), l2 = glm::length(e2);
          if (l1 <= 0 || l2 <= 0) continue;
          // Rounding can push the cosine slightly past 1, where acos would give NaN.
          float angle = std::acos(std::clamp(glm::dot(e1, e2) / (l1 * l2), -1.0f, 1.0f));
          sum[p[k]] += face * angle;
        }
      }
      for (size_t i = 0; i < order_.size(); ++i) {
        // Normals taken from the file have length 1 by now and are left alone.
        if (m->normals[i] != glm::vec3(0)) continue;
        glm::vec3 s = sum[size_t(order_[i].p)];
        float len = glm::length(s);
        // A position whose faces are all degenerate, or whose normals cancel out, gets straight
        // up, so no zero normal leaves here.
        m->normals[i] = len > 1e-20f ? s / len : glm::vec3(0, 1, 0);
      }
    }
    m->indices = std::move(triangles_);
    return m;
  }

  const std::string& name_;
  Log& log_;
  const MeshFileLimits& limits_;
  size_t line_ = 0;
  std::vector<glm::vec3> positions_, normals_;
  std::vector<glm::vec2> uvs_;
  std::vector<Corner> corners_;
  std::vector<Corner> order_;  // distinct corners, in output order
  std::unordered_map<Corner, uint32_t, CornerHash> vertices_;
  std::vector<uint32_t> triangles_;
};

}  // namespace

std::shared_ptr<Mesh> ParseObj(std::string_view text, const std::string& name, Log& log, const MeshFileLimits& limits) {
  return Parser(name, log, limits).Run(text);
}

std::shared_ptr<Mesh> LoadObjFile(const std::filesystem::path& path, Log& log, const MeshFileLimits& limits) {
  std::error_code ec;
  // The error code overloads report trouble without throwing. A directory is refused here too.
  if (!std::filesystem::is_regular_file(path, ec)) {
    log.Warningf("MeshFile: {}: no such file; the model is not used", path.string());
    return nullptr;
  }
  uintmax_t size = std::filesystem::file_size(path, ec);
  // Checked before the string is allocated, so an oversized file costs no memory.
  if (ec || size > limits.maxBytes) {
    log.Warningf("MeshFile: {}: {}; the model is not used", path.string(),
                 ec ? ec.message() : fmt::format("{} bytes is more than a model may have", size));
    return nullptr;
  }
  std::ifstream in(path, std::ios::binary);
  std::string text(size_t(size), '\0');
  // Also fails when the file holds fewer bytes than its size promised.
  if (!in.read(text.data(), std::streamsize(size))) {
    log.Warningf("MeshFile: {}: cannot be read; the model is not used", path.string());
    return nullptr;
  }
  return ParseObj(text, path.string(), log, limits);
}

// Returns the same shared mesh for each request of a name, so an edit by one user shows for all.
std::shared_ptr<Mesh> MeshLibrary::Get(const std::string& assetName) {
  auto it = meshes_.find(assetName);
  if (it != meshes_.end()) return it->second;
  ++filesRead_;
  auto mesh = LoadObjFile(root_ / assetName, log_);
  if (mesh) mesh->name = assetName;
  // A null is stored as well, so a missing or refused file is tried and logged once and not on
  // every request.
  meshes_.emplace(assetName, mesh);
  return mesh;
}

}  // namespace tv
