#pragma once
// Holds the field of view the cinematic camera shows; the game sets it (40 for a speed-camera
// shot), the cinematic camera applies it to its Camera every frame.
#include "platform/core/Component.h"

namespace tv {

class FieldOfViewHolder : public Component {
 public:
  float fieldOfView = 60;  // degrees, vertical
};

}  // namespace tv
