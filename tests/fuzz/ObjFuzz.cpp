// OBJ text of any bytes: never a crash; a mesh that comes out only points at its own vertices.
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/render/MeshFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tv;
  MeshFileLimits limits;
  limits.maxBytes = 1u << 20;
  limits.maxVertices = 1u << 16;
  limits.maxTriangles = 1u << 17;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto mesh = ParseObj(text, "fuzz.obj", fuzz::QuietLog(), limits);
  if (!mesh) return 0;
  if (mesh->indices.empty() || mesh->indices.size() % 3 != 0) fuzz::Broken("a mesh without whole triangles");
  for (uint32_t i : mesh->indices)
    if (i >= mesh->positions.size()) fuzz::Broken("an index past the vertices");
  if (!mesh->normals.empty() && mesh->normals.size() != mesh->positions.size()) fuzz::Broken("normals and positions differ in count");
  return 0;
}
