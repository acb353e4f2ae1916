#include "content/GameComponentTypes.h"

#include "game/services/ServicesComponents.h"

namespace tv::content {

void RegisterGameComponents(ComponentTypes& types) {
  RegisterPlatformComponents(types);
  RegisterServicesComponents(types);
}

}  // namespace tv::content
