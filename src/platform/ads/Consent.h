#pragma once
// The user-consent SDK that comes with the ads SDK: consent information for this device (the
// geography of the settings, or the debug geography for a listed test device) and a consent form
// shown on the ad screen. The answer is kept in a file of the app's data folder, so the form is
// required only until the player has answered once.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/MobileAds.h"

namespace tv::ads {

enum class DebugGeography { Disabled, EEA, NotEEA };
enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

struct ConsentDebugSettings {
  DebugGeography debugGeography = DebugGeography::Disabled;
  std::vector<std::string> TestDeviceHashedIds;
};

struct ConsentRequestParameters {
  bool TagForUnderAgeOfConsent = false;
  ConsentDebugSettings consentDebugSettings;
};

struct FormError {
  int ErrorCode = 0;
  std::string Message;
};

class ConsentInformation {
 public:
  ConsentInformation(MobileAds& sdk, std::filesystem::path answerFile);
  // Answers (on the main thread, next frame) with an error or none.
  void Update(const ConsentRequestParameters& request, std::function<void(std::optional<FormError>)> done);
  ConsentStatus GetConsentStatus() const { return status_; }
  bool IsConsentFormAvailable() const { return formAvailable_; }
  // The stored answer: nothing before the player answered.
  std::optional<bool> storedAnswer() const;
  void StoreAnswer(bool agreed);
  MobileAds& sdk() { return sdk_; }

 private:
  MobileAds& sdk_;
  std::filesystem::path answerFile_;
  ConsentStatus status_ = ConsentStatus::Unknown;
  bool formAvailable_ = false;
};

class ConsentForm {
 public:
  static void Load(ConsentInformation& info, std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> done);
  // Puts the form on the ad screen; `done` once the player has answered.
  void Show(std::function<void(std::optional<FormError>)> done);

 private:
  explicit ConsentForm(ConsentInformation& info) : info_(info) {}
  ConsentInformation& info_;
};

}  // namespace tv::ads
