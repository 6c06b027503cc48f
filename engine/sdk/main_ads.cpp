/*
 * Imitates an ad network on top of Answer, which takes a delay, a first step that changes state
 * and a second step that tells the app. The network object, its banners and its full-screen ads
 * share one MainAdsShared block, which holds the settings, the random generator, the counters and
 * the flag that lets one full-screen ad show at a time. A load decides at the call whether it
 * fills and delivers the outcome later. Since the app may drop or destroy an ad in between, events
 * go through weak pointers and are checked again on delivery. Ads must be owned by a shared_ptr
 * for this to work.
 */
#include "engine/sdk/main_ads.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/sdk/overlay.h"

namespace engine::sdk {

std::string AdError::ToString() const {
  return "Code: " + std::to_string(code) + ", Domain: " + domain + ", Message: " + message;
}

std::string ResponseInfo::ToString() const {
  return "{ \"Response ID\": \"" + responseId + "\", \"Mediation Adapter Class Name\": \"" + adapter + "\" }";
}

namespace detail {
struct MainAdsShared {
  // The generator is seeded from the member s, not from the moved parameter, so s must stay
  // declared before rng.
  explicit MainAdsShared(MainAdsSettings settings) : s(std::move(settings)), rng(s.seed) {}
  MainAdsSettings s;
  std::mt19937 rng;
  bool raiseOnMain = false;
  bool initializing = false, initialized = false;
  RequestConfiguration requestConfig;
  bool fullScreenShowing = false;
  int loads = 0;
  int responses = 0;

