/*
 * Runs the rating panel from opening to closing. Showing it blanks the stars; picking a star
 * lights it and those before it and rewires the okay button, which then either opens the rating
 * address or just hides the panel. Both ways out add one to a stored rating counter.
 */
#include "game/shell/RateUsScreen.h"

#include "game/data/Economy.h"
#include "game/data/Keys.h"
#include "game/shell/UrlOpener.h"
#include "platform/core/Engine.h"

namespace tv {

void RateUsScreen::RegisterOperations() {
  Field("RateUS", &RateUsScreen::RateUS);
  Field("rateUsPanel", &RateUsScreen::rateUsPanel);
  Field("okayButton", &RateUsScreen::okayButton);
  Field("starsImages", &RateUsScreen::starsImages);
  Op("ShowRateUs", &RateUsScreen::ShowRateUs);
  Op("RateStar", &RateUsScreen::RateStar);
  Op("RateUsOpenLink", &RateUsScreen::RateUsOpenLink);
  Op("HidePanel", &RateUsScreen::HidePanel);
}

void RateUsScreen::ClearStars() {
  for (auto& s : starsImages)
    if (s) s->SetActive(false);
}

void RateUsScreen::CountClose() {
  Store& store = ProgressStore(engine());
  // The saturating add holds the counter at its limit instead of letting it overflow.
  keys::Set(store, keys::RatingCounter, SaturatingAdd(keys::Get(store, keys::RatingCounter), 1));
}

void RateUsScreen::ShowRateUs() {
  ClearStars();
  if (rateUsPanel) rateUsPanel->SetActive(true);
}

void RateUsScreen::RateStar(int id) {
  if (id < 0 || id > 4) {
    log().Warningf("RateUsScreen: no star {}", id);
    return;
  }
  if (okayButton) {
    okayButton->gameObject()->SetActive(false);
    okayButton->gameObject()->SetActive(true);
    // The okay button does what the latest star asks, never what an earlier one did too.
    if (okayListener_) okayButton->onClick.RemoveListener(okayListener_);
    // Ids count from 0, so id 3 is four stars and opens the link, while id 2 is three stars and
    // just closes.
    if (id > 2) okayListener_ = okayButton->onClick.AddListener([this] { RateUsOpenLink(); });
    else okayListener_ = okayButton->onClick.AddListener([this] { HidePanel(); });
  }
  rateStars = id;
  ClearStars();
  // Lights images 0 to id, so id 2 lights three; a shorter list lights only what it has.
  for (int i = 0; i <= id && i < int(starsImages.size()); ++i)
    if (starsImages[i]) starsImages[i]->SetActive(true);
}

void RateUsScreen::RateUsOpenLink() {
  OpenAddress(engine(), RateUS);
  if (rateUsPanel) rateUsPanel->SetActive(false);
  CountClose();
}

void RateUsScreen::HidePanel() {
  if (rateUsPanel) rateUsPanel->SetActive(false);
  Store& store = ProgressStore(engine());
  if (keys::Get(store, keys::RateUsPanel) == 0) keys::Set(store, keys::RateUsPanel, 1);
  ClearStars();
  CountClose();
}

}  // namespace tv
