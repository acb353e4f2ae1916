#include "content/GameComponentTypes.h"

#include "game/stunts/StuntsComponents.h"

namespace tv::content {

void RegisterGameComponents(ComponentTypes& types) {
  RegisterPlatformComponents(types);
  RegisterStuntsComponents(types);
}

}  // namespace tv::content
