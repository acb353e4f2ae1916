#pragma once
// One car's record: its fixed figures and the player's state of that car. One record per
// car for the whole run, shared (by pointer) by every copy of the car's model. The fields are
// written to the save file in exactly this order (see VehicleSaveFile.h).
#include <string>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace tv {

// Also the colour order of every colour index 0..8 (paint, rim colour, pickers, "RimColorIndex").
enum class BodyColorValue { Black = 0, White = 1, Gray = 2, Gold = 3, Green = 4, Red = 5, Orange = 6, Blue = 7, Yellow = 8 };
// Declared with the record; no field uses it.
enum class RimColorValue { White = 0, Black = 1, Gray = 2, Gold = 3, Green = 4, Red = 5, Orange = 6, Blue = 7, Yellow = 8 };
enum class Breaking { ABS = 0, TCS = 1, ESP = 2 };
enum class Transmission { Automatic = 0, Manual = 1 };
enum class VehicleClass { A = 0, B = 1, C = 2 };

std::string_view VehicleClassName(VehicleClass c);  // "A", "B", "C"; "" for an unknown value
std::string_view BreakingName(Breaking b);
std::string_view TransmissionName(Transmission t);

// A reference to a model; the file keeps a run-local number for it that no reader uses.
struct ObjectReference {
  Ref<GameObject> object;
  int instanceID = 0;  // 0: none
};

struct VehicleData {
  // The record's asset name: names its save folder and file. Not a saved field.
  std::string recordName;

  bool DataFilesCreated = false;
  std::string VehicleName;
  int price = 0;                 // diamonds
  int TopSpeed = 0;              // km/h
  VehicleClass Class = VehicleClass::A;
  Breaking Breakes = Breaking::ABS;
  std::string CompanyName;
  std::string MaxTorque;         // shown with "Nm"
  Transmission transmissionType = Transmission::Automatic;
  std::string Mileage;           // shown with "Kmpl"
  float SpeedValue = 0;          // ratings 0..100
  float AccelerationValue = 0;
  float HandlingValue = 0;
  BodyColorValue BodyColor = BodyColorValue::Black;
  BodyColorValue RimColor = BodyColorValue::Black;  // only the file carries it
  bool hasVinyls = false;
  bool hasSpoilers = false;
  bool hasSkoopers = false;
  ObjectReference SelectedWheel;  // rewritten from SavedRim_index whenever the record is applied
  bool vinylIsApplied = false;
  bool SpoilerIsApplied = false;
  bool SkooperIsApplied = false;
  bool isUnlocked = false;
  int SavedColor_index = 0;
  int SavedRimColor_index = 0;
  int SavedVinyl_index = 0;
  int SavedSpoiler_index = 0;
  int SavedSkooper_index = 0;
  int SavedRim_index = 0;
  int SavedTire_index = 0;
  int SavedTireWidth_index = 0;  // 0..3
  bool UpgradesLevelsAdjusted = false;
  int SpeedLevel = 1;            // stages 1..5
  int AccelerationLevel = 1;
  int HandlingLevel = 1;
};

// Calls f(name, member) for every saved field, in file order. One list serves writer and reader.
template <class Record, class F>
void VisitVehicleDataFields(Record& d, F&& f) {
  f("DataFilesCreated", d.DataFilesCreated);
  f("VehicleName", d.VehicleName);
  f("price", d.price);
  f("TopSpeed", d.TopSpeed);
  f("Class", d.Class);
  f("Breakes", d.Breakes);
  f("CompanyName", d.CompanyName);
  f("MaxTorque", d.MaxTorque);
  f("transmissionType", d.transmissionType);
  f("Mileage", d.Mileage);
  f("SpeedValue", d.SpeedValue);
  f("AccelerationValue", d.AccelerationValue);
  f("HandlingValue", d.HandlingValue);
  f("BodyColor", d.BodyColor);
  f("RimColor", d.RimColor);
  f("hasVinyls", d.hasVinyls);
  f("hasSpoilers", d.hasSpoilers);
  f("hasSkoopers", d.hasSkoopers);
  f("SelectedWheel", d.SelectedWheel);
  f("vinylIsApplied", d.vinylIsApplied);
  f("SpoilerIsApplied", d.SpoilerIsApplied);
  f("SkooperIsApplied", d.SkooperIsApplied);
  f("isUnlocked", d.isUnlocked);
  f("SavedColor_index", d.SavedColor_index);
  f("SavedRimColor_index", d.SavedRimColor_index);
  f("SavedVinyl_index", d.SavedVinyl_index);
  f("SavedSpoiler_index", d.SavedSpoiler_index);
  f("SavedSkooper_index", d.SavedSkooper_index);
  f("SavedRim_index", d.SavedRim_index);
  f("SavedTire_index", d.SavedTire_index);
  f("SavedTireWidth_index", d.SavedTireWidth_index);
  f("UpgradesLevelsAdjusted", d.UpgradesLevelsAdjusted);
  f("SpeedLevel", d.SpeedLevel);
  f("AccelerationLevel", d.AccelerationLevel);
  f("HandlingLevel", d.HandlingLevel);
}

}  // namespace tv
