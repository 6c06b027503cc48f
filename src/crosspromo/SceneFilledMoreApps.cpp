/*
 * Wires promotional buttons to store links and runs the panel, slide and drift animations around
 * them. The button lists take pictures and links from component fields, and their Start methods
 * bind clicks that end in OpenMoreAppLink. The advert button reaches the links panel through its
 * registered instance. The panel registers a back action that presses its own close button, so
 * both ways out go through HideMoreApps. The animations are coroutines that move by frame time and
 * keep what they must remember in fields of their component.
 */
#include "crosspromo/SceneFilledMoreApps.h"

#include <algorithm>
#include <cmath>

#include "ads/AdsHandler.h"
#include "ads/SceneExclusion.h"
#include "common/CustomExtensions.h"
#include "crosspromo/CrossPromoHooks.h"
#include "engine/core/math.h"
#include "engine/sdk/sdk.h"
#include "services/core/PluginManager.h"

namespace game {

namespace {
// Both lists are static and outlast the scene, so they are emptied at program load and the next
// run draws a fresh order.
const bool g_reset = engine::RegisterProgramLoad([] {
  DarazerIzod_::Scripts::CookingSelectionScreenMoreApps::MoreAppIndices.clear();
  DarazerIzod_::Scripts::CookingSelectionScreenMoreApps::PositionIndices.clear();
});

using Ads = ZizuVazUdivaz::Modules::Ads::Scripts::AdsHandler;
}  // namespace

// The click sound comes before the empty check, so a button without a link still answers the tap.
void OpenMoreAppLink(const std::string& link) {
  if (auto* plugin = PluginManager::Instance()) plugin->PlaySound(CommonSound::ButtonClick);
  if (link.empty()) {
    engine::log::Info("No store link is set for this app; nothing opens");
    return;
  }
  engine::sdk::UrlOpener().OpenURL(link);
}

void BindLinkButtons(engine::Behaviour* owner, const std::vector<const MoreAppLinkButton*>& links) {
  for (const MoreAppLinkButton* entry : links) {
    if (!entry->MoreAppButton) continue;
    if (entry->ChangeSprite)
      if (auto* image = entry->MoreAppButton->GetComponent<engine::Image>()) image->sprite = entry->DefaultSprite;
    // The lambda keeps its own copy of the link, because `entry` points into the caller's list and
    // is only needed during this call.
    entry->MoreAppButton->onClick.AddListener(owner, [link = entry->GPStoreLink] { OpenMoreAppLink(link); });
  }
}

// --- selection-screen row ----------------------------------------------------------------------

namespace DarazerIzod_::Scripts {

// Rebuilds the list from nothing, so the call from OnEnable after the one from Awake adds no
// duplicates.
void CookingSelectionScreenMoreApps::RefreshButtonPositions() {
  PositionIndices.clear();
  for (const auto& b : _moreAppButtonList)
    if (b) PositionIndices.push_back(b->transform()->GetSiblingIndex());
}

void CookingSelectionScreenMoreApps::Awake() {
  (void)g_reset;
  if (PositionIndices.empty()) RefreshButtonPositions();
}

void CookingSelectionScreenMoreApps::OnEnable() { RefreshButtonPositions(); }

void CookingSelectionScreenMoreApps::Start() {
  const int buttons = static_cast<int>(_moreAppButtonList.size());
  if (MoreAppIndices.empty()) {
    // With 4 buttons and 6 entries this gives 0 to 3, so shuffling reorders the first four entries
    // and does not bring in the other two.
    for (int i = 0; i < std::min(buttons, static_cast<int>(_moreAppDatas.size())); ++i) MoreAppIndices.push_back(i);
    if (_shouldShuffle) CustomExtensions::Shuffle(MoreAppIndices);
  }
  // The order may have been drawn on an earlier visit, when the lists had other lengths, so all
  // three sizes bound the loop.
  const int shown = std::min({buttons, static_cast<int>(_moreAppDatas.size()), static_cast<int>(MoreAppIndices.size())});
  for (int i = 0; i < shown; ++i) {
    engine::Button* button = _moreAppButtonList[i].get();
    int entry = MoreAppIndices[i];
    if (!button || entry < 0 || entry >= static_cast<int>(_moreAppDatas.size())) continue;
    const MoreAppsData& data = _moreAppDatas[entry];
    if (auto* image = button->GetComponent<engine::Image>()) image->sprite = data.Sprite;
    button->onClick.AddListener(this, [link = data.Link] { OpenMoreAppLink(link); });
  }
  for (int i = 0; i < std::min(buttons, static_cast<int>(PositionIndices.size())); ++i)
    if (_moreAppButtonList[i]) _moreAppButtonList[i]->transform()->SetSiblingIndex(PositionIndices[i]);
}

}  // namespace DarazerIzod_::Scripts

// --- link buttons ------------------------------------------------------------------------------

namespace MainApp::Scripts::SelectionScene {

void MoreAppLinksHandler::Start() {
  BindLinkButtons(this, _moreAppsLinks);
}

}  // namespace MainApp::Scripts::SelectionScene

// --- panel of app links ------------------------------------------------------------------------

void FWPlusMoreAppsHandler::Awake() {
  // The first panel to wake stays registered; a later one returns here and leaves the registration
  // alone.
  if (instance_) return;
  instance_ = this;
  engine::DontDestroyOnLoad(gameObject()->transform()->root()->gameObject());
}

void FWPlusMoreAppsHandler::OnDestroy() {
  // Only the registered panel clears the reference, so destroying a second copy does not
  // unregister the first.
  if (instance_.get() == this) instance_ = nullptr;
}

void FWPlusMoreAppsHandler::Start() {
  BindLinkButtons(this, _moreAppsLinks);
}

// The back action goes through the button's listeners, so it does what a tap does.
void FWPlusMoreAppsHandler::PressClose() {
  if (closeButton) closeButton->onClick.Invoke();
}

void FWPlusMoreAppsHandler::ShowMoreApps() {
  if (auto* plugin = PluginManager::Instance()) plugin->PlaySound(CommonSound::ButtonClick);
  if (auto* ads = Ads::Instance()) ads->HideBannerAd();
  if (panel) panel->SetActive(true);
  CrossPromo::Hooks::CallRegisterBackAction(BackAction());
  // Added on opening and removed by HideMoreApps, so an opening followed by a closing leaves no
  // listener behind.
  if (closeButton) closeButton->onClick.AddListener(this, [this] { HideMoreApps(); });
  // The scroll through the list runs on the first opening only; nothing here sets the flag back.
  if (!hasScrolled_) {
    hasScrolled_ = true;
    StartCoroutine(PingPongScroll());
  }
}

// Shows the whole list once, from top (1) to bottom (0) and back, with touches blocked. With the
// default times that is 2 + 0.5 + 2 = 4.5 seconds. The scroll view's own inertia and movement type
// are saved first and put back at the end.
engine::Routine FWPlusMoreAppsHandler::PingPongScroll() {
  if (touchBlocker) touchBlocker->SetActive(true);
  bool inertia = scrollRect ? scrollRect->inertia : false;
  auto movement = scrollRect ? scrollRect->movementType : engine::ScrollRect::MovementType::Clamped;
  if (scrollRect) {
    scrollRect->inertia = false;
    scrollRect->movementType = engine::ScrollRect::MovementType::Clamped;
    scrollRect->set_verticalNormalizedPosition(1);
  }
  co_await ScrollTo(0);
  co_await engine::WaitForSeconds(pauseTime);
  co_await ScrollTo(1);
  if (scrollRect) {
    scrollRect->inertia = inertia;
    scrollRect->movementType = movement;
  }
  if (touchBlocker) touchBlocker->SetActive(false);
}

engine::Routine FWPlusMoreAppsHandler::ScrollTo(float target) {
  if (!scrollRect) co_return;
  float start = scrollRect->verticalNormalizedPosition();
  float elapsed = 0;
  while (elapsed < scrollDuration) {
    elapsed += engine::Time::deltaTime();
    if (scrollRect)
      scrollRect->set_verticalNormalizedPosition(
          start + (target - start) * engine::Mathf::Clamp01(scrollDuration > 0 ? elapsed / scrollDuration : 1));
    co_await engine::WaitNextFrame();
  }
  if (scrollRect) scrollRect->set_verticalNormalizedPosition(target);
}

engine::Routine FWPlusMoreAppsHandler::ShowBannerLater() {
  co_await engine::WaitForSeconds(0.5f);
  if (auto* ads = Ads::Instance()) ads->ShowBannerAd();
}

void FWPlusMoreAppsHandler::HideMoreApps() {
  if (auto* plugin = PluginManager::Instance()) plugin->PlaySound(CommonSound::ButtonClick);
  // A second close stops here, before it could start another delayed banner.
  if (!panel || !panel->activeSelf()) return;
  engine::Scene* active = engine::SceneManager::GetActiveScene();
  // The home scene keeps the banner hidden; elsewhere it returns half a second after closing.
  if (active && active->name() == "HomeScene") {
    if (auto* ads = Ads::Instance()) ads->HideBannerAd();
  } else {
    StartCoroutine(ShowBannerLater());
  }
  panel->SetActive(false);
  if (scrollRect) scrollRect->set_verticalNormalizedPosition(1);
  CrossPromo::Hooks::CallDeregisterBackAction(BackAction());
  if (closeButton) closeButton->onClick.RemoveAllListeners();
}

// --- sliding advert button ---------------------------------------------------------------------

bool FWPlusMoreAppButton::IsSceneExcluded() const { return ActiveSceneExcluded(excludedSceneEnums, "🚫"); }

void FWPlusMoreAppButton::OnEnable() {
  if (_FWMoreAppsButton) _FWMoreAppsButton->gameObject()->SetActive(!IsSceneExcluded());
}

void FWPlusMoreAppButton::Start() {
  if (_FWMoreAppsButton) {
    _FWMoreAppsButton->gameObject()->SetActive(true);
    // The panel is looked up at the click, so it need not exist yet when this button starts.
    _FWMoreAppsButton->onClick.AddListener(this, [] {
      if (auto* panel = FWPlusMoreAppsHandler::Instance()) panel->ShowMoreApps();
    });
  }
  if (adImage) rect_ = adImage->GetComponent<engine::RectTransform>();
  if (adImage && !ads.empty()) adImage->sprite = ads[0];
  StartCoroutine(SlideRoutine());
}

engine::Routine FWPlusMoreAppButton::SlideRoutine() {
  while (true) {
    co_await engine::WaitForSeconds(changeDelay);
    // The delay comes before this check, so without a picture the loop only waits again.
    if (!rect_) continue;
    engine::Vector2 start = rect_->anchoredPosition(), left = start - engine::Vector2(slideOffset, 0);
    for (float t = 0; t < slideTime;) {
      t += engine::Time::deltaTime();
      rect_->set_anchoredPosition(start + (left - start) * engine::Mathf::Clamp01(t / slideTime));
      co_await engine::WaitNextFrame();
    }
    if (canvasGroup) canvasGroup->alpha = 0;
    if (!ads.empty()) {
      // Start shows entry 0, so the first slide brings in entry 1; with three pictures the order
      // is 1, 2, 0.
      index_ = (index_ + 1) % static_cast<int>(ads.size());
      if (adImage) adImage->sprite = ads[static_cast<size_t>(index_)];
    }
    // The new picture jumps to the right side while the alpha is 0, so the jump is not seen.
    rect_->set_anchoredPosition(start + engine::Vector2(slideOffset, 0));
    if (canvasGroup) canvasGroup->alpha = 1;
    for (float t = 0; t < slideTime;) {
      t += engine::Time::deltaTime();
      engine::Vector2 at = rect_->anchoredPosition();
      // Each step covers a growing share of the distance still left, not of the whole. With 0.05
      // second frames and the defaults, the offset goes 150, 120, 72, 28.8, 5.76, 0.
      rect_->set_anchoredPosition(at + (start - at) * engine::Mathf::Clamp01(t / slideTime));
      co_await engine::WaitNextFrame();
    }
    rect_->set_anchoredPosition(start);
  }
}

// --- drifting scroll view ----------------------------------------------------------------------

void MoreAppsAutoScroll::Start() {
  if (!scrollRect) return;
  // Read before the listener is added, so the first report is compared with the real position.
  lastScrollPos_ = scrollRect->verticalNormalizedPosition();
  scrollRect->onValueChanged.AddListener(this, [this](engine::Vector2 p) { OnValueChanged(p); });
  // The first OnEnable runs before Start and finds this false, so only one drift begins.
  started_ = true;
  StartCoroutine(Drift());
}

// Hiding the object stops the drift; shown again, it drifts on.
void MoreAppsAutoScroll::OnEnable() {
  if (started_ && scrollRect) StartCoroutine(Drift());
}

engine::Routine MoreAppsAutoScroll::Drift() {
  position_ = scrollRect->verticalNormalizedPosition();
  while (scrollRect) {
    // The scroll view reports moves late in the frame: one the drift did not make is the child's,
    // seen here first so the drift does not cover it.
    float now = scrollRect->verticalNormalizedPosition();
    OnValueChanged({0, now});
    if (userInteracting_) {
      // Follows the child's scrolling, so the drift later goes on from where the child left the
      // view.
      position_ = now;
    } else {
      // Kept here, not read back: a slow drift moves less than a pixel a frame.
      position_ = engine::Mathf::Clamp01(position_ + scrollDirection_ * autoScrollSpeed * engine::Time::deltaTime());
      scrollRect->set_verticalNormalizedPosition(position_);
      // Remembers the drift's own move. At speed 0.1 and 60 frames a second a step is about
      // 0.0017, above the 0.001 threshold, and would otherwise pass for the child's.
      lastScrollPos_ = scrollRect->verticalNormalizedPosition();
      if (position_ <= 0) scrollDirection_ = 1;
      if (position_ >= 1) scrollDirection_ = -1;
    }
    co_await engine::WaitNextFrame();
  }
}

// Called by both the scroll event and Drift; the first call stores the position, so the second
// sees no difference. Going from 0.50 to 0.48 gives -0.02, which turns an upward drift down and
// pauses it.
void MoreAppsAutoScroll::OnValueChanged(engine::Vector2 position) {
  float d = position.y - lastScrollPos_;
  if (std::abs(d) > 0.001f) {
    if (d > 0 && scrollDirection_ < 0) scrollDirection_ = 1;
    if (d < 0 && scrollDirection_ > 0) scrollDirection_ = -1;
    userInteracting_ = true;
    // Restarts the one-second wait at each move; an older wait would end the pause while the child
    // is still scrolling.
    if (resume_) StopCoroutine(resume_);
    resume_ = StartCoroutine(Resume());
  }
  lastScrollPos_ = position.y;
}

engine::Routine MoreAppsAutoScroll::Resume() {
  co_await engine::WaitForSeconds(1);
  userInteracting_ = false;
}

}  // namespace game
