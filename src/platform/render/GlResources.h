#pragma once
// GPU copies of meshes and pictures, made on first use and refreshed when a mesh's revision
// changes; entries of meshes nobody holds any more are dropped. Also the shader helpers.
#include <epoxy/gl.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/Mesh.h"

namespace tv {

class Log;

// `prelude` (shaders::Prelude) goes before both sources: the version line of the context's language.
GLuint CompileProgram(const std::string& prelude, const char* vertexSource, const char* fragmentSource, Log& log,
                      const char* name);

// Attribute locations 3-9 (model and normal matrix) read one value per instance; the pass
// points them into its instance buffer before each draw.
struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  glm::vec3 boundsMin{0}, boundsMax{0};  // of the vertices drawn, for culling
  // Every edge, with vertices at one spot counted as one, is shared by exactly two triangles that
  // run it in opposite directions: from any side only the faces turned towards the viewer are
  // nearest, so the shadow pass may skip the others.
  bool closed = false;
};

// Whether the triangles close into a consistently wound surface (see GpuMesh::closed).
bool IsClosedSurface(const std::vector<glm::vec3>& positions, const std::vector<uint32_t>& triangles);

// Meshes with the same vertices and triangles share one GPU copy (builders often make a box or a
// wheel per object), so their renderers draw together in one instanced call.
class MeshCache {
 public:
  ~MeshCache();
  const GpuMesh& Get(const std::shared_ptr<Mesh>& mesh);
  void DropUnused();  // once a frame
  size_t gpuMeshCount() const;

 private:
  struct Shared {
    std::vector<float> vertices;  // interleaved as uploaded, to tell equal meshes apart exactly
    std::vector<uint32_t> indices;
    GpuMesh gpu;
  };
  struct Entry {
    std::weak_ptr<Mesh> mesh;
    uint64_t revision = 0;
    std::shared_ptr<Shared> shared;
  };
  std::shared_ptr<Shared> Find(std::vector<float> vertices, std::vector<uint32_t> indices, const Mesh& m);
  static void Upload(Shared& s, const Mesh& m);
  static void Free(GpuMesh& g);
  std::unordered_map<const Mesh*, Entry> entries_;
  std::unordered_multimap<uint64_t, std::shared_ptr<Shared>> byContent_;
};

struct GpuTexture {
  GLuint id = 0;
  int width = 0, height = 0;
};

class TextureCache {
 public:
  // `resolve` turns an asset name into a file path.
  TextureCache(std::function<std::filesystem::path(const std::string&)> resolve, Log& log);
  ~TextureCache();
  // Null texture (id 0) when the picture is missing or broken: logged once per name.
  // `repeat`: tiled (materials); otherwise clamped at the edges (UI pictures).
  const GpuTexture& Get(const std::string& assetName, bool repeat = true);

 private:
  std::function<std::filesystem::path(const std::string&)> resolve_;
  Log& log_;
  std::unordered_map<std::string, GpuTexture> textures_;
};

GLuint UploadTexture(int w, int h, const void* rgba, bool mipmaps, bool repeat);

}  // namespace tv
