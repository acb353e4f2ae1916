#pragma once
// A moving body. Its pose is its object's transform: the simulation writes it after every
// step, and a transform the game moves itself is picked up (teleported) before the next step.
// Its settings may be changed at any time; they are applied before the next step.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/physics/Fresh.h"

class btRigidBody;
class btCollisionShape;
class btCompoundShape;

namespace tv {

class Collider;
class PhysicsWorld;

enum RigidbodyConstraints : uint8_t {
  FreezePositionX = 1, FreezePositionY = 2, FreezePositionZ = 4,
  FreezeRotationX = 8, FreezeRotationY = 16, FreezeRotationZ = 32,
  FreezePosition = 7, FreezeRotation = 56,
};

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

template <class T>
class BodySetting;

// One change counter for the settings of all bodies: the world reads resting bodies' settings
// again only after some body's setting changed, instead of comparing every one each step.
class BodySettingStamp {
 public:
  static uint64_t Current() { return counter_; }

 private:
  template <class T>
  friend class BodySetting;
  inline static uint64_t counter_ = 0;
};

// A body setting: reads as its value; writing a different value takes the next stamp.
template <class T>
class BodySetting {
 public:
  BodySetting(const T& v = T()) : value_(v) {}
  BodySetting(const BodySetting&) = default;
  BodySetting& operator=(const BodySetting& o) { return *this = o.value_; }
  BodySetting& operator=(const T& v) {
    if (!(v == value_)) {
      value_ = v;
      ++BodySettingStamp::counter_;
    }
    return *this;
  }
  template <class U>
  BodySetting& operator|=(U bits) { return *this = T(value_ | bits); }
  template <class U>
  BodySetting& operator&=(U bits) { return *this = T(value_ & bits); }
  operator const T&() const { return value_; }
  const T& get() const { return value_; }
  // Scene files and scripts set it as its value; a write there takes a stamp too.
  using FieldValue = T;
  static void FieldWritten(void*) { ++BodySettingStamp::counter_; }

 private:
  T value_;
};

struct RigidbodyDef {
  float mass = 1.0f;          // kg
  float drag = 0.0f;          // share of linear velocity lost per second (0..1)
  float angularDrag = 0.05f;  // share of angular velocity lost per second (0..1)
  bool useGravity = true;
  bool isKinematic = false;   // moved by the game, pushes others, is never pushed
  bool canSleep = true;       // false: never deactivates (the player's car)
  uint8_t constraints = 0;    // RigidbodyConstraints, world axes
  glm::vec3 centerOfMass{0};  // local offset of the centre of mass from the object's origin

  bool operator==(const RigidbodyDef&) const = default;
};

class Rigidbody : public Component {
 public:
  BodySetting<float> mass = 1.0f;
  BodySetting<float> drag = 0.0f;
  BodySetting<float> angularDrag = 0.05f;
  BodySetting<bool> useGravity = true;
  BodySetting<bool> isKinematic = false;
  BodySetting<bool> canSleep = true;
  BodySetting<uint8_t> constraints = uint8_t(0);
  BodySetting<glm::vec3> centerOfMass = glm::vec3(0);

  void Apply(const RigidbodyDef& def);
  void RegisterOperations() override {
    Field("mass", &Rigidbody::mass);
    Field("drag", &Rigidbody::drag);
    Field("angularDrag", &Rigidbody::angularDrag);
    Field("useGravity", &Rigidbody::useGravity);
    Field("isKinematic", &Rigidbody::isKinematic);
    Field("canSleep", &Rigidbody::canSleep);
    Field("centerOfMass", &Rigidbody::centerOfMass);
  }
  RigidbodyDef settings() const {
    return {mass, drag, angularDrag, useGravity, isKinematic, canSleep, constraints, centerOfMass};
  }

  glm::vec3 velocity() const;
  void SetVelocity(const glm::vec3& v);
  glm::vec3 angularVelocity() const;  // rad/s, world
  void SetAngularVelocity(const glm::vec3& w);
  glm::vec3 GetPointVelocity(const glm::vec3& worldPoint) const;
  glm::vec3 worldCenterOfMass() const;
  glm::vec3 position() const;  // the object's pose as the simulation has it
  glm::quat rotation() const;

  void AddForce(const glm::vec3& f, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const glm::vec3& localF, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const glm::vec3& f, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(const glm::vec3& t, ForceMode mode = ForceMode::Force);

  bool IsSleeping() const;
  void WakeUp();
  void Sleep();

  // Live Bullet body (null before it is registered) for the physics layer's own users.
  btRigidBody* bulletBody() const { return Body(); }
  // Solid colliders that make up the body, by compound child index.
  const std::vector<Collider*>& colliders() const { return state_->colliders; }

  void OnEnable() override;
  void OnDisable() override;
  ~Rigidbody() override;

 private:
  friend class PhysicsWorld;
  friend class Collider;
  btRigidBody* Body() const;  // builds a body added this frame on first use
  // Body() for a change that must reach the simulation: a parked body rejoins it first.
  btRigidBody* Awake() const;
  struct State {
    State();
    ~State();  // out of line: the Bullet types are incomplete here
    PhysicsWorld* pending = nullptr;  // waiting for this world's next Flush
    PhysicsWorld* world = nullptr;
    uint32_t id = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCollisionShape> emptyShape;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<Collider*> colliders;  // by compound child index (or the single one)
    btCollisionShape* directShape = nullptr;  // single collider used as is
    // What was applied, to notice field changes.
    RigidbodyDef applied;
    bool inWorld = false;
    bool awake = true;  // as SyncOut last saw it
    // Parked: asleep with nothing awake near it, so it is out of Bullet's per-object passes
    // (islands, integration, activation) and of the per-step walks; it stays in the broadphase,
    // so casts and contacts find it. Its contact pairs wait in `parkedPairs` until it rejoins.
    bool parked = false;
    bool hasJoint = false;
    uint64_t syncStamp = 0;  // Transform::CurrentStamp() when the pose was last synced
    Transform* transform = nullptr;  // the body's own; watched by the world while parked
    // Pose last written to / read from the transform: a different transform means a teleport.
    glm::vec3 syncedPos{0};
    glm::quat syncedRot{1, 0, 0, 0};
    // Velocities before the current step, for impact speeds.
    glm::vec3 preVel{0}, preAngVel{0};
    glm::vec3 preCom{0};
  };
  Fresh<State> state_;
};

}  // namespace tv
