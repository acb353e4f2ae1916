/*
 * Runs an upgrade screen whose three car stats share one code path. StatOf turns a type number
 * into a Stat, a bundle of pointers to the record's level, the prices and the widgets, and the
 * selection and purchase code work through it. Opening takes the current record and selects speed,
 * Select redraws the middle part for the chosen type, and UpgradeVehicle_Btn buys the next stage
 * through Spend, with callbacks that change, restore and save the record. A purchase relies on
 * vehicleData and upgradeType, so opening or selecting has to come first.
 */
#include "game/garage/Upgrades_Manager.h"

#include "game/data/Economy.h"
#include "game/data/Keys.h"
#include "game/data/VehicleDataManager.h"
#include "game/garage/GarageUi.h"
#include "platform/core/Engine.h"
#include "platform/tween/ImageShine.h"

namespace tv {

using namespace garage;

namespace {
const char* const kDescriptions[3] = {"Upgrade the Engine Power and Speed by 2%",
                                      "Upgrade the Horse Power and Acceleration by 2%",
                                      "Upgrade the Ruber Quality and Handling by 2%"};
}

void Upgrades_Manager::RegisterOperations() {
  Field("UpgradeSuccessAudio", &Upgrades_Manager::UpgradeSuccessAudio);
  Field("SpeedPrices", &Upgrades_Manager::SpeedPrices);
  Field("AccelerationPrices", &Upgrades_Manager::AccelerationPrices);
  Field("HandlingPrices", &Upgrades_Manager::HandlingPrices);
  Field("UpgradesMiddleScreen", &Upgrades_Manager::UpgradesMiddleScreen);
  Field("UpgradeInfo_Bg", &Upgrades_Manager::UpgradeInfo_Bg);
  Field("Upgrades_iconHandler", &Upgrades_Manager::Upgrades_iconHandler);
  Field("VehiclePrice_Text", &Upgrades_Manager::VehiclePrice_Text);
  Field("UpgradesInfo_Text", &Upgrades_Manager::UpgradesInfo_Text);
  Field("UpgradingPrice", &Upgrades_Manager::UpgradingPrice);
  Field("UpgradeBtninfo_Text", &Upgrades_Manager::UpgradeBtninfo_Text);
  Field("UpgradedToMax", &Upgrades_Manager::UpgradedToMax);
  Field("NotMaxedYet", &Upgrades_Manager::NotMaxedYet);
  Field("UpgradeVehicleBtn", &Upgrades_Manager::UpgradeVehicleBtn);
  Field("CurrentUpgradeStageValue_Text", &Upgrades_Manager::CurrentUpgradeStageValue_Text);
  Field("SpeedUpgrade_icon", &Upgrades_Manager::SpeedUpgrade_icon);
  Field("AccelerationUpgrade_icon", &Upgrades_Manager::AccelerationUpgrade_icon);
  Field("HandlingUpgrade_icon", &Upgrades_Manager::HandlingUpgrade_icon);
  Field("SpeedUpgrade_Btn", &Upgrades_Manager::SpeedUpgrade_Btn);
  Field("AccelerationUpgrade_Btn", &Upgrades_Manager::AccelerationUpgrade_Btn);
  Field("HandlingUpgrade_Btn", &Upgrades_Manager::HandlingUpgrade_Btn);
  Field("SpeedUpgradedValue_Text", &Upgrades_Manager::SpeedUpgradedValue_Text);
  Field("AccelerationUpgradedValue_Text", &Upgrades_Manager::AccelerationUpgradedValue_Text);
  Field("HandlingUpgradedValue_Text", &Upgrades_Manager::HandlingUpgradedValue_Text);
  Field("upgradeType", &Upgrades_Manager::upgradeType);
  Field("StageHeading", &Upgrades_Manager::StageHeading);
  Op("ApplyOnScreenEnableSettings", &Upgrades_Manager::ApplyOnScreenEnableSettings);
  Op("ApplyOnScreenDisableSettings", &Upgrades_Manager::ApplyOnScreenDisableSettings);
  Op("SelectSpeedUpgrade", &Upgrades_Manager::SelectSpeedUpgrade);
  Op("SelectAccelerationUpgrade", &Upgrades_Manager::SelectAccelerationUpgrade);
  Op("SelectHandlingUpgrade", &Upgrades_Manager::SelectHandlingUpgrade);
  Op("UpgradeVehicle_Btn", &Upgrades_Manager::UpgradeVehicle_Btn);
  Op("UpdateUIAfterUpgradeSuccess", &Upgrades_Manager::UpdateUIAfterUpgradeSuccess);
}

void Upgrades_Manager::OnEnable() {
  SetInstance(instance);
  Register();
  enabledClr = {255, 255, 255, 255};
  disabledClr = {255, 255, 255, 0};
}

// The pointers lead into the record and this component's own fields, so a Stat is for immediate
// use: its level may go stale when vehicleData is replaced, and each call also resets the shared
// no-record level to 0.
Upgrades_Manager::Stat Upgrades_Manager::StatOf(int type) {
  noRecordLevel_ = 0;  // with no record, a stat reads stage 0 and a write goes nowhere that matters
  int& none = noRecordLevel_;
  VehicleData* d = vehicleData.get();
  switch (type) {
    case 1: return {d ? &d->AccelerationLevel : &none, &AccelerationPrices, kDescriptions[1], &AccelerationUpgrade_Btn,
                    &AccelerationUpgrade_icon, &AccelerationUpgradedValue_Text};
    case 2: return {d ? &d->HandlingLevel : &none, &HandlingPrices, kDescriptions[2], &HandlingUpgrade_Btn, &HandlingUpgrade_icon,
                    &HandlingUpgradedValue_Text};
    default: return {d ? &d->SpeedLevel : &none, &SpeedPrices, kDescriptions[0], &SpeedUpgrade_Btn, &SpeedUpgrade_icon,
                     &SpeedUpgradedValue_Text};
  }
}

std::string Upgrades_Manager::PriceText(const Stat& s, int level) {
  // Stage 1 reads index 0, so a list of 4 prices covers stages 1 to 4, and stage 5 gets the empty
  // text.
  if (level < 1 || level > int(s.prices->size())) {
    log().Warningf("Upgrades_Manager: no price for the step from stage {}", level);
    return "";
  }
  return std::to_string((*s.prices)[level - 1]);
}

void Upgrades_Manager::Tint(const Ref<Button>& tab, bool selected) {
  Button* b = tab.get();
  if (!b) return;
  // The open tab cannot be pressed again. The 0 to 255 colours are scaled to 0 to 1, so by default
  // an unselected tab gets (1, 1, 1, 0), fully transparent.
  b->interactable = !selected;
  if (Image* img = b->GetComponent<Image>()) img->color = glm::vec4(selected ? enabledClr : disabledClr) / 255.0f;
}

void Upgrades_Manager::ApplyOnScreenEnableSettings() {
  vehicleData = CurrentRecord();
  if (VehiclePrice_Text) TweenAnimation::RestartById(*VehiclePrice_Text->gameObject(), "PriceAnimation");
  for (int t = 0; t < 3; ++t) {
    Stat s = StatOf(t);
    if (Button* tab = s.tab->get()) TweenAnimation::RestartById(*tab->gameObject(), "UpgradesAnimation");
    SetText(*s.bonus, BonusText(*s.level));
  }
  SelectSpeedUpgrade();
  // A wait still running from an earlier opening is dropped, so the labels appear 0.6 s after the
  // latest one.
  StopCoroutine(bonusLabels_);
  bonusLabels_ = StartCoroutine(ShowBonusLabelsLater());
}

Task Upgrades_Manager::ShowBonusLabelsLater() {
  co_await WaitSeconds(0.6f);
  for (int t = 0; t < 3; ++t) ShowOwner(*StatOf(t).bonus);
}

void Upgrades_Manager::ApplyOnScreenDisableSettings() {
  StopCoroutine(bonusLabels_);  // a screen closed within 0.6 s keeps its labels hidden
  if (VehiclePrice_Text) TweenAnimation::RestartById(*VehiclePrice_Text->gameObject(), "PriceAnimation_Rewind");
  for (int t = 0; t < 3; ++t) {
    Stat s = StatOf(t);
    ShowOwner(*s.bonus, false);
    if (Button* tab = s.tab->get()) {
      TweenAnimation::RestartById(*tab->gameObject(), "UpgradesAnimation_Rewind");
      // All three tabs go off here; the next opening turns the unselected ones on again through
      // Select.
      tab->interactable = false;
      if (Image* img = tab->GetComponent<Image>()) img->color = glm::vec4(disabledClr) / 255.0f;
    }
  }
}

void Upgrades_Manager::SelectSpeedUpgrade() { Select(0); }
void Upgrades_Manager::SelectAccelerationUpgrade() { Select(1); }
void Upgrades_Manager::SelectHandlingUpgrade() { Select(2); }

void Upgrades_Manager::Select(int type) {
  // A record already held is kept, even if another car has come on show since; the purchase checks
  // for that itself.
  if (!vehicleData) vehicleData = CurrentRecord();
  upgradeType = type;
  Hide(UpgradesMiddleScreen);
  Stat s = StatOf(type);
  if (Image* icon = Upgrades_iconHandler.get()) icon->sprite = *s.icon;
  for (int t = 0; t < 3; ++t) Tint(*StatOf(t).tab, t == type);
  Show(UpgradesMiddleScreen);
  SetText(UpgradesInfo_Text, s.description);
  int level = *s.level;
  SetText(CurrentUpgradeStageValue_Text, StageText(level));
  SetText(*s.bonus, BonusText(level));
  bool top = level == 5;
  // Stage 3 is buyable, stage 5 is top, and a stage such as 0 is neither: its button is off while
  // NotMaxedYet still shows.
  bool buyable = level >= 1 && level <= 4;  // a record outside 1..5 offers no step either
  if (Button* b = UpgradeVehicleBtn.get()) b->interactable = buyable;
  Show(NotMaxedYet, !top);
  Show(UpgradedToMax, top);
  Show(UpgradeInfo_Bg, !top);
  if (buyable) {
    SetText(UpgradingPrice, PriceText(s, level));
    SetText(UpgradeBtninfo_Text, NextStepText(level));
  }
}

void Upgrades_Manager::UpgradeVehicle_Btn() {
  Store& store = ProgressStore(engine());
  if (!vehicleData) return;
  Stat s = StatOf(upgradeType);
  int level = *s.level;
  // Checked here too, since the operation can run without the button. Stage 5 is an ordinary full
  // upgrade and returns without a log line.
  if (level < 1 || level > 4) {
    if (level != 5) log().Warningf("Upgrades_Manager: stage {} is not a stage of 1 to 5; not upgraded", level);
    return;
  }
  // The stage is at least 1 by now, so only the upper end needs a check: with 3 prices, stage 4
  // would read index 3, past the end.
  if (level > int(s.prices->size())) {
    log().Warningf("Upgrades_Manager: no price for the step from stage {}; not upgraded", level);
    return;
  }
  int price = (*s.prices)[level - 1];
  // A second owner, so the record that revert writes to outlives a change of vehicleData.
  auto record = vehicleData;
  VehicleDataManager* manager = VehicleDataManager::instance.get();
  if (!manager || manager->data != record) {
    // The charge must land in the save file of the record it changes.
    log().Warning("Upgrades_Manager: the screen's car is not the car on show; not upgraded");
    return;
  }
  int type = upgradeType;
  // Revert copies the whole record back instead of subtracting, because a top speed held at its
  // limit by SaturatingAdd could otherwise come out too low.
  const VehicleData before = *record;
  Purchase purchase;
  // The callbacks capture locals by reference, so they are valid only until this function returns;
  // Spend must be done with them by then.
  purchase.commit = [&] {
    int& l = *StatOf(type).level;
    l = level + 1;
    if (type == 0) {
      record->SpeedValue += 2.0f;
      record->TopSpeed = SaturatingAdd(record->TopSpeed, 2);
    } else if (type == 1) {
      record->AccelerationValue += 2.0f;
    } else {
      record->HandlingValue += 2.0f;
    }
  };
  purchase.revert = [&] { *record = before; };
  purchase.save = [&] { return manager->PrepareSave(); };
  purchase.saved = [&] { manager->PlaySaveSound(); };
  bool bought = Spend(store, keys::TotalDiamond, price, purchase, log(), manager->FileLayer());
  // A purchase that did not go through leaves the screen's texts as they were.
  if (!bought) return;
  // level still holds the stage from before the purchase. Going from 4 gives 5: the texts become
  // 05 and +10, and the else branch shows the maxed state without asking for a price.
  int now = level + 1;
  SetText(CurrentUpgradeStageValue_Text, StageText(now));
  RestartTweens(*s.bonus);
  SetText(*s.bonus, BonusText(now));
  if (now < 5) {
    SetText(UpgradingPrice, PriceText(s, now));
    SetText(UpgradeBtninfo_Text, NextStepText(now));
  } else {
    if (Button* b = UpgradeVehicleBtn.get()) b->interactable = false;
    Hide(NotMaxedYet);
    Show(UpgradedToMax);
    Hide(UpgradeInfo_Bg);
  }
  ShowUpgradeSuccess();  // the purchase has saved the record already
}

// Plays the effects and then saves through the manager, if there is one. UpgradeVehicle_Btn calls
// ShowUpgradeSuccess directly, so a purchase is not saved a second time.
void Upgrades_Manager::UpdateUIAfterUpgradeSuccess() {
  ShowUpgradeSuccess();
  if (VehicleDataManager* manager = VehicleDataManager::instance.get()) manager->SaveVehicleData();
}

void Upgrades_Manager::ShowUpgradeSuccess() {
  if (TweenAnimation* heading = StageHeading.get()) heading->Restart();
  RestartTweens(Upgrades_iconHandler);
  RestartTweens(CurrentUpgradeStageValue_Text);
  if (Image* icon = Upgrades_iconHandler.get())
    if (ImageShine* shine = icon->GetComponent<ImageShine>()) shine->Play();
  PlaySound(UpgradeSuccessAudio);
}

}  // namespace tv
