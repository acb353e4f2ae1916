/*
 * Puts ready-made objects into the caller's World; nothing here draws them. AddShape is the common
 * step of the car and the boxes, and shared pointers let several objects use one mesh or material.
 * BuildCarScene brings its own camera and sun, while AddBoxes adds neither and is meant to go on
 * top of it. The splash pair is joined only by the file name splash_bg.png, so WriteSplashPicture
 * has to write into the folder that sprites are loaded from.
 */
#pragma once
// Scenes the render tests and benchmarks draw: a car made of shapes on a ground plane under a
// shadow-casting sun, and a splash-like screen (full-screen picture, progress bar, label).
#include <stb/stb_image_write.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace tv::test {

// `pos` is relative to `parent`, or to the world when there is none. The renderer is returned so
// that a caller can adjust it further, as the ground does with its shadows.
inline MeshRenderer* AddShape(World& w, const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat,
                              glm::vec3 pos, Transform* parent = nullptr) {
  GameObject* o = w.CreateObject(name, parent);
  o->transform()->SetLocalPosition(pos);
  auto* r = o->AddComponent<MeshRenderer>();
  r->mesh = std::move(mesh);
  r->SetSharedMaterial(std::move(mat));
  return r;
}

// Returns the car's root object.
inline GameObject* BuildCarScene(World& w) {
  GameObject* camera = w.CreateObject("Main Camera");
  camera->SetTag("MainCamera");
  camera->transform()->SetLocalPosition({4.5f, 2.6f, -5.5f});
  // Aims from where the camera stands, so the position has to be set before this.
  camera->transform()->LookAt({0, 0.6f, 0});
  camera->AddComponent<Camera>()->fieldOfView = 50;

  GameObject* sun = w.CreateObject("Sun");
  sun->transform()->SetLocalEulerAngles({50, -40, 0});
  sun->AddComponent<Light>();

  AddShape(w, "Ground", Mesh::Plane(40, 40), Material::Make("Ground", {0.45f, 0.5f, 0.42f, 1}), {0, 0, 0})->castShadows = false;

  GameObject* car = w.CreateObject("Car");
  auto paint = Material::Make("Paint", {0.8f, 0.12f, 0.1f, 1});
  paint->smoothness = 0.8f;
  auto glass = Material::Make("Glass", {0.15f, 0.2f, 0.28f, 1});
  auto tyre = Material::Make("Tyre", {0.08f, 0.08f, 0.08f, 1});
  auto lamp = Material::Make("Lamp", {1, 1, 0.85f, 1});
  lamp->emission = {0.6f, 0.6f, 0.5f};
  // The heights fit together, reading box sizes as full extents about the centre: the body spans
  // 0.65 ± 0.3, so 0.35 to 0.95, and the cabin 1.2 ± 0.25, so it starts at 0.95. Changing one
  // means moving the other.
  AddShape(w, "Body", Mesh::Box({1.8f, 0.6f, 4.2f}), paint, {0, 0.65f, 0}, car->transform());
  AddShape(w, "Cabin", Mesh::Box({1.5f, 0.5f, 2.0f}), glass, {0, 1.2f, -0.3f}, car->transform());
  for (int i = 0; i < 4; ++i) {
    // Parity picks the side and the half of the count picks the axle: wheel 1 is at x 0.85, z 1.35
    // and wheel 2 at x -0.85, z -1.35.
    float x = i % 2 ? 0.85f : -0.85f, z = i < 2 ? 1.35f : -1.35f;
    AddShape(w, "Wheel_" + std::to_string(i), Mesh::Wheel(0.38f, 0.3f), tyre, {x, 0.38f, z}, car->transform());
  }
  AddShape(w, "Lamp_L", Mesh::Box({0.35f, 0.15f, 0.05f}), lamp, {-0.6f, 0.75f, 2.11f}, car->transform());
  AddShape(w, "Lamp_R", Mesh::Box({0.35f, 0.15f, 0.05f}), lamp, {0.6f, 0.75f, 2.11f}, car->transform());
  // The ball and the post have no parent, so they stay put when a test moves the car.
  AddShape(w, "Ball", Mesh::Sphere(0.5f), Material::Make("Ball", {0.2f, 0.4f, 0.9f, 1}), {-2.6f, 0.5f, -1.2f});
  AddShape(w, "Post", Mesh::Cylinder(0.2f, 2.0f), Material::Make("Post", {0.9f, 0.85f, 0.3f, 1}), {2.2f, 1.0f, 2.0f});
  return car;
}

// `count` boxes on a grid around the car (for the load benchmark).
inline void AddBoxes(World& w, int count) {
  auto mat = Material::Make("Crate", {0.6f, 0.45f, 0.3f, 1});
  auto mesh = Mesh::Box({0.8f, 0.8f, 0.8f});
  for (int i = 0; i < count; ++i) {
    // Rows of 20 along x, stacked in three repeating heights. Box 47 has gx -3 and gz -3, which
    // puts it at x -5.4, y 2.2, z -1.4.
    int gx = i % 20 - 10, gz = i / 20 - 5;
    AddShape(w, "Box_" + std::to_string(i), mesh, mat, {gx * 1.8f, 0.4f + (i % 3) * 0.9f, 4 + gz * 1.8f});
  }
}

// Writes the splash background picture (a vertical gradient) as `folder`/splash_bg.png.
inline void WriteSplashPicture(const std::filesystem::path& folder) {
  const int w = 320, h = 180;
  std::vector<unsigned char> px(w * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Dividing by h - 1 makes the last row exactly 1: the colour runs from 20, 40, 90 at the top
      // to 80, 120, 210 at the bottom, within a byte.
      float t = float(y) / (h - 1);
      unsigned char* p = &px[(y * w + x) * 3];
      p[0] = (unsigned char)(20 + 60 * t), p[1] = (unsigned char)(40 + 80 * t), p[2] = (unsigned char)(90 + 120 * t);
    }
  stbi_write_png((folder / "splash_bg.png").c_str(), w, h, 3, px.data(), w * 3);
}

// A full-screen background, a progress bar at 60 % and a label. Needs splash_bg.png in assets.
inline void BuildSplashScene(World& w) {
  GameObject* canvasObj = w.CreateObject("Canvas");
  canvasObj->AddComponent<Canvas>();
  GameObject* bg = w.CreateObject("Background", canvasObj->transform());
  bg->AddComponent<RectTransform>()->Stretch();
  bg->AddComponent<Image>()->sprite = "splash_bg.png";
  GameObject* back = w.CreateObject("BarBack", canvasObj->transform());
  back->AddComponent<RectTransform>()->SetAnchor({0.5f, 0}, {0, 90}, {800, 24}, {0.5f, 0.5f});
  back->AddComponent<Image>()->color = {0, 0, 0, 0.5f};
  // A child of the bar's back, not of the canvas, so it stretches with that rectangle.
  GameObject* bar = w.CreateObject("Bar", back->transform());
  bar->AddComponent<RectTransform>()->Stretch(3, 3, 3, 3);
  auto* fill = bar->AddComponent<Image>();
  fill->color = {1, 0.75f, 0.2f, 1};
  fill->type = Image::Type::Filled;
  // The label's "60%" is a separate constant; change both together.
  fill->fillAmount = 0.6f;
  GameObject* label = w.CreateObject("Label", canvasObj->transform());
  label->AddComponent<RectTransform>()->SetAnchor({0.5f, 0}, {0, 140}, {800, 60}, {0.5f, 0.5f});
  auto* t = label->AddComponent<Text>();
  t->text = "Loading... 60%";
  t->fontSize = 36;
}

}  // namespace tv::test
