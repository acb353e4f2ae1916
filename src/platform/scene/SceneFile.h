#pragma once
// Scene files: screens, scenes and templates as JSON, built by one loader and saved by one
// writer. docs/scene-format.md describes the format with examples; in short:
//
//   { "version": 1,
//     "templates": { "LevelBtn": { "name": "LevelBtn", "rect": {...}, "components": [...] } },
//     "objects": [
//       { "name": "Canvas", "components": [ { "class": "Canvas", "sortOrder": 2 } ],
//         "children": [
//           { "name": "Garage", "active": false,
//             "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1] },
//             "components": [
//               { "class": "Image", "color": [0.07, 0.08, 0.11, 0.94] },
//               { "class": "Manu_Handler", "garagePanel": "Canvas/Garage" } ],
//             "children": [
//               { "name": "BuyBtn", "template": "ui/widgets.json#Button",
//                 "rect": { "anchor": [0.5, 0], "position": [0, 80], "size": [360, 100] },
//                 "overrides": { "Label/Text.text": "BUY" },
//                 "components": [ { "class": "Button",
//                   "onClick": [ { "target": "Canvas/Garage", "call": "Manu_Handler.BuyBtn" } ] } ] },
//               { "name": "Level_0", "template": "#LevelBtn" } ] } ] } ] }
//
// Fields are set by their registered names (Component::Field). A reference is a path of object
// names: "." is the object itself, "./A" and "../A" are relative to it, anything else starts at a
// root of the file (or of the template it is written in), then at the tree the file is loaded
// under, then at the loaded scenes. References resolve after every object exists, so they may
// point forward. Every error (unknown class, field, type, path, template) names the file, the
// line and the object, and leaves nothing of the file behind.
//
// Entry points:
//   SceneLoad s = LoadSceneFile(world, "ui/garage.json", parentTransform);  // assets-relative
//   if (!s) { show s.error; }
//   Button& buy = s.scene.Require<Button>("Canvas/Garage/BuyBtn");          // throws SceneError
//   SceneLoad b = InstantiateTemplate(world, "ui/widgets.json#LevelBtn", list->transform());
//   WriteSceneFile("assets/ui/garage.json", {canvas});                      // a scene built in code
//
// The loader takes component classes from the engine's ComponentTypes service and the assets
// root from its AssetFolder service (or from SceneLoadOptions).
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/scene/ComponentTypes.h"

namespace tv {

class World;

// A lookup that must not miss, or a scene file that does not load. The message names the file
// and the path (and, from the loader, the line and the object).
struct SceneError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The objects one file (or one template instance) built, with strict lookups inside them.
class SceneInstance {
 public:
  std::string file;                // as given to the loader, for messages
  std::vector<GameObject*> roots;  // in file order

  GameObject* root() const { return roots.empty() ? nullptr : roots.front(); }
  // "Canvas/Garage/BuyBtn": the first name is a root of this instance. Null when missing.
  GameObject* Find(std::string_view path) const;
  // As Find, but a miss throws SceneError naming the file, the path and the part that exists.
  GameObject& RequireObject(std::string_view path) const;
  template <class T>
  T& Require(std::string_view path) const {
    GameObject& o = RequireObject(path);
    if (T* c = o.GetComponent<T>()) return *c;
    throw SceneError(MissingComponent(path, ComponentTypes::ShortName(typeid(T))));
  }

 private:
  std::string MissingComponent(std::string_view path, const std::string& cls) const;
};

// Strict lookups below an object: "Garage/BuyBtn" relative to `from` (its own name not included).
GameObject& RequireChild(GameObject& from, std::string_view path);
template <class T>
T& RequireChild(GameObject& from, std::string_view path) {
  GameObject& o = RequireChild(from, path);
  if (T* c = o.GetComponent<T>()) return *c;
  throw SceneError("'" + from.name() + "/" + std::string(path) + "' has no " + ComponentTypes::ShortName(typeid(T)));
}

struct SceneLoad {
  SceneInstance scene;
  std::string error;  // empty on success
  explicit operator bool() const { return error.empty(); }
};

struct SceneLoadOptions {
  const ComponentTypes* types = nullptr;  // default: the engine's ComponentTypes service
  std::filesystem::path assetsRoot;       // default: the engine's AssetFolder service, else "."
};

// Builds a file's objects under `parent` (null: as roots of the scene being built). All hooks
// wait until the whole file is built and wired. On error nothing of the file remains, the error
// is logged and returned.
SceneLoad LoadSceneFile(World& world, std::string_view path, Transform* parent = nullptr, const SceneLoadOptions& options = {});
// The same from text in memory; `fileName` names it in messages and anchors template paths.
SceneLoad LoadSceneText(World& world, std::string_view text, std::string_view fileName, Transform* parent = nullptr,
                        const SceneLoadOptions& options = {});
// One copy of a template: "ui/widgets.json#LevelBtn" (a named template of that file) or
// "ui/button.json" (a file with a single root object).
SceneLoad InstantiateTemplate(World& world, std::string_view templateRef, Transform* parent = nullptr,
                              const SceneLoadOptions& options = {});

// The writer: objects (with children, placement, components and registered fields) as scene
// file text the loader reads back. Components of classes without registered fields are written
// with their class only; `warnings` collects what could not be written (runtime listeners, a
// reference to an object outside any root).
std::string WriteSceneText(const std::vector<GameObject*>& roots, std::vector<std::string>* warnings = nullptr);
// Writes the text to a file (created with its folders). An error message, or empty on success.
std::string WriteSceneFile(const std::filesystem::path& path, const std::vector<GameObject*>& roots,
                           std::vector<std::string>* warnings = nullptr);

// The path of an object from its root ("Canvas/Garage/BuyBtn"), as references are written.
std::string ObjectPath(const GameObject& object);

}  // namespace tv
