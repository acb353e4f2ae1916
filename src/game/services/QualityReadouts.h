#pragma once
// On-screen read-outs for testing the quality and frame rate: the current quality level, the
// average frame rate since start, a smoothed instant frame rate (kept across scenes), and the
// component that prepares the levels and starts at the lowest.
#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace tv {

class Engine;

// The developer switch for the read-outs (the app's --show-fps): the engine provides it when on.
// Normal play leaves them hidden; the components keep measuring and writing their texts either way.
struct QualityReadoutSwitch {
  bool show = false;
};
bool QualityReadoutsShown(Engine& engine);

class Lowest_Quality_At_Start : public Component {
 public:
  void OnEnable() override;
};

class QualityDetector : public Component {
 public:
  Ref<Text> QualityLevel;  // found on its own object at start
  void OnStart() override { QualityLevel = GetComponent<Text>(); }
  void RegisterOperations() override;
  void OnFrame() override;
};

class FPSDisplay : public Component {
 public:
  int avgFrameRate = 0;
  Ref<Text> display_Text;  // found on its own object at start
  void OnStart() override { display_Text = GetComponent<Text>(); }
  void RegisterOperations() override;
  void OnFrame() override;
};

class showFPS : public Component {
 public:
  Ref<Text> fpsText;
  float deltaTime = 0;  // s, smoothed
  void OnStart() override;
  void RegisterOperations() override;
  void OnFrame() override;
};

}  // namespace tv
