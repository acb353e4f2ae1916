// "Gameplay_City": the free-roam city from its scene file (streets, blocks, props, cameras,
// traffic, walkers, police, the controller and its screens), plus what the file cannot hold:
// the camera rig and the sun, the sounds, the loading panel and the adaptive quality. A missing or damaged file logs
// an error and leaves the flat fallback city, so the mode still drives.
#include <cmath>
#include <functional>

#include "content/CityProp.h"
#include "content/LoadingPanel.h"
#include "content/SceneBuilders.h"
#include "game/city/CityProps.h"
#include "game/city/CityQualityLevels.h"
#include "game/city/Gameplay_Handler.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/scene/SceneFile.h"
#include "platform/ui/Canvas.h"
#include "platform/vehicle/vehicle.h"

namespace tv::content {

namespace {

constexpr int kRate = 22050;

std::shared_ptr<AudioClip> Synth(std::string name, float seconds, const std::function<float(float)>& wave) {
  std::vector<float> s(size_t(seconds * kRate));
  for (size_t i = 0; i < s.size(); ++i) {
    float t = float(i) / kRate;
    float fade = std::min({1.0f, t * 200, (seconds - t) * 50});
    s[i] = wave(t) * fade;
  }
  return AudioClip::FromSamples(std::move(name), kRate, 1, std::move(s));
}

float Note(float t, float hz) { return std::sin(6.2832f * hz * t); }

// A short shout: a vowel-like tone gliding down, pitched per voice.
std::shared_ptr<AudioClip> Voice(std::string name, float pitch) {
  return Synth(std::move(name), 0.45f, [pitch](float t) {
    float f = pitch * (1.25f - 0.5f * t);
    return 0.35f * (Note(t, f) + 0.5f * Note(t, f * 2) + 0.3f * Note(t, f * 3.1f)) * std::exp(-2.5f * t);
  });
}

AudioSource* Source(World& w, const char* name, std::shared_ptr<AudioClip> clip, bool loop, float volume) {
  auto* s = w.CreateObject(name)->AddComponent<AudioSource>();
  s->clip = std::move(clip);
  s->loop = loop;
  s->volume = volume;
  return s;
}

void WireSounds(World& w, const SceneInstance& city, Gameplay_Handler& h) {
  h.StreetFx = Source(w, "StreetFx", nullptr, false, 1);
  h.StreetFx->spatialBlend = 1;
  h.StreetFx->minDistance = 6;
  h.FlashAudio = Source(w, "FlashAudio", Synth("flash", 0.35f, [](float t) {
                          return 0.5f * std::sin(6.2832f * (2400 - 2000 * t) * t) * std::exp(-9 * t);
                        }), false, 0.8f);
  h.SpeedCamSuccess_Sfx = Source(w, "SpeedCamSuccess_Sfx", Synth("success", 0.9f, [](float t) {
                                   float hz = t < 0.15f ? 523 : t < 0.3f ? 659 : t < 0.45f ? 784 : 1047;
                                   return 0.3f * Note(t, hz) * std::exp(-1.5f * t);
                                 }), false, 0.8f);
  h.SpeedCamSuccess_Music = Source(w, "SpeedCamSuccess_Music", Synth("success music", 4, [](float t) {
                                     return 0.12f * (Note(t, 261.6f) + Note(t, 329.6f) + Note(t, 392)) *
                                            (0.6f + 0.4f * std::sin(6.2832f * 2 * t));
                                   }), true, 0.6f);
  h.SpeedCamSuccess_Music->ignoreListenerPause = true;  // plays over the frozen game
  h.SpeedCamSuccess_Sfx->ignoreListenerPause = true;
  h.GameplayMusic = Source(w, "GameplayMusic", Synth("city music", 8, [](float t) {
                             static const float chords[4][3] = {{220, 277, 330}, {196, 247, 294}, {174.6f, 220, 262}, {196, 247, 294}};
                             const float* c = chords[int(t / 2) % 4];
                             float beat = std::fmod(t, 0.5f);
                             return 0.05f * (Note(t, c[0]) + Note(t, c[1]) + Note(t, c[2])) + 0.08f * Note(t, c[0] / 2) * std::exp(-6 * beat);
                           }), true, 0.5f);
  h.GameplayMusic->playOnAwake = true;
  h.MenFx = {Voice("man 1", 140), Voice("man 2", 115)};
  h.WomenFx = {Voice("woman 1", 260), Voice("woman 2", 300)};
  auto crash = Synth("knock", 0.5f, [](float t) {
    static uint32_t n = 1;
    n = n * 1664525u + 1013904223u;
    return (float(n >> 9) / float(1 << 23) - 0.5f) * std::exp(-10 * t);
  });
  auto gateHum = Synth("barrier", 1.2f, [](float t) { return 0.25f * Note(t, 90 + 20 * t) * (0.7f + 0.3f * Note(t, 12)); });
  GameObject* props = city.Find("Props");
  if (!props) return;
  for (Transform* c : props->transform()->children()) {
    GameObject* o = c->gameObject();
    if (auto* hit = o->GetComponent<CollisionSoundPlay>()) {
      auto* s = o->AddComponent<AudioSource>();
      s->clip = crash;
      s->spatialBlend = 1;
      hit->sound = s;
    }
  }
  if (GameObject* zone = city.Find("Props/CarParkGate/GateZone"))
    if (auto* gate = zone->GetComponent<GateOpener_Audio>()) {
      auto* s = zone->AddComponent<AudioSource>();
      s->clip = gateHum;
      s->spatialBlend = 1;
      gate->aud = s;
    }
}

}  // namespace

void BuildCity(SceneBuild& b, ContentState& state) {
  World& w = b.world;
  // Started straight from the command line the boot scene never ran: build the garage here.
  if (!state.garage.garage) BuildGarageObjects(w, state);
  SceneLoad city = LoadSceneFile(w, "scenes/city.json");
  if (!city) {
    w.engine().log().Errorf("City: the city could not be loaded ({}); driving the flat fallback city", city.error);
    BuildDrivingPlaceholder(b, state);
    return;
  }
  auto& h = city.scene.Require<Gameplay_Handler>("GameplayHandler");

  w.CreateObject("VehicleSceneManager")->AddComponent<VehicleSceneManager>();
  GameObject* rig = w.CreateObject("PlayerCamera");
  auto* cam = rig->AddComponent<VehicleCamera>();
  GameObject* lens = w.CreateObject("Main Camera", rig->transform());
  lens->SetTag("MainCamera");
  lens->AddComponent<Camera>();
  lens->AddComponent<AudioListener>();
  GameObject* cine = w.CreateObject("CinematicCameraSystem");
  Transform* spawn = h.PlayerSpawnPoint.get();
  glm::vec3 start = spawn ? spawn->position() : glm::vec3(0);
  cine->transform()->SetPosition(start + glm::vec3(9, 5, 28));
  cam->cinematicCamera = cine->transform();
  cam->cinematicFov = cine->AddComponent<FieldOfViewHolder>();
  cine->AddComponent<CinematicFollow>();
  h.PlayerCamera = cam;
  h.CinematicCameraSystem = cine;
  // The camera made here is the one whose draw distance each quality level sets.
  city.scene.Require<CityQualityLevels>("CityQuality").PlayerCamera = lens->GetComponent<Camera>();
  GameObject* sun = w.CreateObject("Sun");
  sun->transform()->SetLocalEulerAngles({48, -35, 0});
  sun->AddComponent<Light>()->intensity = 1.05f;
  WireSounds(w, city.scene, h);

  GameObject* loading = w.CreateObject("LoadingCanvas");
  loading->AddComponent<Canvas>()->sortOrder = 10;
  BuildLoadingPanel(w, loading->transform());
  BuildAdaptiveQuality(w);
}

}  // namespace tv::content
