/*
 * Declares self-contained components that the engine drives through their lifecycle hooks, with
 * public fields as their settings and state. RegisterOperations exposes fields and operations by
 * name; types without an override add none of their own. Scroll_Texture and ImageLookAt also
 * publish themselves through a static instance, and RegisterSceneryComponents registers each
 * component declared here.
 */
#pragma once
// Small scenery and interface effects, each on its own object: colour drift of labels, texture
// scrolling, spinning props, signs that turn with the player, timed self-removal, the exhaust
// flame, constant drift, the fill-animation hook, and holders with no behaviour of their own.
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Component.h"

namespace tv {

class Text;
class Material;
class VehicleController;
struct VehicleSettings;

class ColorLerp_WithTime : public Component {
 public:
  float lerpTime = 1;
  std::vector<Ref<Text>> ToChangeColors;
  std::vector<glm::vec4> Colors;
  // The two ends of the current colour leg; Drift moves currentcolor on to nextcolor when a leg is
  // done.
  glm::vec4 currentcolor{1}, nextcolor{1};
  void OnStart() override;
  void RegisterOperations() override;
  static bool Same(const glm::vec4& a, const glm::vec4& b);

 private:
  Task Drift();
};

class Scroll_Texture : public Component {
 public:
  static inline Ref<Scroll_Texture> instance;
  float Scroll_X = 0.1f, Scroll_Y = 0.1f;
  bool ScrollTheTexture = false;  // not used
  // RegisterOperations leaves this out, so it is not reachable as a named field; while it is null
  // the scroll step does nothing.
  std::shared_ptr<Material> material;
  void OnEnable() override;
  void OnPhysicsStep() override;
  void RegisterOperations() override;
};

class Rotate : public Component {
 public:
  // Running rotation, read from the transform in OnStart, then advanced and written back each
  // frame.
  glm::vec3 angle{0};
  void OnStart() override;
  void OnFrame() override;
  void RegisterOperations() override { Field("angle", &Rotate::angle); }
};

// Behaves exactly as Rotate, but is a type of its own and is registered as one.
class Rotates : public Rotate {};

class CraneRotate : public Component {
 public:
  float speed = 10;
  void OnFrame() override;
  void RegisterOperations() override { Field("speed", &CraneRotate::speed); }
};

class SkyRotate : public Component {
 public:
  float speed = 1;
  void OnFrame() override;
  void RegisterOperations() override { Field("speed", &SkyRotate::speed); }
};

class WindRotate : public Component {
 public:
  void OnFrame() override;
};

class ImageLookAt : public Component {
 public:
  static inline Ref<ImageLookAt> instance;
  // Cached transform whose forward direction the sign copies; when empty, the next OnFrame
  // searches for the current car.
  Ref<Transform> player;
  void OnCreate() override { SetInstance(instance); }
  void OnFrame() override;
  void ClearPlayerReference() { player = nullptr; }
  void RegisterOperations() override;
};

class DestroyAfterTime : public Component {
 public:
  void OnStart() override;

 private:
  Task Remove();
};

class AutoDestroy : public Component {
 public:
  float Time_To_Destroy = 0.5f;
  // Seconds lived so far; removal comes once it exceeds Time_To_Destroy, so an exact match waits
  // one more frame.
  float time = 0;
  void OnFrame() override;
  void RegisterOperations() override;
};

class FC_Exhaust : public Component {
 public:
  Ref<VehicleController> carController;
  Ref<GameObject> FlameParent;
  float flameTime = 0;
  // Not owned. It may be null, and then the preview setting plays no part in showing the flame.
  const VehicleSettings* vehicle_Exhaust = nullptr;
  void OnStart() override;
  void OnFrame() override;
  void RegisterOperations() override;
};

class Movement : public Component {
 public:
  // Displacement per second, added to the transform's position.
  glm::vec3 movementVector{0};
  void OnFrame() override;
  void RegisterOperations() override { Field("movementVector", &Movement::movementVector); }
};

class OnFillAmountComplete : public Component {
 public:
  Ref<GameObject> TargetObject;
  void OnFillAmountComplete_Function();
  void OnFillAmountStart_Function();
  void RegisterOperations() override;
};

// Holders: they only carry their fields.
class OnScreenEnable : public Component {};
class ArrowEmission_Script : public Component {
 public:
  std::shared_ptr<Material> ArrowMat;
};
class LightManager : public Component {
 public:
  Ref<GameObject> TCrossroad, standardCrossroad;
  void RegisterOperations() override {
    Field("TCrossroad", &LightManager::TCrossroad);
    Field("standardCrossroad", &LightManager::standardCrossroad);
  }
};
class MeshSize : public Component {
 public:
  Ref<Component> meshFilter;
  void RegisterOperations() override { Field("meshFilter", &MeshSize::meshFilter); }
};

void RegisterSceneryComponents(class ComponentTypes& types);

}  // namespace tv
