#pragma once
// The bay volume that decides parking: a player car inside it fills the bay, leaving empties it.
#include "platform/core/Component.h"

namespace tv {

class ParkingOuterTrigger : public Component {
 public:
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

}  // namespace tv
