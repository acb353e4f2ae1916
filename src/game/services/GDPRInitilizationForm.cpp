/*
 * Runs a chain of consent SDK calls, each continued in a callback: update the consent information,
 * load a form if one is available, show it if consent is required, and load again after it closes.
 * The chain ends at the first error, when no form is available, or when the status is no longer
 * Required. Errors are logged and not retried.
 */
#include "game/services/GDPRInitilizationForm.h"

#include "platform/ads/Consent.h"
#include "platform/core/Engine.h"

namespace tv {

void GDPRInitilizationForm::RegisterOperations() {
  Field("testDeviceHashedId", &GDPRInitilizationForm::testDeviceHashedId);
  Op("LoadConsentForm", &GDPRInitilizationForm::LoadConsentForm);
}

ads::ConsentInformation* GDPRInitilizationForm::Info() const { return engine().Get<ads::ConsentInformation>(); }

void GDPRInitilizationForm::OnStart() {
  ads::ConsentInformation* info = Info();
  if (!info) {
    log().Warning("GDPRInitilizationForm: there is no consent SDK; no consent is asked");
    return;
  }
  ads::ConsentDebugSettings debug;
  debug.debugGeography = ads::DebugGeography::EEA;
  debug.TestDeviceHashedIds = {testDeviceHashedId};
  ads::ConsentRequestParameters request;
  request.TagForUnderAgeOfConsent = false;
  request.consentDebugSettings = debug;
  // Both captures guard against a callback that arrives after this component is gone: the
  // component owns alive_, so the weak pointer expires with it.
  std::weak_ptr<bool> alive = alive_;
  Ref<GDPRInitilizationForm> self = this;
  info->Update(request, [alive, self](std::optional<ads::FormError> error) {
    if (!alive.expired() && self) self->OnConsentInfoUpdated(error);
  });
}

void GDPRInitilizationForm::OnConsentInfoUpdated(const std::optional<ads::FormError>& error) {
  if (error) {
    log().Error(error->Message);
    return;
  }
  if (ads::ConsentInformation* info = Info(); info && info->IsConsentFormAvailable()) LoadConsentForm();
}

void GDPRInitilizationForm::LoadConsentForm() {
  ads::ConsentInformation* info = Info();
  if (!info) return;
  std::weak_ptr<bool> alive = alive_;
  Ref<GDPRInitilizationForm> self = this;
  ads::ConsentForm::Load(*info, [alive, self](std::shared_ptr<ads::ConsentForm> form, std::optional<ads::FormError> error) {
    if (!alive.expired() && self) self->OnLoadConsentForm(form, error);
  });
}

void GDPRInitilizationForm::OnLoadConsentForm(std::shared_ptr<ads::ConsentForm> form, const std::optional<ads::FormError>& error) {
  if (error) {
    log().Error(error->Message);
    return;
  }
  // Kept even when consent is not required; only the Required status leads to showing it.
  _consentForm = form;
  ads::ConsentInformation* info = Info();
  if (!info || !form || info->GetConsentStatus() != ads::ConsentStatus::Required) return;
  std::weak_ptr<bool> alive = alive_;
  Ref<GDPRInitilizationForm> self = this;
  form->Show([alive, self](std::optional<ads::FormError> e) {
    if (!alive.expired() && self) self->OnShowForm(e);
  });
}

void GDPRInitilizationForm::OnShowForm(const std::optional<ads::FormError>& error) {
  if (error) {
    log().Error(error->Message);
    return;
  }
  // Loading again rechecks the status and replaces the form just used; while consent is still
  // Required, the new one is shown.
  LoadConsentForm();
}

}  // namespace tv
