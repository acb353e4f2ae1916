/*
 * Handles the two ends of a panel animation: one shows the image and plays up to two sounds, the
 * other hides it, swaps objects and gives the menu its scroller and top bar back.
 */
#include "game/shell/DisbaleEnableImg.h"

#include "game/shell/Manu_Handler.h"
#include "platform/core/GameObject.h"

namespace tv {

void DisbaleEnableImg::RegisterOperations() {
  Field("img", &DisbaleEnableImg::img);
  Field("isExitPanel", &DisbaleEnableImg::isExitPanel);
  Field("isSettingsPanel", &DisbaleEnableImg::isSettingsPanel);
  Field("ObjectToEnable", &DisbaleEnableImg::ObjectToEnable);
  Field("ObjectToDisbale", &DisbaleEnableImg::ObjectToDisbale);
  Field("ReverseAnim_0", &DisbaleEnableImg::ReverseAnim_0);
  Field("ReverseAnim_1", &DisbaleEnableImg::ReverseAnim_1);
  Field("reverseAnim_Clip_0", &DisbaleEnableImg::reverseAnim_Clip_0);
  Field("reverseAnim_Clip_1", &DisbaleEnableImg::reverseAnim_Clip_1);
  Op("EnableImage", &DisbaleEnableImg::EnableImage);
  Op("DisAbleImg", &DisbaleEnableImg::DisAbleImg);
}

void DisbaleEnableImg::EnableImage() {
  if (img) img->SetEnabled(true);
  // Each sound needs both its source and its clip; one without the other is skipped.
  if (ReverseAnim_0 && reverseAnim_Clip_0) ReverseAnim_0->PlayOneShot(reverseAnim_Clip_0);
  if (ReverseAnim_1 && reverseAnim_Clip_1) ReverseAnim_1->PlayOneShot(reverseAnim_Clip_1);
}

void DisbaleEnableImg::DisAbleImg() {
  if (img) img->SetEnabled(false);
  if (ObjectToEnable) ObjectToEnable->SetActive(true);
  // Without an object to hide the close ends here, so the menu's bars are not touched either.
  if (!ObjectToDisbale) return;
  Manu_Handler* menu = Manu_Handler::instance.get();
  if (menu && (isExitPanel || isSettingsPanel)) {
    if (menu->Scroller_Garage_Panel) menu->Scroller_Garage_Panel->SetActive(true);
    if (menu->MainTopBar_Panel) menu->MainTopBar_Panel->SetActive(true);
    // If both flags are set, the exit panel is the one hidden.
    Ref<GameObject>& panel = isExitPanel ? menu->Exit_Panel : menu->Settings_Panel;
    if (panel) panel->SetActive(false);
  }
  ObjectToDisbale->SetActive(false);
}

}  // namespace tv
