/*
 * Keeps the customisation screen in step with the car on show and the player's balances. Enabling
 * the component publishes it as the shared instance, takes the garage data and starts a camera
 * flight; after that the cash and diamond totals are refreshed each frame. The Apply methods mark
 * an item by the index they are given, while the Check methods read the saved state and move the
 * marks back to it. Paint choices are passed on to Data_Info_Handler, which this class looks up at
 * each use.
 */
#include "game/garage/Garage_Customization.h"

#include "game/data/Data_Info_Handler.h"
#include "game/data/Keys.h"
#include "game/garage/GarageUi.h"
#include "game/garage/VehicleSelection.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/ui/ScrollList.h"

namespace tv {

using namespace garage;

void Garage_Customization::RegisterOperations() {
  Field("BtnClick_Clip", &Garage_Customization::BtnClick_Clip);
  Field("BtnClickBack_Clip", &Garage_Customization::BtnClickBack_Clip);
  Field("CustomizationBtn_ImgEnabledColor", &Garage_Customization::CustomizationBtn_ImgEnabledColor);
  Field("CustomizationBtn_ImgDisabledColor", &Garage_Customization::CustomizationBtn_ImgDisabledColor);
  Field("CustomizationBtn_TxtEnabledColor", &Garage_Customization::CustomizationBtn_TxtEnabledColor);
  Field("CustomizationBtn_TxtDisabledColor", &Garage_Customization::CustomizationBtn_TxtDisabledColor);
  Field("AnimationPaths", &Garage_Customization::AnimationPaths);
  Field("currentAnimIndex", &Garage_Customization::currentAnimIndex);
  Field("previousAnimIndex", &Garage_Customization::previousAnimIndex);
  Field("AllVisualsBtn_Tick", &Garage_Customization::AllVisualsBtn_Tick);
  Field("AllColorBtn_Tick", &Garage_Customization::AllColorBtn_Tick);
  Field("AllRimColorBtn_Tick", &Garage_Customization::AllRimColorBtn_Tick);
  Field("AllRimsBtn_Tick", &Garage_Customization::AllRimsBtn_Tick);
  Field("AllTiresBtn_Tick", &Garage_Customization::AllTiresBtn_Tick);
  Field("AllSpoilerBtn_Tick", &Garage_Customization::AllSpoilerBtn_Tick);
  Field("AllSkooperBtn_Tick", &Garage_Customization::AllSkooperBtn_Tick);
  Field("VehicleButtonTicks", &Garage_Customization::VehicleButtonTicks);
  Field("TireWidthSelections", &Garage_Customization::TireWidthSelections);
  Field("VehicleIcon", &Garage_Customization::VehicleIcon);
  Field("StarIcon", &Garage_Customization::StarIcon);
  Field("Stars", &Garage_Customization::Stars);
  Field("TireWidthSlider", &Garage_Customization::TireWidthSlider);
  Field("ShowColorsPrice_Txt", &Garage_Customization::ShowColorsPrice_Txt);
  Field("ShowVinylsPrice_Txt", &Garage_Customization::ShowVinylsPrice_Txt);
  Field("ShowRimsPrice_Txt", &Garage_Customization::ShowRimsPrice_Txt);
  Field("ShowTirePrice_Txt", &Garage_Customization::ShowTirePrice_Txt);
  Field("ShowSpoilersPrice_Txt", &Garage_Customization::ShowSpoilersPrice_Txt);
  Field("ShowSkoopersPrice_Txt", &Garage_Customization::ShowSkoopersPrice_Txt);
  Field("BtnClick_ASouce", &Garage_Customization::BtnClick_ASouce);
  Field("SaveDataAudio", &Garage_Customization::SaveDataAudio);
  Field("NotEnoughCashAudio", &Garage_Customization::NotEnoughCashAudio);
  Field("WheelIsChanged", &Garage_Customization::WheelIsChanged);
  Field("WidthIsChanged", &Garage_Customization::WidthIsChanged);
  Op("PaintPanel_ApplyPaint", &Garage_Customization::PaintPanel_ApplyPaint);
  Op("RimsPanel_ApplyRimPaint", &Garage_Customization::RimsPanel_ApplyRimPaint);
  Op("ApplyColorTickImage", &Garage_Customization::ApplyColorTickImage);
  Op("ApplyRimColorTickImage", &Garage_Customization::ApplyRimColorTickImage);
  Op("ApplyVisualsTickImage", &Garage_Customization::ApplyVisualsTickImage);
  Op("ApplyRimsTickImage", &Garage_Customization::ApplyRimsTickImage);
  Op("ApplyTiresTickImage", &Garage_Customization::ApplyTiresTickImage);
  Op("ApplySpoilerTickImage", &Garage_Customization::ApplySpoilerTickImage);
  Op("ApplySkooperTickImage", &Garage_Customization::ApplySkooperTickImage);
  Op("CheckColorTick", &Garage_Customization::CheckColorTick);
  Op("CheckRimColorTick", &Garage_Customization::CheckRimColorTick);
  Op("CheckVisualsTick", &Garage_Customization::CheckVisualsTick);
  Op("CheckRimsTick", &Garage_Customization::CheckRimsTick);
  Op("CheckTiresTick", &Garage_Customization::CheckTiresTick);
  Op("CheckSpoilerTick", &Garage_Customization::CheckSpoilerTick);
  Op("CheckSkooperTick", &Garage_Customization::CheckSkooperTick);
  Op("CheckTireWidthSelection", &Garage_Customization::CheckTireWidthSelection);
  Op("DiableAllVehicleButtonTicks", &Garage_Customization::DiableAllVehicleButtonTicks);
  Op("ApplyDefaultVehicleButtonTick", &Garage_Customization::ApplyDefaultVehicleButtonTick);
  Op("ApplyVehicleButtonTick", &Garage_Customization::ApplyVehicleButtonTick);
  Op("PlayCamAnimation", &Garage_Customization::PlayCamAnimation);
  Op("StopCamAnimation", &Garage_Customization::StopCamAnimation);
  Op("PlayBackClick", &Garage_Customization::PlayBackClick);
}

// Each enabling starts another flight. Without a Data_Info_Handler at that moment garageData keeps
// its previous value, and nothing here looks for it again until the next enabling.
void Garage_Customization::OnEnable() {
  SetInstance(instance);
  Register();
  if (Data_Info_Handler* handler = Data_Info_Handler::instance.get()) garageData = handler->garageData;
  PlayCamAnimation();
}

// The totals are copies of the stored balances. A value written to them directly is lost on the
// next frame, so a balance has to be changed in the store.
void Garage_Customization::OnFrame() {
  Store& store = ProgressStore(engine());
  TotalCash = keys::Get(store, keys::TotalCash);
  TotalDiamond = keys::Get(store, keys::TotalDiamond);
}

void Garage_Customization::SetTireWidthSlider(int widthIndex) {
  // Setting the value runs the width picker as a move of the slider does, so the pending width
  // returns to the saved one with the car.
  if (Slider* s = TireWidthSlider.get()) s->SetValue(float(widthIndex));
}

void Garage_Customization::PlaySaveDataAudio() {
  PlaySound(SaveDataAudio);
}

void Garage_Customization::PlayClick() {
  PlaySoundOnce(BtnClick_ASouce, BtnClick_Clip);
}

void Garage_Customization::PlayBackClick() {
  PlaySoundOnce(BtnClick_ASouce, BtnClickBack_Clip);
}

// A missing label skips the text and the bounce, but the click still sounds.
void Garage_Customization::ShowPrice(const Ref<Text>& label, int price) {
  SetText(label, std::to_string(price));
  RestartTweens(label);
  PlayClick();
}

// The hex text is passed on unchanged; without a handler the choice is dropped silently.
void Garage_Customization::PaintPanel_ApplyPaint(std::string_view hex) {
  if (Data_Info_Handler* handler = Data_Info_Handler::instance.get()) handler->PaintPanel_ApplyPaint(hex);
}

void Garage_Customization::RimsPanel_ApplyRimPaint(std::string_view hex) {
  if (Data_Info_Handler* handler = Data_Info_Handler::instance.get()) handler->RimsPanel_ApplyRimPaint(hex);
}

// Visits the whole grid on each call, so the old tick goes out without having to be remembered.
// Empty slots are skipped without shifting the others: with index 2 and slot 1 empty, slot 0 is
// hidden and slot 2 shown.
void Garage_Customization::TickOnly(std::vector<Ref<Image>>& grid, int index) {
  for (size_t i = 0; i < grid.size(); ++i)
    if (Image* img = grid[i].get()) {
      img->gameObject()->SetActive(int(i) == index);
      // A row longer than its screen opens on the ticked item.
      if (int(i) == index) RevealInList(*img->gameObject());
    }
}

void Garage_Customization::ApplyColorTickImage(int index) { TickOnly(AllColorBtn_Tick, index); }
void Garage_Customization::ApplyRimColorTickImage(int index) { TickOnly(AllRimColorBtn_Tick, index); }
void Garage_Customization::ApplyVisualsTickImage(int index) { TickOnly(AllVisualsBtn_Tick, index); }
void Garage_Customization::ApplyRimsTickImage(int index) { TickOnly(AllRimsBtn_Tick, index); }
void Garage_Customization::ApplyTiresTickImage(int index) { TickOnly(AllTiresBtn_Tick, index); }
void Garage_Customization::ApplySpoilerTickImage(int index) { TickOnly(AllSpoilerBtn_Tick, index); }
void Garage_Customization::ApplySkooperTickImage(int index) { TickOnly(AllSkooperBtn_Tick, index); }

// The assignment inside the condition replaces vehicleData even when there is no current record;
// it is then null and the ticks stay as they were.
void Garage_Customization::CheckColorTick() {
  if ((vehicleData = CurrentRecord())) TickOnly(AllColorBtn_Tick, vehicleData->SavedColor_index);
}
// The rim colour index comes from the progress store rather than the car's record, so this tick is
// set even when no record exists, unlike in the other Check methods.
void Garage_Customization::CheckRimColorTick() {
  vehicleData = CurrentRecord();
  Store& store = ProgressStore(engine());
  TickOnly(AllRimColorBtn_Tick, keys::Get(store, keys::RimColorIndex));
}
void Garage_Customization::CheckVisualsTick() {
  // The saved index counts only while the vinyl is applied; otherwise -1 matches no slot and the
  // grid is cleared. The spoiler and skooper checks below work the same way.
  if ((vehicleData = CurrentRecord())) TickOnly(AllVisualsBtn_Tick, vehicleData->vinylIsApplied ? vehicleData->SavedVinyl_index : -1);
}
void Garage_Customization::CheckRimsTick() {
  if ((vehicleData = CurrentRecord())) TickOnly(AllRimsBtn_Tick, vehicleData->SavedRim_index);
}
void Garage_Customization::CheckTiresTick() {
  if ((vehicleData = CurrentRecord())) TickOnly(AllTiresBtn_Tick, vehicleData->SavedTire_index);
}
void Garage_Customization::CheckSpoilerTick() {
  if ((vehicleData = CurrentRecord()))
    TickOnly(AllSpoilerBtn_Tick, vehicleData->SpoilerIsApplied ? vehicleData->SavedSpoiler_index : -1);
}
void Garage_Customization::CheckSkooperTick() {
  if ((vehicleData = CurrentRecord()))
    TickOnly(AllSkooperBtn_Tick, vehicleData->SkooperIsApplied ? vehicleData->SavedSkooper_index : -1);
}
void Garage_Customization::CheckTireWidthSelection() {
  if (!(vehicleData = CurrentRecord())) return;
  for (size_t i = 0; i < TireWidthSelections.size(); ++i) Show(TireWidthSelections[i], int(i) == vehicleData->SavedTireWidth_index);
}

void Garage_Customization::DiableAllVehicleButtonTicks() {
  for (auto& t : VehicleButtonTicks) Hide(t);
}
void Garage_Customization::ApplyVehicleButtonTick(int index) {
  for (size_t i = 0; i < VehicleButtonTicks.size(); ++i) Show(VehicleButtonTicks[i], int(i) == index);
  // The loop above takes an out-of-range index and just clears the ticks, but this lookup needs a
  // real slot, hence the bounds test.
  if (index >= 0 && size_t(index) < VehicleButtonTicks.size())
    if (GameObject* tick = VehicleButtonTicks[size_t(index)].get()) RevealInList(*tick);  // the car strip shows the car
}
void Garage_Customization::ApplyDefaultVehicleButtonTick() {
  VehicleSelection* selection = VehicleSelection::instance.get();
  ApplyVehicleButtonTick(selection ? selection->carindex : 0);
}

// Both indices are equal after a call, which makes the next call draw until the number differs.
// With three flights and both indices at 1, a draw of 1 is thrown away and a draw of 2 is kept. If
// they already differ on entry, no draw is made and currentAnimIndex is played as it stands, so it
// has to be a valid position in AnimationPaths.
void Garage_Customization::PlayCamAnimation() {
  int count = int(AnimationPaths.size());
  if (count == 0) return;
  // A flight never plays twice in a row. With a single flight there is nothing else to draw:
  // it plays again rather than the draw never ending.
  if (count > 1) {
    while (currentAnimIndex == previousAnimIndex) currentAnimIndex = GameRandom::Range(0, count);
  } else {
    // The index is a registered field and may hold another number, while 0 is the one valid
    // subscript here.
    currentAnimIndex = 0;
  }
  previousAnimIndex = currentAnimIndex;
  for (int i = 0; i < count; ++i)  // one flight moves the camera at a time
    if (CameraPath* other = AnimationPaths[i].get(); other && i != currentAnimIndex) {
      // Cleared before the last loop shows every flight's object; one with the flag still set
      // would start along with the chosen flight.
      other->playWhenShown = false;
      other->Stop();
    }
  if (CameraPath* flight = AnimationPaths[currentAnimIndex].get()) {
    flight->playWhenShown = true;
    // For a hidden object the flag set above leaves the start to the moment it is shown, which the
    // last loop brings about unless a parent is inactive.
    if (flight->gameObject()->activeInHierarchy()) flight->Play();  // already shown: starts now
  }
  for (auto& f : AnimationPaths) ShowOwner(f);
}

// Both indices are left alone, so the next PlayCamAnimation still avoids the flight that was just
// stopped. Clearing playWhenShown keeps a flight from starting if its object is shown by other
// means before then.
void Garage_Customization::StopCamAnimation() {
  for (auto& f : AnimationPaths) {
    CameraPath* flight = f.get();
    if (!flight) continue;
    flight->playWhenShown = false;
    flight->Stop();
    flight->gameObject()->SetActive(false);
  }
}

}  // namespace tv
