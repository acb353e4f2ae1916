// The garage of "MainMenu": every car of the catalogue on show in the showroom, and what of the
// garage screens cannot be data. The screens themselves are ui/garage.json, loaded by the main
// menu (MainMenuScene.cpp); here they are required by path, the item buttons are copied from
// the file's templates once per car and item (named <Family>Btn_<index>, their ticks
// <Family>Tick_<index>), and the content's prices, pictures and sounds are filled in. A name
// missing from the file is a SceneError: nothing is made in its place.
//
// Sections: [lookups] [car browser] [customisation grids] [upgrades]; the showroom's links are
// GarageShowroom.cpp.
#include <fmt/format.h>

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "content/ContentFiles.h"
#include "content/GarageContent.h"
#include "content/SceneBuilders.h"
#include "game/garage/ApplyBodyPaint.h"
#include "game/garage/ApplyBodyVisuals.h"
#include "game/garage/ApplyRimPaint.h"
#include "game/garage/ApplySkoopers.h"
#include "game/garage/ApplySpoiler.h"
#include "game/garage/ApplyTire.h"
#include "game/garage/ApplyTireWidth.h"
#include "game/garage/ApplyWheels.h"
#include "game/garage/Data_Handler.h"
#include "game/garage/Garage_Customization.h"
#include "game/garage/Upgrades_Manager.h"
#include "game/garage/VehicleComplete_info.h"
#include "game/garage/VehicleSelection.h"
#include "platform/core/Engine.h"
#include "platform/io/AssetFolder.h"
#include "platform/scene/SceneFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace tv::content {

namespace {

// [lookups] ----------------------------------------------------------------------------------

constexpr const char* kFile = "ui/garage.json";

// The component a file object must carry, or a SceneError naming the object.
template <class T>
T& Own(GameObject& o) {
  // Throwing here lets callers use the reference without a null check, and stops the build at the
  // first object that lacks its component.
  if (T* c = o.GetComponent<T>()) return *c;
  throw SceneError(fmt::format("{}: '{}' has no {}", kFile, ObjectPath(o), ComponentTypes::ShortName(typeid(T))));
}

// Strict lookups in what the file built (under the canvas, or in a template's copy); a miss
// names the file.
GameObject& InFile(GameObject& from, std::string_view path) {
  try {
    return RequireChild(from, path);
  } catch (const SceneError& e) {
    throw SceneError(fmt::format("{}: {}", kFile, e.what()));
  }
}
template <class T>
T& InFile(GameObject& from, std::string_view path) {
  return Own<T>(InFile(from, path));
}

// One copy of an item template at the end of `row` (a scrolling list that lays its items out),
// named <family>Btn_<index>, its tick <family>Tick_<index>.
struct Item {
  // References only: an Item is used while its button is being set up and owns neither object.
  GameObject& button;
  Image& tick;
};
Item CopyItem(World& w, Transform* row, const std::string& family, int index) {
  // The address is the file, a hash and the template's name, for example "ui/garage.json#CarBtn"
  // for the family "Car".
  SceneInstance made = LoadContentTemplate(w, std::string(kFile) + "#" + family + "Btn", row);
  GameObject& o = *made.root();
  o.SetName(family + "Btn_" + std::to_string(index));
  // The tick must be looked up before it is renamed, since afterwards "Tick" no longer finds it.
  GameObject& tick = InFile(o, "Tick");
  tick.SetName(family + "Tick_" + std::to_string(index));
  return {o, Own<Image>(tick)};
}

void Caption(GameObject& item, const std::string& text) { InFile<Text>(item, "Caption").text = text; }

// Reads two hex digits each for red, green and blue, with alpha fixed at 1. "FF8000" gives 1, 128
// / 255 = 0.502 and 0; a missing pair counts as 1, so "FF80" has full blue.
glm::vec4 ColorOf(const std::string& hex) {
  auto parse = [&](size_t at) { return at + 2 <= hex.size() ? std::stoi(hex.substr(at, 2), nullptr, 16) / 255.0f : 1.0f; };
  try {
    return {parse(0), parse(2), parse(4), 1};
  } catch (...) {
    // std::stoi throws when a pair does not start with a number, as "#F" does not, so a colour
    // written with a leading hash becomes white.
    return glm::vec4(1);
  }
}

}  // namespace

