/*
 * Rewrites both labels each frame from the registered garage link, through BalanceText; a label
 * that is not set is skipped.
 */
#include "game/data/ShowCash.h"

#include "game/data/Economy.h"
#include "game/data/GarageLinks.h"

namespace tv {

void ShowCash::OnFrame() {
  GarageCustomizationLink* garage = GarageCustomizationLink::current.get();
  if (!garage) return;
  if (cash_txt) cash_txt->text = BalanceText(garage->TotalCash);
  if (diamond_txt) diamond_txt->text = BalanceText(garage->TotalDiamond);
}

}  // namespace tv
