#include "content/GameComponentTypes.h"

namespace tv::content {

void RegisterGameComponents(ComponentTypes& types) {
  RegisterPlatformComponents(types);
}

}  // namespace tv::content
