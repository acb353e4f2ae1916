#include "content/GameComponentTypes.h"

#include "content/ParkingProp.h"
#include "game/parking/ParkingComponents.h"

namespace tv::content {

void RegisterGameComponents(ComponentTypes& types) {
  RegisterPlatformComponents(types);
  RegisterParkingComponents(types);
  types.Add<ParkingProp>();
}

}  // namespace tv::content
