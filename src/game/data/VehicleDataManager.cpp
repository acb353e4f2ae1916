/*
 * Puts a car's record onto its model (rims, tyres, paint or vinyl, add-on parts) and keeps that
 * record in a save file. Enabling the component makes it the shared instance, fetches the
 * catalogue and runs Apply_AllSettings, which creates or loads the file and then applies the
 * record through the Check methods. Those can also be run singly after a change to the record.
 * Paths() fills in Path, which LogFolder and isSaveFile read, so it has to run before them.
 */
#include "game/data/VehicleDataManager.h"

#include <algorithm>
#include <limits>

#include "game/data/Data_Info_Handler.h"
#include "game/data/GarageLinks.h"
#include "game/data/Keys.h"
#include "game/data/TireWidth.h"
#include "game/data/Vehicles_Data_Container.h"
#include "platform/core/Engine.h"
#include "platform/io/AppDataFolder.h"
#include "platform/io/DataFolder.h"
#include "platform/render/MeshRenderer.h"

namespace tv {

namespace fs = std::filesystem;

namespace {

// Half-size of the combined world bounds of every renderer in the model (inactive parts too).
glm::vec3 RendererExtents(const GameObject& model) {
  // The box starts inside out, so the first corner tested replaces both ends.
  glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  bool any = false;
  for (MeshRenderer* r : model.GetComponentsInChildren<MeshRenderer>(true)) {
    if (!r->mesh || r->mesh->positions.empty()) continue;
    glm::mat4 m = r->transform()->localToWorldMatrix();
    glm::vec3 a = r->mesh->boundsMin(), b = r->mesh->boundsMax();
    // Bits 0, 1 and 2 of `i` choose the x, y and z end, so i = 5 gives (b.x, a.y, b.z). All eight
    // corners are transformed because after a rotation any of them can be the outermost.
    for (int i = 0; i < 8; ++i) {
      glm::vec3 corner(i & 1 ? b.x : a.x, i & 2 ? b.y : a.y, i & 4 ? b.z : a.z);
      glm::vec3 w = glm::vec3(m * glm::vec4(corner, 1));
      lo = glm::min(lo, w);
      hi = glm::max(hi, w);
    }
    any = true;
  }
  // With no usable mesh the box is still inside out and has no meaningful size, so zero is
  // returned.
  return any ? (hi - lo) * 0.5f : glm::vec3(0);
}

}  // namespace

void VehicleDataManager::RegisterOperations() {
  Op("SaveVehicleData", &VehicleDataManager::SaveVehicleData);
  Op("LoadVehicleData", &VehicleDataManager::LoadVehicleData);
  Op("CreateVehicleDataFiles", &VehicleDataManager::CreateVehicleDataFiles);
  Op("Apply_AllSettings", &VehicleDataManager::Apply_AllSettings);
  Op("AdjustVehicleUpgradeLevels", &VehicleDataManager::AdjustVehicleUpgradeLevels);
  Op("CheckWheels", &VehicleDataManager::CheckWheels);
  Op("CheckAllVisuals", &VehicleDataManager::CheckAllVisuals);
  Op("CheckVinyls", &VehicleDataManager::CheckVinyls);
  Op("CheckRimsColor", &VehicleDataManager::CheckRimsColor);
  Op("CheckSpoilers", &VehicleDataManager::CheckSpoilers);
  Op("CheckSkoopers", &VehicleDataManager::CheckSkoopers);
  Op("CheckWheelsDelay", &VehicleDataManager::CheckWheelsDelay);
  Op("isSaveFile", &VehicleDataManager::isSaveFile);
}

void VehicleDataManager::OnEnable() {
  SetInstance(instance);
  // The catalogue is taken before Apply_AllSettings below, whose wheel and colour steps read it.
  // Data_Info_Handler therefore has to be enabled before this component.
  if (Data_Info_Handler* handler = Data_Info_Handler::instance.get()) garageData = handler->garageData;
  else log().Warning("VehicleDataManager: no Data_Info_Handler; the car is shown without its catalogue");
  if (!data) {
    log().Errorf("VehicleDataManager on {} has no record", gameObject()->name());
    return;
  }
  if (GarageCustomizationLink* garage = GarageCustomizationLink::current.get())
    garage->SetTireWidthSlider(data->SavedTireWidth_index);
  AdjustVehicleUpgradeLevels();
  Apply_AllSettings();
}

// Builds the record's file paths from the data folder, the handler's folder name and the record's
// name. An empty result has already been logged, and callers then carry on without the file or
// report failure.
std::optional<SaveFilePaths> VehicleDataManager::Paths() {
  DataFolder* folder = engine().Get<DataFolder>();
  Data_Info_Handler* handler = Data_Info_Handler::instance.get();
  if (!folder || !handler || !data) {
    log().Error("VehicleDataManager: no data folder, Data_Info_Handler or record; the save file is not used");
    return std::nullopt;
  }
  Path = handler->PathName;
  auto paths = MakeSaveFilePaths(folder->root, Path, data->recordName);
  if (!paths) {
    log().Errorf("VehicleDataManager: {}", paths.Error());
    return std::nullopt;
  }
  return paths.Value();
}

void VehicleDataManager::LogFolder() {
  if (DataFolder* folder = engine().Get<DataFolder>()) log().Info(folder->root.string() + "/" + Path);
}

void VehicleDataManager::ReadSaveFile(const SaveFilePaths& p) {
  std::error_code ec;
  // If the file is missing, or the check itself fails, the record keeps the values it has in
  // memory.
  if (fs::exists(p.file, ec)) LoadVehicleSaveFile(p.file, *data, log());
}

void VehicleDataManager::ApplyRecord() {
  CheckWheels();
  // This also covers vinyls, since CheckAllVisuals hands over to CheckVinyls when one is applied.
  CheckAllVisuals();
  CheckSpoilers();
  CheckSkoopers();
  CheckRimsColor();
}

void VehicleDataManager::Apply_AllSettings() {
  // Set before the record is applied, because CheckWheels ends in ScaleWheels, which reads them.
  // Each step shrinks the rim in y and z and leaves x alone: step 3 is about 70% as high and just
  // as wide.
  ScaleLevel_0 = {1, 1, 1};
  ScaleLevel_1 = {1, 0.8889498f, 0.8889498f};
  ScaleLevel_2 = {1, 0.7878905f, 0.7878905f};
  ScaleLevel_3 = {1, 0.6958469f, 0.6958469f};
  if (!data) return;
  // The flag belongs to the record, which is shared by the copies of the car, so a car shown again
  // takes the loading path.
  if (data->DataFilesCreated) LoadVehicleData();
  else CreateVehicleDataFiles();
}

void VehicleDataManager::LoadVehicleData() {
  if (!data) return;
  if (auto p = Paths()) {
    if (IoStatus s = EnsureFolder(p->recordFolder); !s) log().Warningf("VehicleDataManager: {}", s.Error());
    ReadSaveFile(*p);
  }
  // Runs even without a usable path, so the car is still dressed from the values in memory.
  ApplyRecord();
  LogFolder();
}

void VehicleDataManager::CreateVehicleDataFiles() {
  if (!data) return;
  auto p = Paths();
  // Set before the write because it is a saved field: a file written with false would bring false
  // back when it is read below.
  data->DataFilesCreated = true;
  if (p) {
    if (IoStatus s = EnsureFolder(p->recordFolder); !s) log().Warningf("VehicleDataManager: {}", s.Error());
    std::error_code ec;
    // An existing file is not overwritten. It may hold progress from an earlier run, which
    // ReadSaveFile then copies over the record's starting values.
    if (!fs::exists(p->file, ec)) {
      if (IoStatus s = WriteVehicleSaveFile(p->file, *data); !s) log().Errorf("VehicleDataManager: {}", s.Error());
    }
    ReadSaveFile(*p);
  }
  ApplyRecord();
  LogFolder();
}

// Creates the folders and serialises the record but does not write the file. The result has the
// form that Purchase::save returns, so Spend can store the charge and its pending entry between
// this step and the write.
IoResult<PurchaseSave> VehicleDataManager::PrepareSave() {
  if (!data) return IoResult<PurchaseSave>::Failure("no record");
  auto p = Paths();
  LogFolder();
  if (!p) return IoResult<PurchaseSave>::Failure("no save file path for the record");
  if (!isSaveFile())
    if (IoStatus s = EnsureFolder(p->saveFolder); !s) log().Warningf("VehicleDataManager: {}", s.Error());
  // A folder that cannot be made is only a warning here; the later write reports its own failure.
  if (IoStatus s = EnsureFolder(p->recordFolder); !s) log().Warningf("VehicleDataManager: {}", s.Error());
  auto bytes = SerializeVehicleData(*data);
  if (!bytes) return IoResult<PurchaseSave>::Failure(bytes.Status());
  return IoResult<PurchaseSave>::Success({p->file, std::move(bytes).Value()});
}

void VehicleDataManager::PlaySaveSound() {
  if (GarageCustomizationLink* garage = GarageCustomizationLink::current.get()) garage->PlaySaveDataAudio();
}

const FileOps& VehicleDataManager::FileLayer() {
  // A FileOps registered with the engine takes precedence; the POSIX one is the fallback.
  const FileOps* ops = engine().Get<FileOps>();
  return ops ? *ops : PosixFileOps();
}

void VehicleDataManager::SaveVehicleData() {
  auto save = PrepareSave();
  if (!save) return;
  if (IoStatus s = WriteFileAtomic(save.Value().file, save.Value().bytes, FileLayer()); !s)
    log().Errorf("VehicleDataManager: the car was not saved, the previous save stays: {}", s.Error());
  PlaySaveSound();
}

// Tests for the save folder, root/Path, and not for the file of a particular car.
bool VehicleDataManager::isSaveFile() {
  DataFolder* folder = engine().Get<DataFolder>();
  if (!folder) return false;
  std::error_code ec;
  return fs::exists(folder->root.string() + "/" + Path, ec);
}

void VehicleDataManager::AdjustVehicleUpgradeLevels() {
  UpgradesManagerLink* upgrades = UpgradesManagerLink::current.get();
  if (!upgrades || !data) return;
  upgrades->currentVehicleSpeedLevel = data->SpeedLevel;
  upgrades->currentVehicleAccelerationLevel = data->AccelerationLevel;
  upgrades->currentVehicleHandlingLevel = data->HandlingLevel;
}

void VehicleDataManager::CheckWheels() {
  if (!data) return;
  car = GetComponent<VehicleController>();
  if (!car) {
    log().Warningf("CheckWheels: {} has no vehicle controller", gameObject()->name());
    return;
  }
  if (!garageData || garageData->wheels.empty()) {
    log().Warning("CheckWheels: the catalogue has no rims; the wheels stay as they are");
    return;
  }
  // A saved index outside its list fits the default item (index 0); the record keeps its value.
  int rim = data->SavedRim_index;
  // An entry without a model counts as missing too. If entry 0 has no model either, FitWheels
  // gives up before it removes anything and the old wheels stay.
  if (rim < 0 || rim >= int(garageData->wheels.size()) || !garageData->wheels[rim].wheel) {
    log().Warningf("CheckWheels: rim {} is not in the catalogue; fitting rim 0", rim);
    rim = 0;
  }
  int width = data->SavedTireWidth_index;
  if (width < 0 || width > 3) {
    log().Warningf("CheckWheels: tyre width {} is not a width step; fitting width 0", width);
    width = 0;
  }
  wheel = garageData->wheels[rim].wheel;
  // The number is one above the index because 0 stands for no object: rim 0 is stored as 1 and rim
  // 4 as 5.
  data->SelectedWheel = {wheel, rim + 1};
  FitWheels(wheel, width);

  const GarageData& tires = *garageData;
  if (tires.tireMaterial) {
    int t = data->SavedTire_index;
    // Both lists are read with the same index, so only the length they share counts: 6 textures
    // and 4 normal maps allow tyres 0 to 3.
    size_t count = std::min(tires.TireTextures.size(), tires.TireNormalMap.size());
    if (t < 0 || t >= int(count)) {
      log().Warningf("CheckWheels: tyre {} is not in the tyre textures; fitting tyre 0", t);
      t = 0;
    }
    // With an empty list even the fallback tyre 0 does not exist, so the material is left alone.
    if (count > 0) {
      // The material is shared, so this changes the tread on whatever uses it, not on this car
      // alone.
      tires.tireMaterial->mainTexture = tires.TireTextures[t];
      tires.tireMaterial->normalMap = tires.TireNormalMap[t];  // a set normal map is what turns normal mapping on
    }
  }
}

// Replaces the car's visible wheels with copies of `rim` and sets the collider radius to suit. It
// takes the rim as an argument and leaves the record's rim choice alone, so a rim that is not
// saved can be shown. When it returns false, the wheels fitted before are still in place.
bool VehicleDataManager::FitWheels(const Ref<GameObject>& rim, int widthStep) {
  car = GetComponent<VehicleController>();
  if (!car || !rim) {
    log().Warningf("FitWheels: {} has no vehicle controller or no rim model", gameObject()->name());
    return false;
  }
  // The previous fitting's copies go: kept hidden they would pile up with every showing and
  // preview, and be copied along with the car.
  for (auto& old : wheels)
    if (old) world().Destroy(old.get());
  wheels.clear();
  for (auto& colliderRef : car->wheels) {
    WheelCollider* collider = colliderRef.get();
    GameObject* model = collider && collider->wheelModel ? collider->wheelModel->gameObject() : nullptr;
    if (!model) continue;
    // The original wheel is hidden, not destroyed: it stays as the parent of the copy and supplies
    // its position and rotation. Its children are hidden before Instantiate adds the copy as one
    // more child.
    if (auto* r = model->GetComponent<MeshRenderer>()) r->SetEnabled(false);
    for (Transform* child : model->transform()->children()) child->gameObject()->SetActive(false);
    GameObject* copy = world().Instantiate(*rim, model->transform());
    copy->transform()->SetPosition(model->transform()->position());
    copy->transform()->SetRotation(model->transform()->rotation());
    copy->SetActive(true);
    wheels.push_back(copy);
    const Transform* mt = model->transform();
    // A wheel at positive local x gets a copy mirrored along x, so a scale of (1, 1, 1) becomes
    // (-1, 1, 1). If the original already has a negative x scale, the copy under it is mirrored by
    // its parent, and a second flip would cancel that.
    if (mt->localScale.x > 0 && mt->localPosition.x > 0) {
      glm::vec3 s = copy->transform()->localScale;
      s.x = -s.x;
      copy->transform()->SetLocalScale(s);
    }
  }

  // Measured on the template and not on a fitted copy, so neither the mirroring nor the width
  // scale affects it. The largest half-side is the radius: bounds of 0.3 x 0.7 x 0.7 give 0.35.
  glm::vec3 extents = RendererExtents(*rim);
  float radius = std::max({extents.x, extents.y, extents.z});
  for (auto& w : car->wheels)
    if (w) w->def.radius = radius;
  // Comes last because it works on the list of copies built above.
  ScaleWheels(widthStep);
  return true;
}

void VehicleDataManager::ScaleWheels(int widthStep) {
  const glm::vec3* scales[] = {&ScaleLevel_0, &ScaleLevel_1, &ScaleLevel_2, &ScaleLevel_3};
  for (auto& copy : wheels) {
    auto* tw = copy ? copy->GetComponent<TireWidth>() : nullptr;
    if (!tw) continue;
    // ShowTireWidth finds its own step from the garage or the record; `widthStep` decides only the
    // scale of the rim. A step outside 0..3 leaves that scale unchanged.
    tw->ShowTireWidth();
    if (tw->Rim && widthStep >= 0 && widthStep <= 3) tw->Rim->transform()->SetLocalScale(*scales[widthStep]);
  }
}

void VehicleDataManager::CheckAllVisuals() {
  if (!data) return;
  // A vinyl takes the place of plain paint. Returning here matters, since applying the paint
  // afterwards would replace the vinyl's texture.
  if (data->vinylIsApplied) {
    CheckVinyls();
    return;
  }
  int color = int(data->BodyColor);
  if (color < 0 || color > 8) {
    log().Warningf("CheckAllVisuals: paint {} is not a colour; painting colour 0", color);
    color = 0;
  }
  const std::string* text = garageData ? garageData->ColorValue(color) : nullptr;
  if (!text) return;
  if (Data_Info_Handler* handler = Data_Info_Handler::instance.get()) handler->PaintPanel_ApplyPaint(*text);
  // BodyColor decides and the saved index follows it: BodyColor 5 stores 5. An invalid BodyColor
  // of 12 stores 0 here but stays 12 in its own field.
  data->SavedColor_index = color;
}

void VehicleDataManager::CheckVinyls() {
  if (!data || !data->hasVinyls || !data->vinylIsApplied) return;
  Vehicles_Data_Container* container = Vehicles_Data_Container::instance.get();
  Store& store = ProgressStore(engine());
  // The entry is chosen by the stored player car and not by this record, so both have to refer to
  // the same car or the vinyl lands on another car's material.
  int index = keys::Get(store, keys::PlayerVehicleID);
  if (!container || index < 0 || index >= int(container->vehicle.size())) {
    log().Warningf("CheckVinyls: no container entry for car {}", index);
    return;
  }
  Vehicle& entry = container->vehicle[index];
  int vinyl = data->SavedVinyl_index;
  if (vinyl < 0 || vinyl >= int(entry.Vinyls.size())) {
    log().Warningf("CheckVinyls: vinyl {} is not among the {} vinyls of car {}{}", vinyl, entry.Vinyls.size(), index,
                   entry.Vinyls.empty() ? "" : "; fitting vinyl 0");
    vinyl = 0;
  }
  // Tested again because an empty list has no vinyl 0 to fall back on.
  if (vinyl >= int(entry.Vinyls.size()) || !entry.BodyMaterial) return;
  // White replaces whatever colour an earlier paint left on the material.
  entry.BodyMaterial->color = glm::vec4(1, 1, 1, 1);
  entry.BodyMaterial->mainTexture = entry.Vinyls[vinyl];
}

void VehicleDataManager::CheckRimsColor() {
  if (!data || !garageData) return;
  // The colour comes from this index; the record's RimColor field is not consulted.
  int color = data->SavedRimColor_index;
  if (color < 0 || color > 8) {
    log().Warningf("CheckRimsColor: rim colour {} is not a colour; painting colour 0", color);
    color = 0;
  }
  const std::string* text = garageData->ColorValue(color);
  if (!text) return;
  if (Data_Info_Handler* handler = Data_Info_Handler::instance.get()) handler->RimsPanel_ApplyRimPaint(*text);
}

namespace {
// Hides every part of a family, then shows the applied one (part 0 when its index does not exist).
void ShowOnePart(Component& self, const std::vector<Ref<GameObject>>& parts, bool applied, int index, const char* family) {
  // Hiding comes before the test of `applied`, so a part that has been taken off disappears as
  // well.
  for (auto& p : parts)
    if (p) p->SetActive(false);
  if (!applied) return;
  if (index < 0 || index >= int(parts.size()) || !parts[index]) {
    self.log().Warningf("{}: item {} is not among the {} parts of {}{}", family, index, parts.size(), self.gameObject()->name(),
                        parts.empty() ? "" : "; showing part 0");
    index = 0;
  }
  // Part 0 may be missing too, or the list empty; the whole family then stays hidden.
  if (index >= int(parts.size()) || !parts[index]) return;
  parts[index]->SetActive(true);
}
}  // namespace

void VehicleDataManager::CheckSpoilers() {
  // When the record says the car has no spoilers, its parts are not touched at all, not even
  // hidden.
  if (!data || !data->hasSpoilers || !vehicleCustomization) return;
  ShowOnePart(*this, vehicleCustomization->Spoilers, data->SpoilerIsApplied, data->SavedSpoiler_index, "CheckSpoilers");
}

void VehicleDataManager::CheckSkoopers() {
  if (!data || !data->hasSkoopers || !vehicleCustomization) return;
  ShowOnePart(*this, vehicleCustomization->Skoopers, data->SkooperIsApplied, data->SavedSkooper_index, "CheckSkoopers");
}

Task VehicleDataManager::WheelsAfterDelay() {
  co_await WaitSeconds(0.1f);
  CheckWheels();
}

// Returns before the wheels are fitted. CheckWheels reads the record about 0.1 seconds later, so
// changes made to it in the meantime are included.
void VehicleDataManager::CheckWheelsDelay() { StartCoroutine(WheelsAfterDelay()); }

}  // namespace tv
