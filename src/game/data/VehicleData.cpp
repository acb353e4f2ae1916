/*
 * Maps three of the record's enums to fixed text; the returned views point at string literals and
 * stay valid for the whole run.
 */
#include "game/data/VehicleData.h"

namespace tv {

std::string_view VehicleClassName(VehicleClass c) {
  switch (c) {
    case VehicleClass::A: return "A";
    case VehicleClass::B: return "B";
    case VehicleClass::C: return "C";
  }
  // Reached by a number that is no enumerator, such as 3 cast to VehicleClass.
  return "";
}

std::string_view BreakingName(Breaking b) {
  switch (b) {
    case Breaking::ABS: return "ABS";
    case Breaking::TCS: return "TCS";
    case Breaking::ESP: return "ESP";
  }
  return "";
}

std::string_view TransmissionName(Transmission t) {
  switch (t) {
    case Transmission::Automatic: return "Automatic";
    case Transmission::Manual: return "Manual";
  }
  return "";
}

}  // namespace tv
