#pragma once
// The customisation screen's shared state: tick marks of the item grids, tyre-width markers,
// the car thumbnail and class star, price labels, click and purchase sounds, the shared tyre
// material and textures, the wheel screens' changed-flags and the idle camera flights.
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/GarageData.h"
#include "game/data/GarageLinks.h"
#include "game/data/VehicleData.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/tween/CameraPath.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace tv {

class Garage_Customization : public GarageCustomizationLink {
 public:
  std::shared_ptr<GarageData> garageData;
  glm::vec4 CustomizationBtn_ImgEnabledColor{1, 1, 1, 1};
  glm::vec4 CustomizationBtn_ImgDisabledColor{1, 1, 1, 0.35f};
  glm::vec4 CustomizationBtn_TxtEnabledColor{1, 1, 1, 1};
  glm::vec4 CustomizationBtn_TxtDisabledColor{0.6f, 0.6f, 0.6f, 1};
  std::vector<Ref<CameraPath>> AnimationPaths;
  int currentAnimIndex = 0, previousAnimIndex = 0;
  std::vector<Ref<Image>> AllVisualsBtn_Tick, AllColorBtn_Tick, AllRimColorBtn_Tick, AllRimsBtn_Tick, AllTiresBtn_Tick,
      AllSpoilerBtn_Tick, AllSkooperBtn_Tick;
  std::vector<Ref<GameObject>> VehicleButtonTicks;
  std::vector<Ref<GameObject>> TireWidthSelections;
  Ref<Image> VehicleIcon, StarIcon;
  std::vector<std::string> Stars;  // index 2 class A, 1 B, 0 C
  Ref<Slider> TireWidthSlider;
  Ref<Text> ShowColorsPrice_Txt, ShowVinylsPrice_Txt, ShowRimsPrice_Txt, ShowTirePrice_Txt, ShowSpoilersPrice_Txt,
      ShowSkoopersPrice_Txt;
  Ref<AudioSource> BtnClick_ASouce;
  std::shared_ptr<AudioClip> BtnClick_Clip, BtnClickBack_Clip;
  Ref<AudioSource> SaveDataAudio;
  Ref<AudioSource> NotEnoughCashAudio;
  // TotalCash, TotalDiamond, tireMaterial, TireTextures, TireNormalMap: see GarageCustomizationLink.
  bool WheelIsChanged = false, WidthIsChanged = false;
  std::shared_ptr<VehicleData> vehicleData;

  inline static Ref<Garage_Customization> instance;

  void OnEnable() override;
  void OnFrame() override;
  void RegisterOperations() override;
  void SetTireWidthSlider(int widthIndex) override;
  void PlaySaveDataAudio() override;

  void PaintPanel_ApplyPaint(std::string_view hex);
  void RimsPanel_ApplyRimPaint(std::string_view hex);
  void ApplyColorTickImage(int index);
  void ApplyRimColorTickImage(int index);
  void ApplyVisualsTickImage(int index);
  void ApplyRimsTickImage(int index);
  void ApplyTiresTickImage(int index);
  void ApplySpoilerTickImage(int index);
  void ApplySkooperTickImage(int index);
  void CheckColorTick();
  void CheckRimColorTick();
  void CheckVisualsTick();
  void CheckRimsTick();
  void CheckTiresTick();
  void CheckSpoilerTick();
  void CheckSkooperTick();
  void CheckTireWidthSelection();
  void DiableAllVehicleButtonTicks();
  void ApplyDefaultVehicleButtonTick();
  void ApplyVehicleButtonTick(int index);
  void PlayCamAnimation();
  void StopCamAnimation();

  // Plays an item click (BtnClick_Clip once on BtnClick_ASouce).
  void PlayClick();
  // The back click of the customisation screens (BtnClickBack_Clip once).
  void PlayBackClick();
  // Sets a price label, restarts its bounce and plays the click: the pickers' common ending.
  void ShowPrice(const Ref<Text>& label, int price);

 private:
  // Shows only tick `index` of a grid (none when `index` is -1).
  static void TickOnly(std::vector<Ref<Image>>& grid, int index);
};

}  // namespace tv
