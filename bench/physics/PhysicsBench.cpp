// Physics benchmarks in our engine.
//   w1        the shared W1 workload: static ground, one car, 50 boxes, 20 triggers counting
//             enters in their hooks, at 60 Hz, run through the engine's frame (one fixed step per
//             frame). Prints "RESULT mode=ours ... us_per_step=... enters=... exits=...".
//   w2        the shared W2 workload: a small city of NCARS W1 cars on their own circles, 16
//             buildings and 4 counting triggers around each, NPED kinematic walkers carrying
//             counting triggers, at 60 Hz. Prints "RESULT mode=ours ... car_enters= ped_enters=".
//   vehicles  30 AI-driven cars on a loop; times the drivers, controllers, wheels and aids only.
//             Prints "BENCH vehicle_step_us <value> us".
// Environment as for the peers: SIM_SECONDS (600), BOX_SLEEP (1|0), NBOX (50), NTRIG (20),
// NOCAR (0|1), RING_CX, RING_CZ, RING_R; VEHICLE_STEPS (3000).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/physics.h"
#include "platform/vehicle/vehicle.h"

using namespace tv;

namespace {

double Env(const char* k, double d) {
  const char* v = std::getenv(k);
  return v && *v ? std::atof(v) : d;
}

using Clock = std::chrono::steady_clock;

// A trigger that counts what enters and leaves it.
struct CountingTrigger : Component {
  long* enters = nullptr;
  long* exits = nullptr;
  void OnTriggerEnter(Collider&) override { ++*enters; }
  void OnTriggerExit(Collider&) override { ++*exits; }
};

// W1's control: cruise at 12 m/s with a constant steer.
struct CruiseDriver : Component {
  VehicleController* car = nullptr;
  void OnPhysicsStep() override {
    float v = glm::length(car->rigid()->velocity());
    car->throttleInput = v < 12.0f ? 1.0f : 0.0f;
    car->steerInput = 1;
  }
};

VehicleBlueprint W1Car() {
  VehicleBlueprint bp;
  bp.chassisHalfExtents = {0.9f, 0.4f, 2.1f};
  bp.mass = 1200;
  bp.centerOfMass = {0, 0, 0};
  bp.wheelX = 0.8f;
  bp.wheelY = -0.2f;
  bp.frontZ = 1.4f;
  bp.rearZ = -1.4f;
  bp.wheel.radius = 0.35f;
  bp.wheel.suspensionRestLength = 0.3f;
  bp.wheel.maxSuspensionTravel = 0.2f;
  // W1 gives stiffness and damping per unit of chassis mass.
  bp.wheel.spring = 30 * bp.mass;
  bp.wheel.damperCompression = 2.3f * bp.mass;
  bp.wheel.damperRelaxation = 4.4f * bp.mass;
  bp.wheel.maxSuspensionForce = 12000;
  bp.wheel.grip = 1.5f;
  bp.wheel.rollInfluence = 0.1f;
  bp.visuals = false;
  return bp;
}

void SetW1Drive(VehicleController& vc) {
  // Rear drive, about 1,500 N per rear wheel at W1's speed, front steer fixed at 0.08 rad.
  vc.driveType = DriveType::RWD;
  vc.gearRatios = {1.0f};
  vc.finalDriveRatio = 3.0f;
  vc.minEngineRPM = 500;
  vc.maxEngineRPM = 6000;
  vc.maxEngineTorqueAtRPM = 1000;
  vc.maxEngineTorque = 1500 * 2 * 0.35f / (3.0f * 0.9f);
  vc.maxSpeed = 400;
  vc.dragArea = 0;
  vc.downForce = 0;
  vc.maxSteerAngle = vc.highSpeedSteerAngle = glm::degrees(0.08f);
  vc.steerSpeed = 1000;
  vc.externalController = true;
}

// The engine both workloads run in: 60 Hz fixed steps, one per frame, W1's gravity.
struct BenchEngine {
  ManualClock clock{60};
  Engine engine{clock};
  PhysicsWorld physics{engine};
  World& w = engine.world();
  BenchEngine() {
    engine.log().SetEcho(false, true);
    engine.time().SetFixedDeltaTime(1.0f / 60.0f);
    physics.SetGravity({0, -9.8f, 0});
  }
  void Ground(const glm::vec3& centre, float side) {
    GameObject* ground = w.CreateObject("Ground");
    ground->transform()->SetLocalPosition(centre);
    auto* gc = ground->AddComponent<BoxCollider>();
    gc->size = {side, 2, side};
    gc->material.friction = 1;
  }
  // W1's car, cruising on its circle.
  GameObject* Car(const glm::vec3& at) {
    GameObject* car = BuildVehicle(w, W1Car(), at);
    auto* vc = car->GetComponent<VehicleController>();
    SetW1Drive(*vc);
    car->GetComponent<Rigidbody>()->angularDrag = 0;
    car->AddComponent<CruiseDriver>()->car = vc;
    return car;
  }
  // Runs the frames; returns each one's time in µs (sorted) and the total.
  std::vector<float> Run(int steps, double* totalUs) {
    std::vector<float> stepUs(steps);
    auto t0 = Clock::now();
    for (int s = 0; s < steps; ++s) {
      auto ts = Clock::now();
      engine.StepFrame(1);  // one frame = one fixed step at 60 Hz
      stepUs[s] = std::chrono::duration<float, std::micro>(Clock::now() - ts).count();
    }
    *totalUs = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    std::sort(stepUs.begin(), stepUs.end());
    return stepUs;
  }
};

int RunW1() {
  const double secs = Env("SIM_SECONDS", 600);
  const int steps = int(std::llround(secs * 60.0));
  const bool canSleep = Env("BOX_SLEEP", 1) != 0;
  const int nbox = int(Env("NBOX", 50)), ntrig = int(Env("NTRIG", 20));
  const bool nocar = Env("NOCAR", 0) != 0;
  const double cx = Env("RING_CX", 35.2), cz = Env("RING_CZ", -0.95), r = Env("RING_R", 35.0);

  BenchEngine bench;
  World& w = bench.w;
  long enters = 0, exits = 0;
  {
    World::Batch batch(w);
    bench.Ground({0, -1, 0}, 400);
    for (int i = 0; i < nbox; ++i) {
      GameObject* b = w.CreateObject("Box");
      b->transform()->SetLocalPosition({100.0f + (i % 5) * 2.0f, 1.0f, (i / 5) * 2.0f});
      b->AddComponent<BoxCollider>()->material.friction = 1;
      auto* rb = b->AddComponent<Rigidbody>();
      rb->mass = 10;
      rb->angularDrag = 0;
      rb->canSleep = canSleep;
    }
    for (int k = 0; k < ntrig; ++k) {
      double a = 2 * M_PI * k / 20.0;
      GameObject* t = w.CreateObject("Trigger");
      t->transform()->SetLocalPosition({float(cx + r * std::cos(a)), 2.1f, float(cz + r * std::sin(a))});
      auto* c = t->AddComponent<BoxCollider>();
      c->size = glm::vec3(4);
      c->isTrigger = true;
      auto* ct = t->AddComponent<CountingTrigger>();
      ct->enters = &enters;
      ct->exits = &exits;
    }
  }
  GameObject* car = nocar ? nullptr : bench.Car({0, 1, 0});
  double us = 0;
  std::vector<float> sorted = bench.Run(steps, &us);
  int asleep = 0, boxes = 0;
  for (auto* rb : w.FindObjectsOfType<Rigidbody>())
    if (rb->gameObject()->name() == "Box") {
      ++boxes;
      asleep += rb->IsSleeping();
    }
  std::printf("RESULT mode=ours steps=%d wall_us=%.0f us_per_step=%.2f p50=%.2f p99=%.2f max=%.1f enters=%ld exits=%ld "
              "boxes_asleep=%d/%d physics_steps=%lld",
              steps, us, us / steps, sorted[steps / 2], sorted[size_t(steps * 0.99)], sorted.back(), enters, exits,
              asleep, boxes, (long long)bench.physics.stepCount());
  if (car) {
    glm::vec3 p = car->transform()->position();
    std::printf(" car_pos=(%.3f, %.3f, %.3f) speed=%.2f", p.x, p.y, p.z,
                glm::length(car->GetComponent<Rigidbody>()->velocity()));
  }
  std::printf("\n");
  return 0;
}

int RunVehicles() {
  const int steps = int(Env("VEHICLE_STEPS", 3000));
  const int cars = 30;
  ManualClock clock(60);
  Engine engine(clock);
  engine.log().SetEcho(false, true);
  PhysicsWorld physics(engine);
  World& w = engine.world();
  {
    World::Batch batch(w);
    GameObject* ground = w.CreateObject("Ground");
    ground->transform()->SetLocalPosition({0, -1, 0});
    ground->AddComponent<BoxCollider>()->size = {600, 2, 600};
  }
  // A rounded-square loop of waypoints, 160 m a side; the cars start spread along one side.
  std::vector<Ref<Transform>> path;
  const glm::vec3 corners[] = {{-80, 0, -80}, {-80, 0, 80}, {80, 0, 80}, {80, 0, -80}};
  for (int c = 0; c < 4; ++c)
    for (int k = 0; k < 4; ++k) {
      glm::vec3 a = corners[c], b = corners[(c + 1) % 4];
      GameObject* wp = w.CreateObject("Waypoint");
      wp->transform()->SetLocalPosition(a + (b - a) * (k / 4.0f));
      path.emplace_back(wp->transform());
    }
  std::vector<VehicleController*> vcs;
  std::vector<AIDriver*> ais;
  for (int i = 0; i < cars; ++i) {
    VehicleBlueprint bp;
    bp.visuals = false;
    GameObject* car = BuildVehicle(w, bp, {-80.0f + (i % 3) * 4.0f, 0.8f, -70.0f + (i / 3) * 12.0f});
    auto* vc = car->GetComponent<VehicleController>();
    vc->driveType = DriveType::AWD;
    vc->maxEngineTorque = 1000;
    vc->ABS = vc->TCS = vc->ESP = true;
    auto* ai = car->AddComponent<AIDriver>();
    ai->mode = AIDriver::Mode::FollowPath;
    ai->waypoints = path;
    ai->currentWaypoint = 1;
    ai->maxSpeed = 90;
    vcs.push_back(vc);
    ais.push_back(ai);
  }
  const float dt = engine.time().fixedDeltaTime();
  double vehicleUs = 0;
  for (int s = 0; s < steps; ++s) {
    // The cars' own work is what is timed; the world step is run beside it.
    auto t0 = Clock::now();
    for (int i = 0; i < cars; ++i) {
      ais[i]->Drive(dt);
      vcs[i]->Step(dt);
    }
    vehicleUs += std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    physics.Step(dt);
  }
  float meanKmh = 0;
  for (auto* vc : vcs) meanKmh += std::abs(vc->speed) / cars;
  std::printf("RESULT mode=vehicles cars=%d steps=%d total_vehicle_us=%.0f mean_speed_kmh=%.1f\n", cars, steps, vehicleUs,
              meanKmh);
  std::printf("BENCH vehicle_step_us %.3f us\n", vehicleUs / steps / cars);
  return 0;
}

}  // namespace

