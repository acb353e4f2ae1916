// The catalogue's cars and rims are shaped by the model files of assets/models: one mesh per file
// shared by every car and every copy, scaled to the size of the simple shape it replaces; with
// no files the simple shapes come back.
#include <gtest/gtest.h>

#include <unistd.h>

#include "content/CarModels.h"
#include "content/Catalogue.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/io/AssetFolder.h"
#include "platform/render/MeshFile.h"
#include "platform/render/MeshRenderer.h"

namespace tv {
namespace {

struct Content {
  ManualClock clock;
  Engine engine{clock};
  AssetFolder assets;
  content::Catalogue catalogue;
  content::BuiltGarage garage;

  explicit Content(std::filesystem::path modelRoot) : assets{std::move(modelRoot)} {
    engine.log().SetEcho(false, false);
    catalogue = content::LoadCatalogue(AssetFolder{TV_ASSETS_DIR}, engine.log());
    engine.Provide<AssetFolder>(&assets);
    garage = content::BuildGarage(engine.world(), catalogue);
  }
};

MeshRenderer* RendererAt(GameObject* root, const std::string& path) {
  Transform* t = root->transform()->Find(path);
  return t ? t->gameObject()->GetComponent<MeshRenderer>() : nullptr;
}

TEST(CarModelFiles, CatalogueCarsAndRimsUseTheSharedFileMeshes) {
  Content c(TV_ASSETS_DIR);
  ASSERT_FALSE(c.garage.garage->Cars.empty());
  EXPECT_EQ(c.engine.log().Count("MeshFile"), 0u);
  std::shared_ptr<Mesh> body, cabin;
  for (size_t i = 0; i < c.garage.garage->Cars.size(); ++i) {
    GameObject* car = c.garage.garage->Cars[i].get();
    const content::CarModelSpec& m = c.catalogue.cars[i].model;
    SCOPED_TRACE(car->name());
    MeshRenderer* b = RendererAt(car, "Body");
    MeshRenderer* cab = RendererAt(car, "Cabin");
    ASSERT_TRUE(b && cab && b->mesh && cab->mesh);
    EXPECT_EQ(b->mesh->name, "models/car_body.obj");
    EXPECT_GT(b->mesh->indices.size(), 36u);  // more than the box it replaces
    EXPECT_EQ(cab->mesh->name, "models/car_cabin.obj");
    if (!body) body = b->mesh, cabin = cab->mesh;
    EXPECT_EQ(b->mesh, body);  // one mesh for every car
    EXPECT_EQ(cab->mesh, cabin);
    // Scaled to the box it stands in for, painted with the car's shared body material.
    EXPECT_EQ(b->transform()->localScale, glm::vec3(m.width, m.height * 0.55f, m.length));
    EXPECT_EQ(b->sharedMaterial(), c.garage.entries[i].BodyMaterial);
    MeshRenderer* glass = RendererAt(car, "Cabin/Glass");
    ASSERT_NE(glass, nullptr);
    EXPECT_EQ(glass->mesh->name, "models/car_glass.obj");
    if (m.spoilers > 0) {
      MeshRenderer* s = RendererAt(car, "Spoilers/Spoiler_0");
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(s->mesh->name, "models/spoiler.obj");
    }
  }
  // A copy shares its template's mesh.
  GameObject* copy = c.engine.world().Instantiate(*c.garage.garage->Cars[0]);
  EXPECT_EQ(RendererAt(copy, "Body")->mesh, body);

  MeshLibrary files(TV_ASSETS_DIR, c.engine.log());
  auto barrel = files.Get("models/rim_barrel.obj"), spoke = files.Get("models/rim_spoke.obj");
  ASSERT_TRUE(barrel && spoke);
  // Rims: the barrel and its spokes inside the tyre, whose outer radius stays the rim's (the
  // wheel radius the car is fitted with comes from it).
  for (size_t i = 0; i < c.garage.garage->wheels.size(); ++i) {
    GameObject* rim = c.garage.garage->wheels[i].wheel.get();
    const content::RimSpec& rimSpec = c.catalogue.rims[i];
    SCOPED_TRACE(rimSpec.name);
    MeshRenderer* tyre = RendererAt(rim, "Width_0");
    MeshRenderer* face = RendererAt(rim, "Rim");
    ASSERT_TRUE(tyre && face);
    EXPECT_EQ(tyre->mesh->name, "models/tyre.obj");
    EXPECT_NEAR(tyre->mesh->boundsMax().y * tyre->transform()->localScale.y, rimSpec.radius, 1e-4f);
    EXPECT_LT(face->mesh->boundsMax().y, rimSpec.radius * 0.7f);
    // The barrel with the spoke model repeated round the axle.
    EXPECT_EQ(face->mesh->positions.size(), barrel->positions.size() + size_t(rimSpec.spokes) * spoke->positions.size());
  }
}

TEST(CarModelFiles, MissingFilesGiveTheSimpleShapesWithAWarning) {
  auto empty = std::filesystem::temp_directory_path() / ("tv_no_models_" + std::to_string(::getpid()));
  std::filesystem::create_directories(empty);
  Content c(empty);
  ASSERT_FALSE(c.garage.garage->Cars.empty());
  GameObject* car = c.garage.garage->Cars[0].get();
  MeshRenderer* b = RendererAt(car, "Body");
  ASSERT_TRUE(b && b->mesh);
  EXPECT_EQ(b->mesh->name, "Box");
  EXPECT_EQ(b->transform()->localScale, glm::vec3(1));
  EXPECT_EQ(RendererAt(car, "Cabin/Glass"), nullptr);
  EXPECT_EQ(RendererAt(c.garage.garage->wheels[0].wheel.get(), "Width_0")->mesh->name, "Wheel");
  EXPECT_EQ(c.engine.log().Count("models/car_body.obj: no such file"), 1u);  // read once for every car
  std::filesystem::remove_all(empty);
}

}  // namespace
}  // namespace tv
