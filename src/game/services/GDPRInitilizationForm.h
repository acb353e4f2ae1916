#pragma once
// Asks the consent SDK at start whether a privacy consent form must be shown, and shows it when
// consent is required.
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Component.h"

namespace tv {
namespace ads {
class ConsentForm;
class ConsentInformation;
struct FormError;
}  // namespace ads

class GDPRInitilizationForm : public Component {
 public:
  std::shared_ptr<ads::ConsentForm> _consentForm;
  std::string testDeviceHashedId = "TV-DESKTOP-TEST-0001";  // the test device that gets the EEA form

  void RegisterOperations() override;
  void OnStart() override;
  void LoadConsentForm();
  void OnConsentInfoUpdated(const std::optional<ads::FormError>& error);
  void OnLoadConsentForm(std::shared_ptr<ads::ConsentForm> form, const std::optional<ads::FormError>& error);
  void OnShowForm(const std::optional<ads::FormError>& error);

 private:
  ads::ConsentInformation* Info() const;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tv
