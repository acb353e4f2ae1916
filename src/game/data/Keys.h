#pragma once
// Every progress-store key the game uses, with its type and the value a read of a missing key
// gives. Code names keys only through these constants, so a key's text is typed once.
//
// Truth values are ints: 1 true, 0 false. "presence" keys are tested with Has(); their value is
// written but only their existence is read.
#include <string>
#include <string_view>

#include "platform/store/Store.h"

namespace tv::keys {

enum class Read { Value, Presence };

struct IntKey {
  std::string_view name;
  int missing = 0;
  Read read = Read::Value;
};
struct FloatKey {
  std::string_view name;
  float missing = 0;
};
struct StringKey {
  std::string_view name;
  std::string_view missing = "";
  Read read = Read::Value;
};
// A family of keys: the prefix followed at once by the decimal 0-based level index.
struct IndexedIntKey {
  std::string_view prefix;
  std::string At(int index) const { return std::string(prefix) + std::to_string(index); }
};
struct IndexedStringKey {
  std::string_view prefix;
  std::string At(int index) const { return std::string(prefix) + std::to_string(index); }
};

// Economy
inline constexpr IntKey TotalCash{"TotalCash"};
inline constexpr IntKey TotalDiamond{"TotalDiamond"};

// Vehicles
inline constexpr IntKey PlayerVehicleID{"PlayerVehicleID"};
inline constexpr int kPlayerVehicleMissingInParkour = -1;  // the parkour start reads with this
inline constexpr IntKey CurrentVehicleID{"CurrentVehicleID"};
inline constexpr IntKey TotalUnlockedCars{"TotalUnlockedCars"};  // the main menu stores 1 when missing
inline constexpr IntKey RimColorIndex{"RimColorIndex"};
// 1 once car <index> is bought, beside the car's save file, so losing either keeps the car owned.
inline constexpr IndexedIntKey VehicleOwned{"VehicleOwned_"};

// Modes and levels
inline constexpr IntKey PoliceChaseGameplay{"PoliceChaseGameplay"};  // 0/1
inline constexpr IntKey GamePlayToParking{"GamePlayToParking"};      // 0/1
inline constexpr IntKey GamePlayToStunts{"GamePlayToStunts"};        // 0/1
inline constexpr IntKey CurrentSelectedStuntEvent{"CurrentSelectedStuntEvent"};
inline constexpr IntKey CurrentSelectedParkingEvent{"CurrentSelectedParkingEvent"};
inline constexpr IntKey TotalUnlockedEvents_Stunts{"TotalUnlockedEvents_Stunts"};
inline constexpr IntKey TotalUnlockedEvents_Parking{"TotalUnlockedEvents_Parking"};
inline constexpr IndexedIntKey ParkingStars{"ParkingStars"};   // int, presence: level finished (1)
inline constexpr IndexedIntKey StarsLevel{"StarsLevel"};       // int, presence: stars 1..3
inline constexpr IndexedStringKey StuntsLevel{"StuntsLevel"};  // string, presence: "m:s" of the last finish

// Menu and profile
inline constexpr IntKey policy{"policy"};          // 0/1
inline constexpr IntKey StartPanel{"StartPanel"};  // 0/1
inline constexpr IntKey FirstTime{"FirstTime"};    // 0/1
inline constexpr IntKey Charc{"Charc"};
inline constexpr StringKey name{"name"};
inline constexpr StringKey age{"age"};

// Rating prompt
inline constexpr IntKey GameRated{"GameRated", 0, Read::Presence};
inline constexpr IntKey RatingCounter{"RatingCounter"};
inline constexpr IntKey RateUsPanel{"RateUsPanel"};      // 0/1
inline constexpr IntKey ShowRatePanel{"ShowRatePanel"};  // written at boot, never read
inline constexpr IntKey GameSound{"GameSound"};          // written at boot, never read

// Settings
inline constexpr IntKey VolumeSet{"VolumeSet", 0, Read::Presence};
inline constexpr FloatKey GeneralVol{"GeneralVol"};
inline constexpr FloatKey MusicVol{"MusicVol"};
inline constexpr FloatKey DrivingVol{"DrivingVol"};
inline constexpr FloatKey SfxVol{"SfxVol"};
inline constexpr IntKey CurrentQuality{"CurrentQuality"};    // 0 high, 1 medium, 2 low
inline constexpr IntKey CurrentAliacing{"CurrentAliacing"};  // 0..3
inline constexpr IntKey CurrentShadows{"CurrentShadows"};    // 0 off, 1 on
inline constexpr IntKey Arrows{"Arrows"};      // 0/1
inline constexpr IntKey Steering{"Steering"};  // 0/1
inline constexpr IntKey Tilt{"Tilt"};          // 0/1
inline constexpr FloatKey TiltRestAngle{"TiltRestAngle"};          // degrees, the calibrated resting angle
inline constexpr FloatKey TiltNeutralZone{"TiltNeutralZone", 3};   // degrees either side of it
inline constexpr IntKey LeftHanded{"LeftHanded"};  // 0/1: on-screen driving controls mirrored
inline constexpr IntKey ParkingSensors{"ParkingSensors", 1};  // 0/1: the parking beep, on unless switched off

// Daily rewards and services
inline constexpr StringKey Reward_Claim_Datetime{"Reward_Claim_Datetime", "", Read::Presence};
inline constexpr StringKey NextReward_Datetime{"NextReward_Datetime"};
inline constexpr IntKey Next_Reward_Index{"Next_Reward_Index"};
inline constexpr IntKey internetCheckBool{"internetCheckBool", 0, Read::Presence};  // 0/1, also presence

// A purchase charged but whose save file may not be written yet; settled at the next start.
inline constexpr StringKey PendingPurchase{"PendingPurchase", "", Read::Presence};

// Access through the key's type and missing value.
inline int Get(Store& s, const IntKey& k) { return s.GetInt(k.name, k.missing); }
inline int Get(Store& s, const IntKey& k, int missing) { return s.GetInt(k.name, missing); }
inline float Get(Store& s, const FloatKey& k) { return s.GetFloat(k.name, k.missing); }
inline std::string Get(Store& s, const StringKey& k) { return s.GetString(k.name, k.missing); }
inline void Set(Store& s, const IntKey& k, int v) { s.SetInt(k.name, v); }
inline void Set(Store& s, const FloatKey& k, float v) { s.SetFloat(k.name, v); }
inline void Set(Store& s, const StringKey& k, std::string_view v) { s.SetString(k.name, v); }
inline void SetFlag(Store& s, const IntKey& k, bool on) { s.SetInt(k.name, on ? 1 : 0); }
inline bool Has(const Store& s, const IntKey& k) { return s.HasKey(k.name); }
inline bool Has(const Store& s, const FloatKey& k) { return s.HasKey(k.name); }
inline bool Has(const Store& s, const StringKey& k) { return s.HasKey(k.name); }

// The indexed families, by level index.
inline int Get(Store& s, const IndexedIntKey& k, int index) { return s.GetInt(k.At(index), 0); }
inline void Set(Store& s, const IndexedIntKey& k, int index, int v) { s.SetInt(k.At(index), v); }
inline bool Has(const Store& s, const IndexedIntKey& k, int index) { return s.HasKey(k.At(index)); }
inline std::string Get(Store& s, const IndexedStringKey& k, int index) { return s.GetString(k.At(index), ""); }
inline void Set(Store& s, const IndexedStringKey& k, int index, std::string_view v) { s.SetString(k.At(index), v); }
inline bool Has(const Store& s, const IndexedStringKey& k, int index) { return s.HasKey(k.At(index)); }

}  // namespace tv::keys