// Chooses the content and hands over to the overload below. Content already in the state wins over
// the file; without an assets folder the defaults of GarageContent are used.
ShowroomPoints BuildGarageScreens(World& w, ContentState& state, Transform* canvas, const ShowroomCameras& cameras) {
  if (state.garageContent) return BuildGarageScreens(w, state, canvas, cameras, *state.garageContent);
  GarageContent content;
  if (AssetFolder* assets = w.engine().Get<AssetFolder>()) content = LoadGarageContent(*assets, w.engine().log());
  else w.engine().log().Error("MainMenu: no content folder; the garage has no prices");
  return BuildGarageScreens(w, state, canvas, cameras, content);
}

// Fills the loaded screens in a fixed order: managers first, then the cars, the grids and the
// upgrade prices, and last the showroom links. The tick lists grow in step with the buttons, so
// position i in a list belongs to the button with index i.
ShowroomPoints BuildGarageScreens(World& w, ContentState& state, Transform* canvas, const ShowroomCameras& cameras,
                                  const GarageContent& content) {
  Engine& engine = w.engine();
  GameObject& root = *canvas->gameObject();
  GameObject& managers = InFile(root, "Garage");
  auto& selection = Own<VehicleSelection>(managers);
  auto& garage = Own<Garage_Customization>(managers);
  auto& upgrades = Own<Upgrades_Manager>(managers);
  // Wired entirely in the file, but the garage does not work without them.
  Own<Data_Handler>(managers);
  Own<VehicleComplete_info>(managers);
  // Searched from the canvas root, because it is not part of the "Garage" object that carries the
  // managers.
  selection.BlackoutAnim = &RequireChild(root, "BlackoutAnim");
  const std::shared_ptr<GarageData>& catalogue = state.garage.garage;
  // Checked before any template is copied, so without a catalogue the grids stay as the file made
  // them and the caller gets empty showroom points.
  if (!catalogue) {
    engine.log().Warning("MainMenu: no garage catalogue; the garage is empty");
    return {};
  }

  // The tyre material and treads are the garage's; the record manager keeps using them in the
  // driving scenes.
  garage.tireMaterial = state.garage.tireMaterial;
  catalogue->tireMaterial = state.garage.tireMaterial;
  for (const TyreSpec& t : content.tyres) {
    garage.TireTextures.push_back(t.texture);
    garage.TireNormalMap.push_back(t.normalMap);
    catalogue->TireTextures.push_back(t.texture);
    catalogue->TireNormalMap.push_back(t.normalMap);
  }
  garage.Stars = content.stars;

  // [car browser] --------------------------------------------------------------------------
  SceneInstance showroom = LoadShowroom(w);
  Transform* carFrame = showroom.RequireObject("GarageVehicles").transform();
  for (size_t i = 0; i < catalogue->Cars.size(); ++i) {
    // An empty catalogue slot still adds a null entry, which keeps positions in Vehicles equal to
    // positions in Cars. Skipping it would make later buttons select the wrong car.
    GameObject* model = catalogue->Cars[i] ? w.Instantiate(*catalogue->Cars[i], carFrame) : nullptr;
    if (model) model->SetActive(false);  // the browser shows one at a time
    selection.Vehicles.push_back(model);
  }
  selection.rewardedCarsIndex = content.rewardedCars;

  Transform* cars = InFile(root, "GarageScreens/GarageMainPanel/ToBeDisableDuringUpgrades/CarScroller/Items").transform();
  for (size_t i = 0; i < catalogue->Cars.size(); ++i) {
    int index = int(i);
    Item item = CopyItem(w, cars, "Car", index);
    // The entries and records may be shorter than Cars; a car beyond their end keeps the picture
    // or caption of the template.
    if (i < state.garage.entries.size()) InFile<Image>(item.button, "Thumb").sprite = state.garage.entries[i].icon_PNG;
    if (auto* record = i < state.garage.records.size() ? state.garage.records[i].get() : nullptr) Caption(item.button, record->VehicleName);
    Button& b = Own<Button>(item.button);
    // One click does two things, selecting the car and moving the tick, and both operations
    // receive the same catalogue index.
    b.onClick.Bind(&selection, "SelectVehicle", Value{index});
    b.onClick.Bind(&garage, "ApplyVehicleButtonTick", Value{index});
    garage.VehicleButtonTicks.push_back(item.tick.gameObject());
  }

  // [customisation grids] --------------------------------------------------------------------
  const std::string screens = "GarageScreens/";
  Transform* paint = InFile(root, screens + "Paint_CustomizePanel/PaintGrid/Items").transform();
  // Nine is also the length LoadGarageContent gives the paint prices; the two must change
  // together.
  for (int i = 0; i < 9; ++i) {
    Item item = CopyItem(w, paint, "Paint", i);
    garage.AllColorBtn_Tick.push_back(&item.tick);
    auto& picker = Own<ApplyBodyPaint>(item.button);
    picker.paintType = BodyColorValue(i);
    // The check matters for content handed in directly, which has not been through that resize; a
    // paint without a price costs 0.
    picker.Price = i < int(content.paints.size()) ? content.paints[i] : 0;
    // A null result means the catalogue has no colour for this index, and the button keeps the
    // template's colour.
    if (const std::string* hex = catalogue->ColorValue(i)) Own<Image>(item.button).color = ColorOf(*hex);
  }

  // The grid is shared by all cars, so it starts from the largest number of vinyls on one car and
  // is then cut to the number of prices. Cars with 3 and 5 vinyls and 4 prices give 4 buttons, so
  // the fifth vinyl is not offered.
  size_t vinylCount = 0;
  for (const Vehicle& v : state.garage.entries) vinylCount = std::max(vinylCount, v.Vinyls.size());
  vinylCount = std::min(vinylCount, content.vinyls.size());
  Transform* vinyls = InFile(root, screens + "Vinyl_CustomizePanel/VinylGrid/Items").transform();
  for (size_t i = 0; i < vinylCount; ++i) {
    Item item = CopyItem(w, vinyls, "Vinyl", int(i));
    garage.AllVisualsBtn_Tick.push_back(&item.tick);
    auto& picker = Own<ApplyBodyVisuals>(item.button);
    picker.Vinyls_index = int(i);
    // Needs no range check, because vinylCount was held to the length of this list.
    picker.Price = content.vinyls[i];
    Caption(item.button, "Vinyl " + std::to_string(i + 1));
    // Vinyl, tyre, spoiler and skooper buttons have their tick operation bound here; for paints,
    // rims and rim colours this code only stores the tick.
    Own<Button>(item.button).onClick.Bind(&garage, "ApplyVisualsTickImage", Value{int(i)});
  }

  Transform* rimGrid = InFile(root, screens + "Rims_CustomizePanel/ChangeRims_Bottom/Items").transform();
  for (size_t i = 0; i < catalogue->wheels.size(); ++i) {
    Item item = CopyItem(w, rimGrid, "Rim", int(i));
    garage.AllRimsBtn_Tick.push_back(&item.tick);
    auto& picker = Own<ApplyWheels>(item.button);
    picker.wheel_index = int(i);
    // Rim prices come from the catalogue's wheels, not from the content file like those of the
    // other parts.
    picker.Price = catalogue->wheels[i].price;
    Caption(item.button, "Rim " + std::to_string(i + 1));
  }
  Transform* rimColors = InFile(root, screens + "Rims_CustomizePanel/ChangeRimsColor_Bottom/Items").transform();
  // The same nine colours as the body paints, in the same order, but no price is set on these
  // pickers.
  for (int i = 0; i < 9; ++i) {
    Item item = CopyItem(w, rimColors, "RimColor", i);
    garage.AllRimColorBtn_Tick.push_back(&item.tick);
    Own<ApplyRimPaint>(item.button).paintType = BodyColorValue(i);
    if (const std::string* hex = catalogue->ColorValue(i)) Own<Image>(item.button).color = ColorOf(*hex);
  }

  Transform* tyres = InFile(root, screens + "Tire_CustomizePanel/TireGrid/Items").transform();
  for (size_t i = 0; i < content.tyres.size(); ++i) {
    Item item = CopyItem(w, tyres, "Tire", int(i));
    garage.AllTiresBtn_Tick.push_back(&item.tick);
    auto& picker = Own<ApplyTire>(item.button);
    // The index counts through content.tyres, the order in which the textures and normal maps were
    // added to the garage above, so a picker and its tread must keep the same position.
    picker.Tire_index = int(i);
    picker.Price = content.tyres[i].price;
    Caption(item.button, "Tyre " + std::to_string(i + 1));
    Own<Button>(item.button).onClick.Bind(&garage, "ApplyTiresTickImage", Value{int(i)});
  }
  // The slider takes the whole list at once; content read from the file has exactly four entries.
  InFile<ApplyTireWidth>(root, screens + "Tire_CustomizePanel/TireWidthSlider").Prices = content.tyreWidthPrices;

  // Counts the parts on the catalogue's own car objects and keeps the largest number. Cars with 2,
  // 0 and 4 spoilers give 4 buttons; an empty slot or a car without VehicleCustomization adds
  // nothing.
  int spoilerCount = 0, skooperCount = 0;
  for (const Ref<GameObject>& car : catalogue->Cars)
    if (auto* parts = car ? car->GetComponent<VehicleCustomization>() : nullptr) {
      spoilerCount = std::max(spoilerCount, int(parts->Spoilers.size()));
      skooperCount = std::max(skooperCount, int(parts->Skoopers.size()));
    }
  Transform* spoilers = InFile(root, screens + "Spoiler_CustomizePanel/SpoilerGrid/Items").transform();
  for (int i = 0; i < spoilerCount; ++i) {
    Item item = CopyItem(w, spoilers, "Spoiler", i);
    garage.AllSpoilerBtn_Tick.push_back(&item.tick);
    auto& picker = Own<ApplySpoiler>(item.button);
    picker.spoiler_index = i;
    // Unlike the vinyls, a spoiler beyond the price list still gets its button, at price 0.
    picker.Price = i < int(content.spoilers.size()) ? content.spoilers[i] : 0;
    Caption(item.button, "Spoiler " + std::to_string(i + 1));
    Own<Button>(item.button).onClick.Bind(&garage, "ApplySpoilerTickImage", Value{i});
  }
  Transform* skoopers = InFile(root, screens + "Skooper_CustomizePanel/SkooperGrid/Items").transform();
  // Built like the spoiler grid, with its own count, so a catalogue whose cars have no skoopers
  // leaves this grid without copies.
  for (int i = 0; i < skooperCount; ++i) {
    Item item = CopyItem(w, skoopers, "Skooper", i);
    garage.AllSkooperBtn_Tick.push_back(&item.tick);
    auto& picker = Own<ApplySkoopers>(item.button);
    picker.skooper_index = i;
    picker.Price = i < int(content.skoopers.size()) ? content.skoopers[i] : 0;
    Caption(item.button, "Skooper " + std::to_string(i + 1));
    Own<Button>(item.button).onClick.Bind(&garage, "ApplySkooperTickImage", Value{i});
  }

  // [upgrades] -------------------------------------------------------------------------------
  upgrades.SpeedPrices = content.speedPrices;
  // The three upgrade lists are passed on as read, with no padding; one missing from the file is
  // empty here.
  upgrades.AccelerationPrices = content.accelerationPrices;
  upgrades.HandlingPrices = content.handlingPrices;

  // Comes last because it is handed the selection and garage managers, whose car and tick lists
  // are complete only now.
  return BuildShowroom(showroom, canvas, selection, garage, cameras);
}

}  // namespace tv::content
