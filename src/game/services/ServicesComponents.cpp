/*
 * Enters the service component classes into the type table that scene files draw on. A new service
 * component needs its own Add line here, with its header included, because Add is instantiated
 * with the complete class.
 */
#include "game/services/ServicesComponents.h"

#include "game/services/AnalyticsBootstrap.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/FC_AdaptiveQuality.h"
#include "game/services/GDPRInitilizationForm.h"
#include "game/services/InternetChecker.h"
#include "game/services/QualityReadouts.h"
#include "game/services/Remteconfg.h"
#include "platform/scene/ComponentTypes.h"

namespace tv {

void RegisterServicesComponents(ComponentTypes& types) {
  types.Add<Remteconfg>();
  types.Add<GDPRInitilizationForm>();
  types.Add<InternetChecker>();
  types.Add<AnalyticsBootstrap>();
  types.Add<AnalyticsManager>();
  types.Add<FC_AdaptiveQuality>();
  types.Add<Lowest_Quality_At_Start>();
  types.Add<QualityDetector>();
  types.Add<FPSDisplay>();
  types.Add<showFPS>();
}

}  // namespace tv
