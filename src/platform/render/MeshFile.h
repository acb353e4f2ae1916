#pragma once
// Meshes read from Wavefront OBJ text: positions, normals, texture coordinates; triangles, quads
// and polygons (fanned); 1-based and negative (relative) indices. Corners with no normal get the
// smooth normal of the faces around their position. Materials, groups, lines and points are
// ignored. Anything that does not parse, points outside its lists or is larger than a game model
// can be is logged and gives null: the caller keeps its own fallback.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/render/Mesh.h"

namespace tv {

class Log;

struct MeshFileLimits {
  size_t maxBytes = 16u << 20;      // file size
  size_t maxVertices = 1u << 20;    // distinct corners after merging, and each of v / vt / vn
  size_t maxTriangles = 1u << 21;
  size_t maxPolygonCorners = 256;   // one face
};

// `name` becomes the mesh's name and prefixes the warnings.
std::shared_ptr<Mesh> ParseObj(std::string_view text, const std::string& name, Log& log, const MeshFileLimits& limits = {});
std::shared_ptr<Mesh> LoadObjFile(const std::filesystem::path& path, Log& log, const MeshFileLimits& limits = {});

// Model files by asset name ("models/car_body.obj", relative to the content folder), each read
// once: every later request, a failed one included, gets the same answer without touching the disk.
class MeshLibrary {
 public:
  MeshLibrary(std::filesystem::path root, Log& log) : root_(std::move(root)), log_(log) {}
  std::shared_ptr<Mesh> Get(const std::string& assetName);
  size_t filesRead() const { return filesRead_; }

 private:
  std::filesystem::path root_;
  Log& log_;
  std::unordered_map<std::string, std::shared_ptr<Mesh>> meshes_;
  size_t filesRead_ = 0;
};

}  // namespace tv
