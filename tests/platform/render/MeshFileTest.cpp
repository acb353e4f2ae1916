// Model files: what a good OBJ turns into, and that every kind of bad one is refused with a
// warning and no mesh.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <glm/gtc/epsilon.hpp>

#include "platform/core/Log.h"
#include "platform/render/MeshFile.h"

namespace tv {
namespace {

// Each component may be off by less than 1e-4.
bool Near(glm::vec3 a, glm::vec3 b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

// A unit square's corners, counter-clockwise seen from +Z. It holds no faces, so each case appends
// its own.
const char* kSquare = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";

// The expected numbers are those after merging: corners that name the same position, uv and normal
// become one vertex.
struct Good {
  const char* what;
  std::string text;
  size_t vertices;
  std::vector<uint32_t> indices;
};

TEST(MeshFile, ReadsFacesOfEveryForm) {
  // Polygons are cut into a fan from their first corner, so 1 2 3 4 gives 0 1 2 and 0 2 3.
  // Negative indices count back from the latest entry: with four positions, -4 is the first. In
  // the last case 1/2 differs from 1/1 and becomes vertex 3, 3/1 is reused as 2, and 4/1 becomes
  // 4: five vertices from six corners.
  const Good cases[] = {
      {"triangle with uv and normal", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0.25 0.5\nvn 0 0 2\nf 1/1/1 2/1/1 3/1/1\n", 3, {0, 1, 2}},
      {"quad fanned", std::string(kSquare) + "f 1 2 3 4\n", 4, {0, 1, 2, 0, 2, 3}},
      {"negative indices", std::string(kSquare) + "f -4 -3 -2 -1\n", 4, {0, 1, 2, 0, 2, 3}},
      {"pentagon fanned", "v 0 0 0\nv 2 0 0\nv 3 1 0\nv 1 2 0\nv -1 1 0\nf 1 2 3 4 5\n", 5, {0, 1, 2, 0, 2, 3, 0, 3, 4}},
      {"shared corners merged, normal-only corners",
       std::string(kSquare) + "vn 0 0 1\nf 1//1 2//1 3//1\nf 1//1 3//1 4//1\n", 4, {0, 1, 2, 0, 2, 3}},
      {"comments, groups, materials, tabs, CRLF, w",
       "# a model\r\nmtllib car.mtl\r\no Body\r\ng part\r\nusemtl Paint\r\ns 1\r\nv\t0 0 0 1\r\nv 1 0 0\r\nv 0 1 0  # tip\r\n"
       "vt 0 0\r\nvt 1 0\r\nvt 0 1\r\nf 1/1 2/2 3/3\r\nl 1 2\r\n",
       3, {0, 1, 2}},
      {"old Mac line ends: CR alone", "v 0 0 0\rv 1 0 0\rv 0 1 0\rf 1 2 3\r", 3, {0, 1, 2}},
      {"same position, two texture coordinates: two vertices",
       std::string(kSquare) + "vt 0 0\nvt 1 1\nf 1/1 2/1 3/1\nf 1/2 3/1 4/1\n", 5, {0, 1, 2, 3, 2, 4}},
  };
  for (const Good& c : cases) {
    SCOPED_TRACE(c.what);
    Log log;
    auto m = ParseObj(c.text, "test.obj", log);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->name, "test.obj");
    EXPECT_EQ(m->positions.size(), c.vertices);
    // Normals and uvs must match the positions in number even where the file gives none.
    EXPECT_EQ(m->normals.size(), c.vertices);
    EXPECT_EQ(m->uvs.size(), c.vertices);
    EXPECT_EQ(m->indices, c.indices);
    EXPECT_EQ(log.Count("MeshFile"), 0u);
    for (glm::vec3 n : m->normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
  }
}

TEST(MeshFile, KeepsGivenNormalsAndUvsAndSmoothsMissingOnes) {
  Log log;
  auto given = ParseObj("v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0.25 0.5\nvn 0 0 2\nf 1/1/1 2/1/1 3/1/1\n", "a", log);
  ASSERT_NE(given, nullptr);
  EXPECT_TRUE(Near(given->normals[0], {0, 0, 1}));  // normalised
  // All three corners name the one 'vt' entry, so the last vertex carries it too.
  EXPECT_EQ(given->uvs[2], glm::vec2(0.25f, 0.5f));

  // A flat counter-clockwise square faces +Z; a roof of two slopes meeting at x = 0 gets the
  // average of both slopes on its ridge and each slope's own normal at the eaves.
  auto flat = ParseObj(std::string(kSquare) + "f 1 2 3 4\n", "b", log);
  ASSERT_NE(flat, nullptr);
  for (glm::vec3 n : flat->normals) EXPECT_TRUE(Near(n, {0, 0, 1}));
  // Vertices are numbered as the faces first use them, not as the file lists them. The first face
  // takes 1 2 5 4 as 0 to 3, so the file's third position, the right eave, becomes vertex 4.
  auto roof = ParseObj("v -1 0 0\nv 0 1 0\nv 1 0 0\nv -1 0 -1\nv 0 1 -1\nv 1 0 -1\nf 1 2 5 4\nf 2 3 6 5\n", "c", log);
  ASSERT_NE(roof, nullptr);
  // Both slopes rise at 45 degrees, so their normals have components of sqrt(0.5). On the ridge
  // the sideways parts cancel and the normalised sum points straight up.
  float s = std::sqrt(0.5f);
  EXPECT_TRUE(Near(roof->normals[0], {-s, s, 0}));  // left eave
  EXPECT_TRUE(Near(roof->normals[1], {0, 1, 0}));   // ridge
  EXPECT_TRUE(Near(roof->normals[4], {s, s, 0}));   // right eave
}

struct Bad {
  const char* what;
  std::string text;
  const char* warning;
  // Only the cases about size set their own limits; the others run with the defaults.
  MeshFileLimits limits = {};
};

// The vertex limit caps both the 'v' entries read and the vertices built from face corners, as two
// cases below show.
MeshFileLimits Limits(size_t bytes, size_t vertices, size_t triangles, size_t corners) { return {bytes, vertices, triangles, corners}; }

TEST(MeshFile, RefusesBadFilesWithAWarning) {
  const std::string tri = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
  // Each text breaks one rule, and the warning must name that rule. The garbage string is given
  // its length of 18 because it contains a zero byte, where a plain C string would end. The
  // forward reference fails although its vertices come later: a face may use only what precedes
  // it.
  const Bad cases[] = {
      {"empty", "", "no faces"},
      {"only vertices", tri, "no faces"},
      {"binary garbage", std::string("\x7f" "ELF\x01\x02\x00\xff\xfe garbage\n", 18), "is not a statement"},
      {"too few coordinates", "v 1 2\n", "needs 3 to 4 numbers"},
      {"too many coordinates", "v 1 2 3 4 5\n", "needs 3 to 4 numbers"},
      {"not a number", "v 1 x 3\n", "'x' is not a number"},
      {"number with a tail", "v 1 2 3abc\n", "is not a number"},
      {"not finite", "v nan 0 0\n", "is not a number"},
      {"out of float range", "v 1e99 0 0\n", "is not a number"},
      {"index zero", tri + "f 0 1 2\n", "names no vertex"},
      {"index past the end", tri + "f 1 2 4\n", "names no vertex"},
      {"negative index before the start", tri + "f -4 1 2\n", "names no vertex"},
      {"index overflowing", tri + "f 99999999999999999999 1 2\n", "names no vertex"},
      {"texture coordinate missing", tri + "f 1/1 2/1 3/1\n", "names no vertex"},
      {"normal past the end", tri + "vn 0 0 1\nf 1//2 2//1 3//1\n", "names no vertex"},
      {"no position", tri + "f /1 2 3\n", "names no vertex"},
      {"four parts", tri + "f 1/1/1/1 2 3\n", "is not a face corner"},
      {"index with junk", tri + "f 1a 2 3\n", "names no vertex"},
      {"two corners", tri + "f 1 2\n", "at least 3 corners"},
      {"forward reference", "v 0 0 0\nf 1 2 3\nv 1 0 0\nv 0 1 0\n", "names no vertex"},
      {"too many bytes", tri + "f 1 2 3\n", "more than a model may have", Limits(10, 100, 100, 16)},
      {"too many positions", tri + "v 1 1 1\nf 1 2 3\n", "more than 3 'v' entries", Limits(1000, 3, 100, 16)},
      {"too many vertices", tri + "vt 0 0\nvt 1 1\nf 1/1 2/1 3/1\nf 1/2 2/2 3/2\n", "more than 4 vertices", Limits(1000, 4, 100, 16)},
      {"too many triangles", std::string(kSquare) + "f 1 2 3 4\n", "more than 1 triangles", Limits(1000, 100, 1, 16)},
      {"polygon too large", std::string(kSquare) + "v 2 2 0\nf 1 2 3 4 5\n", "more than 4 corners", Limits(1000, 100, 100, 4)},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.what);
    Log log;
    log.SetEcho(false, false);
    EXPECT_EQ(ParseObj(c.text, "bad.obj", log, c.limits), nullptr);
    // The warning must name the file as well as the reason, so both are looked for.
    EXPECT_TRUE(log.Contains("MeshFile: bad.obj")) << "no warning naming the file";
    EXPECT_TRUE(log.Contains(c.warning)) << (log.Lines().empty() ? std::string("(no log)") : log.Lines().back().text);
  }
}

TEST(MeshLibrary, ReadsEachFileOnceAndSharesTheMesh) {
  // The process id in the name keeps test runs at the same time out of each other's folder.
  auto dir = std::filesystem::temp_directory_path() / ("tv_meshfile_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "models");
  std::ofstream(dir / "models" / "tri.obj") << "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
  // One position and a face that asks for three: the file exists but cannot be parsed.
  std::ofstream(dir / "models" / "broken.obj") << "v 0 0 0\nf 1 2 3\n";
  Log log;
  log.SetEcho(false, false);
  MeshLibrary lib(dir, log);
  auto a = lib.Get("models/tri.obj");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->name, "models/tri.obj");
  // The second request returns the same pointer, not an equal copy.
  EXPECT_EQ(lib.Get("models/tri.obj"), a);
  // Missing and broken files: null, one warning each, however often they are asked for.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(lib.Get("models/none.obj"), nullptr);
    EXPECT_EQ(lib.Get("models/broken.obj"), nullptr);
  }
  EXPECT_EQ(log.Count("no such file"), 1u);
  EXPECT_EQ(log.Count("names no vertex"), 1u);
  // Eight requests cost three reads, one per name. The missing file counts as one, and failures
  // are remembered just as successes are.
  EXPECT_EQ(lib.filesRead(), 3u);
  EXPECT_EQ(LoadObjFile(dir / "models", log), nullptr);  // a folder is not a model
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tv

namespace tv {
namespace {

// Bounds are kept between reads; an edit that bumps the revision, or adds positions, is seen.
TEST(Mesh, BoundsFollowEditsAndAppends) {
  auto m = Mesh::Box({2, 4, 6});
  // The box is centred on the origin, so its bounds are half the size on either side.
  EXPECT_EQ(m->boundsMin(), glm::vec3(-1, -2, -3));
  EXPECT_EQ(m->boundsMax(), glm::vec3(1, 2, 3));
  m->positions[0] = {-5, 0, 0};
  // Moving a position in place leaves their number unchanged, so the revision is what tells the
  // mesh that its kept bounds are stale.
  ++m->revision;
  EXPECT_EQ(m->boundsMin(), glm::vec3(-5, -2, -3));
  // Here the revision stays as it is; the grown number of positions is enough.
  m->positions.push_back({0, 9, 0});
  EXPECT_EQ(m->boundsMax(), glm::vec3(1, 9, 3));
  // The bounds are already worked out when the copy is made. The copy must not go on answering
  // with them once its positions are replaced.
  Mesh copy = *m;
  copy.positions = {{7, 7, 7}};
  EXPECT_EQ(copy.boundsMin(), glm::vec3(7));
  // A mesh without positions reports zero bounds.
  EXPECT_EQ(Mesh().boundsMax(), glm::vec3(0));
}

}  // namespace
}  // namespace tv
