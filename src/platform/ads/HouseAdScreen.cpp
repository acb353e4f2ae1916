/*
 * Builds ads and the consent prompt as UI objects under one persistent canvas root that is made on
 * first use. A full-screen ad reuses one holder, switched on and off, and gets a new card inside
 * it at each show; banners are kept in a map by id until they are removed. UpdateFullScreen has an
 * effect only between showing a rewarded ad and hiding it, because that is when the countdown
 * label is set. Button presses only call the callbacks passed in, so the caller must hide the ad
 * or the form itself.
 */
#include "platform/ads/HouseAdScreen.h"

#include <cmath>
#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

namespace tv::ads {

namespace {

// Root and UnitsPerPixel must share this value: banner rectangles arrive in pixels and are
// converted with the scale it gives, so a different value in one of them would misplace every
// banner.
constexpr glm::vec2 kReference{1280, 720};

// A new object fills its parent until the caller sets an anchor. The card, the art and the button
// captions rely on this and set no rectangle of their own.
GameObject* Child(World& w, GameObject* parent, const std::string& name) {
  GameObject* o = w.CreateObject(name, parent->transform());
  o->AddComponent<RectTransform>()->Stretch();
  return o;
}

RectTransform* Rect(GameObject* o) { return o->GetComponent<RectTransform>(); }

Text* Label(World& w, GameObject* parent, const std::string& name, const std::string& text, int size, glm::vec4 color) {
  GameObject* o = Child(w, parent, name);
  auto* t = o->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  return t;
}

// A card colour per format, so the formats tell apart at a glance even without art.
glm::vec4 CardColor(AdFormat f) {
  switch (f) {
    case AdFormat::Rewarded: return {0.10f, 0.30f, 0.16f, 1};
    case AdFormat::AppOpen: return {0.08f, 0.10f, 0.22f, 1};
    case AdFormat::Mrec: case AdFormat::NativeMrec: return {0.20f, 0.12f, 0.05f, 1};
    case AdFormat::Banner: case AdFormat::Native: return {0.08f, 0.09f, 0.12f, 1};
    // Interstitials land here, along with any format not listed above.
    default: return {0.16f, 0.06f, 0.06f, 1};
  }
}

}  // namespace

float HouseAdScreen::Dpi() const { return screen_.Dpi(); }
int HouseAdScreen::ScreenWidth() const { return screen_.ScreenSize().x; }
int HouseAdScreen::ScreenHeight() const { return screen_.ScreenSize().y; }

// Callers come through here instead of reading root_, because the canvas does not exist before the
// first ad, banner or form, and is built again if the ref yields null.
GameObject* HouseAdScreen::Root() {
  if (GameObject* r = root_.get()) return r;
  GameObject* r = world_.CreateObject("HouseAds");
  auto* canvas = r->AddComponent<Canvas>();
  canvas->referenceResolution = kReference;
  canvas->sortOrder = 1000;  // above every game canvas
  world_.MarkPersistent(r);
  root_ = r;
  return r;
}

// Asks a temporary canvas with the root's reference resolution for its scale, so the root need not
// exist yet. With a scale of 1.5 the result is 0.667, and 300 pixels become 200 canvas units. A
// scale of zero or less gives 1 instead of a division by zero.
float HouseAdScreen::UnitsPerPixel() const {
  Canvas probe;
  probe.referenceResolution = kReference;
  float scale = probe.ScaleFactorFor(glm::vec2(screen_.ScreenSize()));
  return scale > 0 ? 1.0f / scale : 1.0f;
}

void HouseAdScreen::ShowFullScreen(AdFormat format, const Creative& creative, bool rewarded, std::function<void()> closePressed) {
  // This also clears countdown_, so an ordinary ad shown after a rewarded one leaves
  // UpdateFullScreen no old label to write to.
  HideFullScreen();
  // One full-screen object for the run (shown and hidden); each ad gets a fresh card inside it.
  GameObject* holder = fullScreen_.get();
  if (!holder) {
    holder = Child(world_, Root(), "HouseAdFullScreen");
    holder->AddComponent<Image>();
    fullScreen_ = holder;
  }
  // The previous card is destroyed here and not when the ad is hidden, so a closed ad's card and
  // its close callback stay, inactive, until the next show.
  if (GameObject* old = card_.get()) world_.Destroy(old);
  holder->GetComponent<Image>()->color = CardColor(format);
  GameObject* panel = Child(world_, holder, "HouseAdCard");
  card_ = panel;
  holder->SetActive(true);
  if (!creative.art.empty()) {
    GameObject* art = Child(world_, panel, "HouseAdArt");
    auto* img = art->AddComponent<Image>();
    img->sprite = creative.art;
    // The art is decoration and must not take pointer presses.
    img->raycastTarget = false;
  }
  glm::vec4 white{1, 1, 1, 1}, gold{1, 0.8f, 0.25f, 1};
  Text* title = Label(world_, panel, "HouseAdTitle", creative.title, 73, white);
  title->bold = true;
  // Over the sky of the art, clear of the car on the road.
  Rect(title->gameObject())->SetAnchor({0.5f, 1}, {0, -113}, {1133, 93});
  Text* line = Label(world_, panel, "HouseAdLine", creative.line, 35, gold);
  Rect(line->gameObject())->SetAnchor({0.5f, 1}, {0, -187}, {1133, 53});
  Text* badge = Label(world_, panel, "HouseAdBadge", rewarded ? "Reward video" : "Ad", 27, gold);
  Rect(badge->gameObject())->SetAnchor({0, 1}, {27, -20}, {267, 40});
  badge->alignment = TextAnchor::MiddleLeft;
  // Only a rewarded ad sets countdown_. The label starts empty, so the caller has to send the
  // first value through UpdateFullScreen.
  if (rewarded) {
    GameObject* strip = Child(world_, panel, "HouseAdCountdownStrip");
    Rect(strip)->SetAnchor({0.5f, 0}, {0, 40}, {600, 53});
    auto* bg = strip->AddComponent<Image>();
    bg->color = {0, 0, 0, 0.55f};
    bg->raycastTarget = false;
    countdown_ = Label(world_, strip, "HouseAdCountdown", "", 32, white);
  }
  GameObject* close = Child(world_, panel, "HouseAdCloseBtn");
  Rect(close)->SetAnchor({1, 1}, {-20, -20}, {73, 73});
  auto* bg = close->AddComponent<Image>();
  bg->color = {0, 0, 0, 0.6f};
  auto* button = close->AddComponent<Button>();
  button->targetGraphic = bg;
  // The press only reports to the caller; the ad stays up until HideFullScreen is called.
  button->onClick.AddListener(std::function<void()>(std::move(closePressed)));
  Label(world_, close, "Label", "X", 40, white)->bold = true;
}

void HouseAdScreen::UpdateFullScreen(double secondsLeft) {
  Text* t = countdown_.get();
  if (!t) return;
  // Rounds up so the count reaches 1 during the last second: 4.2 shows 5. The small subtraction
  // keeps a rounding error from adding a second, so 3.0000000005 shows 3 and not 4.
  t->text = secondsLeft > 0 ? fmt::format("Reward in {} s", int(std::ceil(secondsLeft - 1e-9))) : "Reward earned: close the ad";
}

void HouseAdScreen::HideFullScreen() {
  if (GameObject* p = fullScreen_.get()) p->SetActive(false);
  countdown_ = nullptr;
}

// The format and creative count only when the id has no object yet. Later calls just move, resize
// and show or hide it, so a new creative for the same id needs RemoveBanner first.
void HouseAdScreen::PlaceBanner(int id, AdFormat format, PixelRect rect, const Creative& creative, bool visible) {
  GameObject* b = banners_[id].get();
  if (!b) {
    b = Child(world_, Root(), fmt::format("HouseAdBanner_{}", id));
    b->AddComponent<Image>()->color = CardColor(format);
    if (!creative.art.empty()) {
      auto* art = Child(world_, b, "Art")->AddComponent<Image>();
      art->sprite = creative.art;
      art->raycastTarget = false;
    }
    bool tall = format == AdFormat::Mrec || format == AdFormat::NativeMrec;
    Text* title = Label(world_, b, "Title", creative.title, tall ? 27 : 20, {1, 1, 1, 1});
    title->bold = true;
    if (tall) Rect(title->gameObject())->Stretch(7, 7, 7, 7);
    Text* badge = Label(world_, b, "Badge", "Ad", 13, {1, 0.8f, 0.25f, 1});
    Rect(badge->gameObject())->SetAnchor({0, 1}, {4, -3}, {40, 17});
    banners_[id] = b;
  }
  // Worked out on each call and not stored with the banner, so after a change of window size a
  // banner keeps its old rectangle until it is placed again.
  float u = UnitsPerPixel();
  auto* rt = Rect(b);
  rt->anchorMin = rt->anchorMax = {0, 1};
  rt->pivot = {0, 1};
  // The pixel rectangle is measured down from the top left corner, while canvas y grows upwards,
  // hence the minus sign. With u at 0.5, a rectangle at (100, 40) is anchored at (50, -20).
  rt->anchoredPosition = {rect.x * u, -rect.y * u};
  rt->sizeDelta = {rect.w * u, rect.h * u};
  b->SetActive(visible);
}

void HouseAdScreen::RemoveBanner(int id) {
  // Uses find because indexing would add an empty entry for an unknown id.
  auto it = banners_.find(id);
  if (it == banners_.end()) return;
  if (GameObject* b = it->second.get()) world_.Destroy(b);
  banners_.erase(it);
}

// A second call replaces the form on screen, and the first form's callback is then not called.
void HouseAdScreen::ShowConsentForm(std::function<void(bool agreed)> answered) {
  HideConsentForm();
  GameObject* form = Child(world_, Root(), "ConsentForm");
  form->AddComponent<Image>()->color = {0, 0, 0, 0.75f};
  GameObject* card = Child(world_, form, "Card");
  Rect(card)->SetAnchor({0.5f, 0.5f}, {0, 0}, {733, 400});
  card->AddComponent<Image>()->color = {0.95f, 0.95f, 0.97f, 1};
  glm::vec4 ink{0.1f, 0.1f, 0.14f, 1};
  Text* head = Label(world_, card, "Title", "Your privacy", 43, ink);
  head->bold = true;
  Rect(head->gameObject())->SetAnchor({0.5f, 1}, {0, -40}, {667, 60});
  Text* body = Label(world_, card, "Text", "Torqueville shows ads. May we use data\nfrom this device to choose them?", 25, ink);
  Rect(body->gameObject())->SetAnchor({0.5f, 0.5f}, {0, 20}, {653, 133});
  auto make = [&](const char* name, const char* caption, glm::vec2 pos, glm::vec4 color, bool agreed) {
    GameObject* o = Child(world_, card, name);
    Rect(o)->SetAnchor({0.5f, 0}, pos, {280, 73});
    auto* bg = o->AddComponent<Image>();
    bg->color = color;
    auto* b = o->AddComponent<Button>();
    b->targetGraphic = bg;
    // Each button holds its own copy of the callback, since either may be pressed. Pressing does
    // not close the form; the answer handler has to lead to HideConsentForm.
    b->onClick.AddListener(std::function<void()>([answered, agreed] { if (answered) answered(agreed); }));
    Label(world_, o, "Label", caption, 27, {1, 1, 1, 1});
  };
  make("ConsentAgreeBtn", "Agree", {160, 60}, {0.16f, 0.42f, 0.82f, 1}, true);
  // The two offsets are 320 units apart and each button is 280 wide, which leaves a gap of 40.
  make("ConsentDeclineBtn", "Decline", {-160, 60}, {0.35f, 0.36f, 0.4f, 1}, false);
  consent_ = form;
}

void HouseAdScreen::HideConsentForm() {
  if (GameObject* f = consent_.get()) world_.Destroy(f);
  consent_ = nullptr;
}

}  // namespace tv::ads
