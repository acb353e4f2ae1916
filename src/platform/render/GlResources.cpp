/*
 * Turns CPU-side meshes, pictures and shader text into GL objects and keeps them until nobody
 * needs them. A mesh goes through two lookups: by address and revision, then on a miss by its
 * packed contents, so that only contents not yet held reach the GPU. Pictures are looked up by
 * name and wrap mode and kept until their cache is destroyed. Everything here, destructors
 * included, issues GL calls and so needs the context current. DropUnused frees GPU copies, so mesh
 * references handed out before it may be dead afterwards.
 */
#include "platform/render/GlResources.h"

#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/ImageFile.h"

namespace tv {

namespace {
// The shader object is returned even when compiling fails. The log entry is the only sign, and the
// link in CompileProgram then fails too.
GLuint CompileShader(GLenum type, const char* prelude, const char* src, Log& log, const char* name) {
  GLuint s = glCreateShader(type);
  const char* parts[] = {prelude, src};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buf[2048];
    glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
    log.Errorf("Renderer: shader '{}' does not compile: {}", name, buf);
  }
  return s;
}
}  // namespace

// Returns a nonzero program name even after a failed link, so a caller that caches by id, as
// GlRenderer::Lit does, neither retries nor logs again.
GLuint CompileProgram(const std::string& prelude, const char* vs, const char* fs, Log& log, const char* name) {
  GLuint p = glCreateProgram();
  GLuint v = CompileShader(GL_VERTEX_SHADER, prelude.c_str(), vs, log, name);
  GLuint f = CompileShader(GL_FRAGMENT_SHADER, prelude.c_str(), fs, log, name);
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // An attached shader is only flagged here; GL frees it together with the program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char buf[2048];
    glGetProgramInfoLog(p, sizeof buf, nullptr, buf);
    log.Errorf("Renderer: program '{}' does not link: {}", name, buf);
  }
  return p;
}

// Every index must be below positions.size(), as nothing is checked here; Upload passes the list
// that Get has already filtered. A cube passes: its 12 triangles give 36 directed edges, which
// form 18 opposite pairs.
bool IsClosedSurface(const std::vector<glm::vec3>& positions, const std::vector<uint32_t>& triangles) {
  if (triangles.empty()) return false;
  // Weld vertices that share a position (boxes and cylinders split them for their normals), to a
  // hundredth of a millimetre: a seam computed twice (sin 0 and sin 2pi) differs in the last bits.
  std::map<std::array<long, 3>, uint32_t> ids;
  std::vector<uint32_t> weld(positions.size());
  for (size_t i = 0; i < positions.size(); ++i) {
    glm::vec3 p = positions[i] * 1e5f;
    // emplace keeps the id already stored for a known spot, otherwise the current map size becomes
    // the next id. A box's 24 split vertices end up with ids 0 to 7.
    weld[i] = ids.emplace(std::array<long, 3>{std::lround(p.x), std::lround(p.y), std::lround(p.z)}, uint32_t(ids.size())).first->second;
  }
  // Each directed edge once, and its reverse as often as it.
  std::map<std::pair<uint32_t, uint32_t>, int> edges;
  for (size_t t = 0; t + 2 < triangles.size(); t += 3)
    for (int k = 0; k < 3; ++k) {
      uint32_t a = weld[triangles[t + k]], b = weld[triangles[t + (k + 1) % 3]];
      if (a == b) continue;  // a degenerate edge closes nothing
      // A second run in the same direction means a neighbour wound the other way or more than two
      // triangles on one edge.
      if (++edges[{a, b}] > 1) return false;
    }
  // Each count is exactly 1 by now, so finding the reverse edge is enough to prove the pair.
  for (const auto& [e, n] : edges)
    if (!edges.count({e.second, e.first})) return false;
  return true;
}

MeshCache::~MeshCache() {
  for (auto& [hash, shared] : byContent_) Free(shared->gpu);
}

const GpuMesh& MeshCache::Get(const std::shared_ptr<Mesh>& mesh) {
  Entry& e = entries_[mesh.get()];
  // The address alone does not identify a mesh, since a new one can be allocated where a dead one
  // was. The weak pointer tells them apart: it locks to null once its mesh is gone.
  if (!e.shared || e.revision != mesh->revision || e.mesh.lock() != mesh) {
    const Mesh& m = *mesh;
    // Interleaved position, normal, uv; missing normals or uvs read as zero.
    std::vector<float> v;
    v.reserve(m.positions.size() * 8);
    for (size_t i = 0; i < m.positions.size(); ++i) {
      // A vertex without a normal of its own gets one pointing straight up.
      glm::vec3 n = i < m.normals.size() ? m.normals[i] : glm::vec3(0, 1, 0);
      glm::vec2 uv = i < m.uvs.size() ? m.uvs[i] : glm::vec2(0);
      v.insert(v.end(), {m.positions[i].x, m.positions[i].y, m.positions[i].z, n.x, n.y, n.z, uv.x, uv.y});
    }
    // Indices past the vertex list would read outside the buffer: leave such triangles out.
    std::vector<uint32_t> idx;
    idx.reserve(m.indices.size());
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
      if (m.indices[i] < m.positions.size() && m.indices[i + 1] < m.positions.size() && m.indices[i + 2] < m.positions.size())
        idx.insert(idx.end(), {m.indices[i], m.indices[i + 1], m.indices[i + 2]});
    e.mesh = mesh;
    e.revision = mesh->revision;
    e.shared = Find(std::move(v), std::move(idx), m);
  }
  // The GPU copy lives in its own heap object, so the reference survives rehashing of either map.
  // After an edit the old copy also stays until DropUnused.
  return e.shared->gpu;
}

