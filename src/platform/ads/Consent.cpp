/*
 * Works out whether this device needs consent, shows the form and keeps the answer. Update sets
 * the status and the form's availability, which ConsentForm::Load reads, so Update has to come
 * first. Show passes the player's choice to StoreAnswer, which writes the file that later Updates
 * read back.
 */
#include "platform/ads/Consent.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/io/AtomicFile.h"

namespace tv::ads {

ConsentInformation::ConsentInformation(MobileAds& sdk, std::filesystem::path answerFile)
    : sdk_(sdk), answerFile_(std::move(answerFile)) {}

std::optional<bool> ConsentInformation::storedAnswer() const {
  auto text = ReadFile(answerFile_);
  if (!text) return std::nullopt;
  // Only the start is compared, so the line break StoreAnswer writes does not matter. Other text
  // counts as no answer.
  if (text.Value().rfind("agreed", 0) == 0) return true;
  if (text.Value().rfind("declined", 0) == 0) return false;
  return std::nullopt;
}

void ConsentInformation::StoreAnswer(bool agreed) {
  if (auto ok = WriteFileAtomic(answerFile_, agreed ? "agreed\n" : "declined\n"); !ok)
    sdk_.log().Warningf("Consent: the answer could not be kept ({})", ok.Error());
  status_ = ConsentStatus::Obtained;
}

void ConsentInformation::Update(const ConsentRequestParameters& request, std::function<void(std::optional<FormError>)> done) {
  const AdSettings& s = sdk_.settings();
  bool testDevice = !s.deviceHashedId.empty() &&
                    std::ranges::find(request.consentDebugSettings.TestDeviceHashedIds, s.deviceHashedId) !=
                        request.consentDebugSettings.TestDeviceHashedIds.end();
  bool eea = s.consentGeography == "EEA";
  // The debug geography overrides the settings only for a listed test device: with "other" in the
  // settings and EEA as debug value, `eea` becomes true.
  if (testDevice && request.consentDebugSettings.debugGeography != DebugGeography::Disabled)
    eea = request.consentDebugSettings.debugGeography == DebugGeography::EEA;
  formAvailable_ = eea;
  // What counts is that an answer exists, not which one: a stored "declined" gives Obtained too.
  status_ = !eea ? ConsentStatus::NotRequired : storedAnswer() ? ConsentStatus::Obtained : ConsentStatus::Required;
  sdk_.ExecuteInUpdate([done] { if (done) done(std::nullopt); });
}

void ConsentForm::Load(ConsentInformation& info, std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> done) {
  std::shared_ptr<ConsentForm> form(new ConsentForm(info));
  // Read now, not when the callback runs, so a later Update does not change this answer.
  bool available = info.IsConsentFormAvailable();
  info.sdk().ExecuteInUpdate([form, available, done] {
    if (!done) return;
    if (available) done(form, std::nullopt);
    else done(nullptr, FormError{1, "No consent form is available for this device."});
  });
}

void ConsentForm::Show(std::function<void(std::optional<FormError>)> done) {
  AdScreen* screen = info_.sdk().screen();
  if (!screen) {
    info_.sdk().ExecuteInUpdate([done] { if (done) done(FormError{2, "There is no screen to show the form on."}); });
    return;
  }
  ConsentInformation* info = &info_;
  // The callback holds the information object and the screen but not the form, so the form may be
  // released while it is showing; the other two must outlive it.
  screen->ShowConsentForm([info, screen, done](bool agreed) {
    info->StoreAnswer(agreed);
    screen->HideConsentForm();
    info->sdk().ExecuteInUpdate([done] { if (done) done(std::nullopt); });
  });
}

}  // namespace tv::ads