  // Asked each time an answer is queued. Once raiseOnMain is set it overrides the configured
  // thread.
  CallbackThread thread() const { return raiseOnMain ? CallbackThread::Main : s.thread; }
  // One draw per load whatever the rate, so a run's fills depend only on the seed and the order.
  bool Fills() {
    ++loads;
    // Dividing a 32-bit draw by 2^32 gives 0 up to just below 1, so a rate of 1 fills every load
    // and a rate of 0 none. A draw of 2147483648 gives 0.5, which fills at rate 0.6 but not at
    // 0.5.
    double r = static_cast<double>(rng()) / 4294967296.0;
    return r < s.fillRate;
  }
  // The counter runs across banners and full-screen ads alike; the first id is local-1.
  ResponseInfo NewResponse() { return {"local-" + std::to_string(++responses), "LocalTestAds"}; }
  // Every configured adapter gets the same state, and the latency goes from seconds to
  // milliseconds: 0.5 becomes 500.
  InitializationStatus Status() const {
    InitializationStatus st;
    for (auto& a : s.adapters)
      st.adapterStatusMap[a] = {s.adaptersReady ? AdapterState::Ready : AdapterState::NotReady,
                                s.adaptersReady ? "Ready (local test ads)" : "Not ready",
                                static_cast<int>(s.initLatency * 1000)};
    return st;
  }
};
}  // namespace detail

namespace {
constexpr const char* kDomain = "local.ads";
LoadAdError MakeLoadError(int code, std::string message) {
  LoadAdError e;
  e.code = code;
  e.domain = kDomain;
  e.message = std::move(message);
  return e;
}
AdError MakeError(int code, std::string message) { return {code, kDomain, std::move(message)}; }

// Raises on the ad object only while the app still holds it.
template <class T, class F>
std::function<void()> OnLive(const std::shared_ptr<T>& self, std::shared_ptr<bool> go, F fn) {
  // Held weakly so that a queued event does not keep an ad alive after the app lets it go.
  std::weak_ptr<T> weak = self;
  return [weak, go = std::move(go), fn = std::move(fn)] {
    // Read on delivery, not when queued, so the first step of the same answer can still call the
    // event off by leaving this false.
    if (!*go) return;
    if (auto p = weak.lock()) fn(*p);
  };
}
}  // namespace

// --- the network --------------------------------------------------------------------------

LocalMainAds::LocalMainAds(MainAdsSettings s) : shared_(std::make_shared<detail::MainAdsShared>(std::move(s))) {}
LocalMainAds::~LocalMainAds() = default;

MainAdsSettings& LocalMainAds::config() { return shared_->s; }
bool LocalMainAds::initialized() const { return shared_->initialized; }
bool LocalMainAds::fullScreenAdShowing() const { return shared_->fullScreenShowing; }
int LocalMainAds::loadsRequested() const { return shared_->loads; }

void LocalMainAds::Initialize(std::function<void(const InitializationStatus&)> done) {
  // The queued steps hold the shared state themselves, so they do not depend on the network
  // object.
  auto sh = shared_;
  // A repeated call after initialisation answers without delay. While the first is still pending,
  // another call waits the full latency too.
  double latency = sh->initialized ? 0 : sh->s.initLatency;
  sh->initializing = true;
  Answer(latency, sh->thread(), [sh] { sh->initialized = true; }, [sh, done = std::move(done)] {
    if (done) done(sh->Status());
  });
}

void LocalMainAds::SetRequestConfiguration(const RequestConfiguration& config) { shared_->requestConfig = config; }
RequestConfiguration LocalMainAds::GetRequestConfiguration() const { return shared_->requestConfig; }
// Answers queued before this call keep the thread they were given.
void LocalMainAds::SetRaiseAdEventsOnMainThread(bool onMain) { shared_->raiseOnMain = onMain; }

void LocalMainAds::OpenAdInspector(std::function<void(const std::optional<AdError>&)> closed) {
  log::Debug("Ad inspector: local test ads, nothing to inspect");
  Answer(0, shared_->thread(), {}, [closed = std::move(closed)] {
    if (closed) closed(std::nullopt);
  });
}

AdSize LocalMainAds::AnchoredAdaptiveBannerSize(int width) const {
  AdSize size = AdSize::AnchoredAdaptive(width);
  int w = width == AdSize::FullWidth ? shared_->s.screenWidth : width;
  // Scales the 320 by 50 banner to the width and keeps the height within 50 to 90: 400 gives 62.5,
  // rounded to 63, while 728 gives 114, cut to 90. The returned width may still be FullWidth,
  // which GetWidthInPixels resolves later.
  size.height = std::clamp(static_cast<int>(std::lround(w * 50.0 / 320.0)), 50, 90);
  return size;
}

std::shared_ptr<IBannerView> LocalMainAds::CreateBannerView(std::string unitId, AdSize size, AdPosition position) {
  // An adaptive size arrives with height 0, so its height is worked out before the view stores it.
  if (size.type == AdSize::Type::AnchoredAdaptive) size = AnchoredAdaptiveBannerSize(size.width);
  return std::make_shared<LocalBannerView>(shared_, std::move(unitId), size, position);
}

template <class Ad, class I>
void LocalMainAds::LoadFullScreenAd(std::string unitId, AdLoadCallback<I> done) {
  auto sh = shared_;
  // Refused before Fills(), so an empty id neither counts as a load nor uses up a random draw.
  if (unitId.empty()) {
    Answer(0, sh->thread(), {}, [done = std::move(done)] {
      if (done) done(nullptr, MakeLoadError(1, "Invalid request: the ad unit id is empty."));
    });
    return;
  }
  // Drawn at the call, so the outcomes follow the order of the requests and not the order in which
  // their answers arrive.
  bool fills = sh->Fills();
  // The ad is made on the main thread; only the hand-over may happen elsewhere.
  auto ad = std::make_shared<std::shared_ptr<I>>();
  // The outer pointer is a slot shared by both steps: the first puts the ad in, the second hands
  // it over. A slot left empty means no fill. The app must keep the pointer it receives, as
  // nothing here holds the ad for it afterwards.
  Answer(sh->s.loadLatency, sh->thread(), [sh, fills, ad, unitId = std::move(unitId)] {
    if (fills) *ad = std::make_shared<Ad>(sh, unitId);
  }, [ad, done = std::move(done)] {
    if (!done) return;
    if (*ad) done(*ad, std::nullopt);
    else done(nullptr, MakeLoadError(3, "No fill."));
  });
}

void LocalMainAds::LoadInterstitialAd(std::string unitId, const AdRequest&, AdLoadCallback<IInterstitialAd> done) {
  // Only the concrete ad class is named; the interface type is deduced from the callback.
  LoadFullScreenAd<LocalInterstitialAd>(std::move(unitId), std::move(done));
}

void LocalMainAds::LoadRewardedAd(std::string unitId, const AdRequest&, AdLoadCallback<IRewardedAd> done) {
  LoadFullScreenAd<LocalRewardedAd>(std::move(unitId), std::move(done));
}

// --- banner -------------------------------------------------------------------------------

LocalBannerView::LocalBannerView(std::shared_ptr<detail::MainAdsShared> shared, std::string unitId, AdSize size,
                                 AdPosition position)
    : shared_(std::move(shared)), unit_(std::move(unitId)), size_(size), position_(position) {}

LocalBannerView::~LocalBannerView() {
  // The strip is a scene object of its own, so it has to be removed along with the view.
  if (GameObject* g = onScreen_.get()) engine::Destroy(g);
}

void LocalBannerView::UpdateOnScreen() {
  // Called after each change of these flags. The strip is made the first time it is wanted, then
  // only switched on and off, and removed once the view is destroyed.
  bool wanted = loaded_ && visible_ && !destroyed_ && OverlaysEnabled();
  if (wanted && !onScreen_) {
    // Center counts as not top, like the bottom positions.
    bool top = position_ == AdPosition::Top || position_ == AdPosition::TopLeft || position_ == AdPosition::TopRight;
    // The strip's click handler holds the view weakly, so a tap that comes after the view is gone
    // does nothing.
    std::weak_ptr<LocalBase> weak = weak_from_this();
    onScreen_ = ShowTestBanner("Test banner", top, GetWidthInPixels(), GetHeightInPixels(), [weak] {
      if (auto self = weak.lock()) static_cast<LocalBannerView*>(self.get())->Click();
    });
  }
  if (GameObject* g = onScreen_.get()) {
    if (destroyed_)
      engine::Destroy(g);
    else
      g->SetActive(wanted);
  }
}

void LocalBannerView::LoadAd(const AdRequest&) {
  if (destroyed_) return;
  auto self = std::static_pointer_cast<LocalBannerView>(shared_from_this());
  // Stays false until the first step finds the view not destroyed, which keeps the promise that no
  // load event follows Destroy().
  auto go = std::make_shared<bool>(false);
  if (unit_.empty()) {
    Answer(0, shared_->thread(), [this, go] { *go = !destroyed_; },
           OnLive(self, go, [](LocalBannerView& b) {
             b.OnBannerAdLoadFailed.Invoke(MakeLoadError(1, "Invalid request: the ad unit id is empty."));
           }));
    return;
  }
  bool fills = shared_->Fills();
  auto response = shared_->NewResponse();
  Answer(shared_->s.loadLatency, shared_->thread(), [this, go, fills, response] {
    if (destroyed_) return;
    *go = true;
    // A load without a fill changes nothing here, so a banner loaded earlier stays up.
    if (fills) {
      loaded_ = true;
      response_ = response;
      impressionDue_ = true;
      UpdateOnScreen();
    }
  }, OnLive(self, go, [fills](LocalBannerView& b) {
    if (!fills) {
      b.OnBannerAdLoadFailed.Invoke(MakeLoadError(3, "No fill."));
      return;
    }
    b.OnBannerAdLoaded.Invoke();
  }));
  // Uses the same delay as the load so that it comes right after it. A hidden view queues none
  // here; Show() does so when a loaded banner still has its impression due.
  if (fills && visible_) Impression(shared_->s.loadLatency);
}

void LocalBannerView::Impression(double latency) {
  // Once per load, while the banner is visible; queued behind the load's own answer.
  auto self = std::static_pointer_cast<LocalBannerView>(shared_from_this());
  auto go = std::make_shared<bool>(false);
  AdValue value{shared_->s.paidValueMicros, shared_->s.currencyCode, AdValue::Precision::Estimated};
  Answer(latency, shared_->thread(), [this, go] {
    // Several impressions may be queued for one load, for example by LoadAd and then by Hide and
    // Show. The first to pass clears impressionDue_, so the others raise nothing and the load is
    // paid once.
    if (destroyed_ || !loaded_ || !visible_ || !impressionDue_) return;
    impressionDue_ = false;
    *go = true;
  }, OnLive(self, go, [value](LocalBannerView& b) {
    b.OnAdImpressionRecorded.Invoke();
    b.OnAdPaid.Invoke(value);
  }));
}

void LocalBannerView::Show() {
  if (destroyed_) return;
  // Set before the impression is queued, because its first step checks that the banner is visible.
  visible_ = true;
  if (loaded_ && impressionDue_) Impression(0);
  UpdateOnScreen();
}

void LocalBannerView::Hide() {
  // The loaded ad and a due impression are kept for the next Show().
  visible_ = false;
  UpdateOnScreen();
}

void LocalBannerView::Destroy() {
  // Never reset, so the view cannot be loaded or shown again. It is set before UpdateOnScreen,
  // which then removes the strip instead of hiding it.
  destroyed_ = true;
  loaded_ = false;
  visible_ = false;
  UpdateOnScreen();
}

float LocalBannerView::GetWidthInPixels() const {
  // FullWidth is -1 and must become a real width before scaling: a screen width of 400 at density
  // 2 gives 800 pixels.
  int w = size_.width == AdSize::FullWidth ? shared_->s.screenWidth : size_.width;
  return static_cast<float>(w) * shared_->s.density;
}
float LocalBannerView::GetHeightInPixels() const { return static_cast<float>(size_.height) * shared_->s.density; }

void LocalBannerView::Click() {
  if (destroyed_ || !loaded_ || !visible_) return;
  auto self = std::static_pointer_cast<LocalBannerView>(shared_from_this());
  auto go = std::make_shared<bool>(true);
  Answer(0, shared_->thread(), {}, OnLive(self, go, [](LocalBannerView& b) {
    b.OnAdClicked.Invoke();
    b.OnAdFullScreenContentOpened.Invoke();
  }));
  Answer(shared_->s.showSeconds, shared_->thread(), {}, OnLive(self, go, [](LocalBannerView& b) {
    // The view may be destroyed while the landing page is open; then its closing is not reported.
    if (!b.destroyed()) b.OnAdFullScreenContentClosed.Invoke();
  }));
}

// --- full-screen ads ----------------------------------------------------------------------

LocalFullScreenAd::LocalFullScreenAd(std::shared_ptr<detail::MainAdsShared> shared, std::string unitId,
                                     IFullScreenAd& events)
    : shared_(std::move(shared)), events_(events), unit_(std::move(unitId)) {
  // The ad object is made only for a load that fills, so unlike a banner, an unfilled full-screen
  // load takes no response number.
  response_ = shared_->NewResponse();
}

LocalFullScreenAd::~LocalFullScreenAd() { Drop(); }

void LocalFullScreenAd::Drop() {
  destroyed_ = true;
  // The network-wide flag is released only by the ad that is showing. Clearing it for an idle ad
  // would let a second ad open over one still on screen.
  if (showing_) {
    // The overlay goes with the ad, so the next one may show.
    showing_ = false;
    shared_->fullScreenShowing = false;
  }
}

// Passes itself as the event source; the interface base is listed first and so is already built
// when the reference is taken.
LocalInterstitialAd::LocalInterstitialAd(std::shared_ptr<detail::MainAdsShared> shared, std::string unitId)
    : LocalFullScreenAd(std::move(shared), std::move(unitId), *this) {}
LocalRewardedAd::LocalRewardedAd(std::shared_ptr<detail::MainAdsShared> shared, std::string unitId)
    : LocalFullScreenAd(std::move(shared), std::move(unitId), *this) {}

void LocalFullScreenAd::ShowNow(std::function<void(const Reward&)> earned) {
  std::weak_ptr<LocalBase> weak = weak_from_this();
  // Raised only while the app holds the ad and has not destroyed it.
  auto raise = [this, weak](std::function<void(IFullScreenAd&)> fn) {
    return [this, weak, fn = std::move(fn)] {
      if (auto alive = weak.lock())
        if (!destroyed_) fn(events_);
    };
  };
  auto fail = [&](std::string message) {
    AdError e = MakeError(1, std::move(message));
    Answer(0, shared_->thread(), {}, raise([e](IFullScreenAd& a) { a.OnAdFullScreenContentFailed.Invoke(e); }));
  };
  if (destroyed_) return fail("The ad was destroyed.");
  if (shown_) return fail("The ad has already been shown.");
  // Checked before shown_ is set, so an ad turned away because another is on screen can be tried
  // again later. One that fails with showError is used up.
  if (shared_->fullScreenShowing) return fail("Another full-screen ad is being shown.");
  shown_ = true;
  if (!shared_->s.showError.empty()) return fail(shared_->s.showError);

  showing_ = true;
  shared_->fullScreenShowing = true;
  log::Debug("Showing a local test ad for " + unit_);
  AdValue value{shared_->s.paidValueMicros, shared_->s.currencyCode, AdValue::Precision::Estimated};
  // The app sees opened, then the impression, then its payment.
  Answer(0, shared_->thread(), {}, raise([value](IFullScreenAd& a) {
    a.OnAdFullScreenContentOpened.Invoke();
    a.OnAdImpressionRecorded.Invoke();
    a.OnAdPaid.Invoke(value);
  }));
  Reward reward{shared_->s.rewardType, shared_->s.rewardAmount};
  auto sh = shared_;
  // The reward and the closed event both go through raise, so the app must hold the ad until it
  // closes. If it is dropped or destroyed earlier, neither arrives.
  auto close = [this, sh, weak, raise, reward, earned = std::move(earned)](double after) {
    // An expired ad has already released the flag in its destructor, and its members must not be
    // touched.
    if (weak.expired()) return;
    Answer(after, sh->thread(), [this, sh] {
      // Destroy() may have released the flag already, and by now it may belong to another ad.
      if (!showing_) return;
      showing_ = false;
      sh->fullScreenShowing = false;
    }, raise([reward, earned](IFullScreenAd& a) {
      // The reward comes before the closed event. An interstitial passes an empty function, hence
      // the check.
      if (earned) earned(reward);
      a.OnAdFullScreenContentClosed.Invoke();
    }));
  };
  // With overlays the ad stays open until its close callback runs; without them showSeconds stands
  // in for the user.
  if (OverlaysEnabled()) {
    ShowTestAd("Test ad", [close] { close(0); });
  } else {
    close(shared_->s.showSeconds);
  }
}

void LocalFullScreenAd::Click() {
  if (!showing_ || destroyed_) return;
  std::weak_ptr<LocalBase> weak = weak_from_this();
  // The ad can go away or be destroyed before delivery, so both are checked again there.
  Answer(0, shared_->thread(), {}, [weak, this] {
    if (auto p = weak.lock())
      if (!destroyed_) events_.OnAdClicked.Invoke();
  });
}

}  // namespace engine::sdk