// Counts the cars (bodies with a vehicle controller) that enter.
struct CarCountingTrigger : Component {
  long* enters = nullptr;
  void OnTriggerEnter(Collider& other) override {
    if (Rigidbody* rb = other.attachedRigidbody())
      if (rb->gameObject()->GetComponent<VehicleController>()) ++*enters;
  }
};

int RunW2() {
  const double secs = Env("SIM_SECONDS", 120);
  const int steps = int(std::llround(secs * 60.0));
  const int ncars = int(Env("NCARS", 30)), blocks = int(Env("BLOCKS_PER_CAR", 16)), cams = int(Env("CAMS_PER_CAR", 4));
  const int nped = int(Env("NPED", 40));
  BenchEngine bench;
  World& w = bench.w;
  long carEnters = 0, pedEnters = 0;
  std::vector<glm::vec3> centres;
  struct Ped {
    Transform* t;
    glm::vec3 c;
    float angle, phase;
  };
  std::vector<Ped> peds;
  {
    World::Batch batch(w);
    bench.Ground({250, -1, 200}, 800);
    for (int i = 0; i < ncars; ++i) {
      glm::vec3 start(100.0f * (i % 6), 1, 100.0f * (i / 6));
      glm::vec3 c = start + glm::vec3(35.2f, 0, -0.95f);
      centres.push_back(c);
      const float offs[] = {-12, -4, 4, 12};
      for (int k = 0; k < blocks; ++k) {
        GameObject* b = w.CreateObject("Building");
        b->transform()->SetLocalPosition(c + glm::vec3(offs[k % 4], 5, offs[(k / 4) % 4]));
        b->AddComponent<BoxCollider>()->size = {4, 10, 4};
      }
      for (int k = 0; k < cams; ++k) {
        double th = 2 * M_PI * (k + 0.5) / 4;
        GameObject* t = w.CreateObject("Camera");
        t->transform()->SetLocalPosition(c + glm::vec3(float(35 * std::cos(th)), 2.1f, float(35 * std::sin(th))));
        auto* bc = t->AddComponent<BoxCollider>();
        bc->size = glm::vec3(4);
        bc->isTrigger = true;
        t->AddComponent<CarCountingTrigger>()->enters = &carEnters;
      }
    }
    for (int j = 0; j < nped; ++j) {
      GameObject* p = w.CreateObject("Walker");
      auto* cap = p->AddComponent<CapsuleCollider>();
      cap->radius = 0.3f;
      cap->height = 1.2f;
      auto* rb = p->AddComponent<Rigidbody>();
      rb->isKinematic = true;
      GameObject* trig = w.CreateObject("WalkerTrigger", p->transform());
      auto* tc = trig->AddComponent<BoxCollider>();
      tc->size = {1.2f, 2, 1.2f};
      tc->isTrigger = true;
      trig->AddComponent<CarCountingTrigger>()->enters = &pedEnters;
      float angle = float(2 * M_PI * (0.25 + 0.5 * (j / std::max(ncars, 1))) + 0.1 * j);
      peds.push_back({p->transform(), centres[j % std::max(ncars, 1)], angle, 0.37f * j});
    }
  }
  auto placePeds = [&](double t) {
    for (auto& p : peds) {
      float s = float(std::fmod(p.phase + 1.5 * t, 20.0));
      float r = 30 + (s < 10 ? s : 20 - s);
      p.t->SetPosition(p.c + glm::vec3(r * std::cos(p.angle), 0, r * std::sin(p.angle)));
    }
  };
  struct PedMover : Component {
    std::function<void(double)> move;
    void OnPhysicsStep() override { move(time().time()); }
  };
  w.CreateObject("Walkers")->AddComponent<PedMover>()->move = placePeds;
  placePeds(0);
  for (int i = 0; i < ncars; ++i) bench.Car({100.0f * (i % 6), 1, 100.0f * (i / 6)});
  double us = 0;
  std::vector<float> stepUs = bench.Run(steps, &us);
  std::printf("RESULT mode=ours steps=%d wall_us=%.0f us_per_step=%.2f p50=%.2f p99=%.2f car_enters=%ld ped_enters=%ld\n",
              steps, us, us / steps, stepUs[steps / 2], stepUs[size_t(steps * 0.99)], carEnters, pedEnters);
  return 0;
}

int main(int argc, char** argv) {
  const char* what = argc > 1 ? argv[1] : "w1";
  if (!std::strcmp(what, "w1")) return RunW1();
  if (!std::strcmp(what, "vehicles")) return RunVehicles();
  if (!std::strcmp(what, "w2")) return RunW2();
  std::fprintf(stderr, "usage: tv_physics_bench w1|vehicles\n");
  return 2;
}
