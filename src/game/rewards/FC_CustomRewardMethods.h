#pragma once
// Credits a claimed daily reward to the progress-store key the scene names (the cash and diamond
// balances, for rewards the rest of the game can spend).
#include <string>

#include "platform/core/Component.h"

namespace tv {

class FC_CustomRewardMethods : public Component {
 public:
  std::string cashRewardID = "TotalCash";
  std::string diamondRewardID = "TotalDiamond";
  std::string specialRewardID;

  void GiveCashReward();
  void GiveDiamondReward();
  void GiveSpecialReward() {}  // special days pay nothing yet

  void RegisterOperations() override;

 private:
  void Credit(const std::string& key);
};

}  // namespace tv