// The hash only narrows the search; the full comparison decides, so a collision costs time but
// never mixes up two meshes.
std::shared_ptr<MeshCache::Shared> MeshCache::Find(std::vector<float> v, std::vector<uint32_t> idx, const Mesh& m) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a over the bytes
  auto mix = [&h](const void* data, size_t bytes) {
    for (const unsigned char *p = static_cast<const unsigned char*>(data), *end = p + bytes; p < end; ++p) h = (h ^ *p) * 1099511628211ull;
  };
  mix(v.data(), v.size() * sizeof(float));
  mix(idx.data(), idx.size() * sizeof(uint32_t));
  auto [first, last] = byContent_.equal_range(h);
  for (auto it = first; it != last; ++it)
    if (it->second->vertices == v && it->second->indices == idx) return it->second;
  auto s = std::make_shared<Shared>();
  s->vertices = std::move(v);
  s->indices = std::move(idx);
  Upload(*s, m);
  byContent_.emplace(h, s);
  return s;
}

void MeshCache::DropUnused() {
  // Entries go first: each holds a reference to its GPU copy, which would otherwise keep the count
  // below above 1.
  for (auto it = entries_.begin(); it != entries_.end();)
    it = it->second.mesh.expired() ? entries_.erase(it) : std::next(it);
  // A GPU copy only the content index still holds (its meshes gone or edited since) goes too.
  for (auto it = byContent_.begin(); it != byContent_.end();) {
    if (it->second.use_count() == 1) {
      Free(it->second->gpu);
      it = byContent_.erase(it);
    } else {
      ++it;
    }
  }
}

size_t MeshCache::gpuMeshCount() const { return byContent_.size(); }

void MeshCache::Upload(Shared& s, const Mesh& m) {
  GpuMesh& g = s.gpu;
  glGenVertexArrays(1, &g.vao);
  glBindVertexArray(g.vao);
  glGenBuffers(1, &g.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(s.vertices.size() * sizeof(float)), s.vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &g.ibo);
  // The vertex array records this binding, so it must be bound before the index buffer is.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(s.indices.size() * sizeof(uint32_t)), s.indices.data(), GL_STATIC_DRAW);
  const GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(0);
  // Each vertex takes 32 bytes: position at byte 0, normal at 12, uv at 24.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  // Enabling and divisor are stored in the vertex array, so once is enough; BindInstances later
  // supplies only the pointers.
  for (GLuint a = 3; a <= 9; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  g.indexCount = GLsizei(s.indices.size());
  g.closed = IsClosedSurface(m.positions, s.indices);
  if (!m.positions.empty()) {
    // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
    // A mesh without positions keeps a zero box.
    g.boundsMin = g.boundsMax = m.positions[0];
    for (const glm::vec3& p : m.positions) g.boundsMin = glm::min(g.boundsMin, p), g.boundsMax = glm::max(g.boundsMax, p);
  }
}

void MeshCache::Free(GpuMesh& g) {
  if (g.vao) glDeleteVertexArrays(1, &g.vao);
  if (g.vbo) glDeleteBuffers(1, &g.vbo);
  if (g.ibo) glDeleteBuffers(1, &g.ibo);
  g = {};
}

GLuint UploadTexture(int w, int h, const void* rgba, bool mipmaps, bool repeat) {
  GLuint t;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // The mipmap filter needs the full chain generated below; without it the texture would be
  // incomplete and could not be sampled properly.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  return t;
}

TextureCache::TextureCache(std::function<std::filesystem::path(const std::string&)> resolve, Log& log)
    : resolve_(std::move(resolve)), log_(log) {}

TextureCache::~TextureCache() {
  for (auto& [k, t] : textures_)
    if (t.id) glDeleteTextures(1, &t.id);
}

const GpuTexture& TextureCache::Get(const std::string& name, bool repeat) {
  // Wrapping is a property of the texture object, so a picture used both tiled and clamped is
  // uploaded twice, under two keys.
  std::string key = repeat ? name : name + "\n(clamped)";
  auto it = textures_.find(key);
  if (it != textures_.end()) return it->second;
  GpuTexture t;
  auto path = resolve_(name);
  if (auto pic = LoadPicture(path)) {
    t.id = UploadTexture(pic->width, pic->height, pic->rgba.data(), true, repeat);
    t.width = pic->width;
    t.height = pic->height;
  } else {
    log_.Warningf("Renderer: picture '{}' is missing or unreadable ({}); drawn plain", name, path.string());
  }
  // Failures are stored too, with id 0, so a missing file is not looked for again at each draw.
  return textures_.emplace(key, t).first->second;
}

}  // namespace tv
