/*
 * Chooses a width step, from the garage preview first and the saved record second, then switches
 * the rim model's tyre objects to match.
 */
#include "game/data/TireWidth.h"

#include "game/data/GarageLinks.h"
#include "game/data/VehicleDataManager.h"

namespace tv {

void TireWidth::ShowTireWidth() {
  int step;
  if (DataHandlerLink* handler = DataHandlerLink::current.get()) {
    step = handler->TireWidthIndex;
  } else if (VehicleDataManager* manager = VehicleDataManager::instance.get(); manager && manager->data) {
    step = manager->data->SavedTireWidth_index;
  } else {
    log().Warning("TireWidth: no record to take the tyre width from");
    return;
  }
  if (step < 0 || step >= int(Width.size())) {
    log().Warningf("TireWidth: width step {} is outside the {} tyres of {}; showing width 0", step, Width.size(),
                   gameObject()->name());
    if (Width.empty()) return;
    step = 0;
  }
  tireWidth_index = step;
  // Hiding all of them first means that going from step 2 to step 1 leaves only tyre 1 visible.
  for (auto& w : Width)
    if (w) w->SetActive(false);
  if (Width[step]) Width[step]->SetActive(true);
}

}  // namespace tv
