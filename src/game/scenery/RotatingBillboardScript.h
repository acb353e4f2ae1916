#pragma once
// A three-sided rotating billboard: prism slats that turn a third of a revolution one after
// another in a pattern, showing the next poster; and the cycler that changes the pattern after
// every turn.
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace tv {

class Text;

enum class OperationDirection { AllAtOnce = 0, LeftToRight = 1, RightToLeft = 2, InsideOut = 3, OutsideIn = 4 };

class RotatingBillboardScript : public Component {
 public:
  OperationDirection operationDirection = OperationDirection::AllAtOnce;
  float Turnspeed = 70;
  float WaitBeforeTurnTime = 5;
  float WaitTimeBetweenParts = 0.1f;
  std::string Advertisement1, Advertisement2, Advertisement3;  // poster textures (asset names)
  std::vector<Ref<GameObject>> AdvertisementParts;
  std::vector<float> turned;
  std::vector<bool> turn;
  int partIndex = 0;
  std::string advertisement1, advertisement2, advertisement3;

  void OnStart() override;
  void OnFrame() override;
  void StartTurn();
  void RegisterOperations() override;
  bool anyTurning() const;

 private:
  Task TurnCycle();
  Task RunPattern();
  void Mark(int i);
  void ApplyPosters();
};

class AnimationCycler : public Component {
 public:
  Ref<Text> OperationDirectionLabel;
  Ref<RotatingBillboardScript> rotatingBillboardScript;

  void OnStart() override;
  void AnimationEnded();
  static std::string GetDescription(int direction);
  void UpdateAnimationLabel();
  void RegisterOperations() override;
};

}  // namespace tv
