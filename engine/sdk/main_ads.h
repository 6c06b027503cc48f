#pragma once
// The main ad network: initialisation, request configuration, banner views, interstitial and
// rewarded ads. The local stand-in serves test ads: a load answers after a configurable delay
// and fills at a configurable rate (deterministic from its seed); a shown full-screen ad
// closes itself after a configurable time (an in-app overlay with a close button once the UI
// module exists). Unit ids come from the settings; the stand-in only refuses empty ones.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/gameobject.h"
#include "engine/sdk/common.h"

namespace engine::sdk {

// Why an ad step failed.
struct AdError {
  int code = 0;
  std::string domain;
  std::string message;
  std::string ToString() const;  // "Code: 3, Domain: ..., Message: No fill."
};
// Which response and adapter served an ad.
struct ResponseInfo {
  std::string responseId;
  std::string adapter;
  std::string ToString() const;
};
// Why an ad did not load, with the response.
struct LoadAdError : AdError {
  ResponseInfo response;
};
// What an ad impression was paid.
struct AdValue {
  enum class Precision { Unknown, Estimated, PublisherProvided, Precise };
  int64_t valueMicros = 0;
  std::string currencyCode;
  Precision precision = Precision::Unknown;
};
// What a watched rewarded ad gives.
struct Reward {
  std::string type;
  double amount = 0;
};

enum class AdapterState { NotReady, Ready };
// The state of one ad adapter after initialisation.
struct AdapterStatus {
  AdapterState state = AdapterState::NotReady;
  std::string description;
  int latencyMillis = 0;
};
// Every adapter's state after initialisation.
struct InitializationStatus {
  std::map<std::string, AdapterStatus> adapterStatusMap;
};

// Named without True/False (X11 macros).
enum class TagForChildDirectedTreatment { Unspecified, ChildDirected, NotChildDirected };
// Settings applied to every ad request (child-directed treatment).
struct RequestConfiguration {
  TagForChildDirectedTreatment tagForChildDirectedTreatment = TagForChildDirectedTreatment::Unspecified;
  std::vector<std::string> testDeviceIds;
};
// One ad request.
struct AdRequest {
  std::vector<std::string> keywords;
};

// A banner's size.
struct AdSize {
  enum class Type { Standard, AnchoredAdaptive };
  static constexpr int FullWidth = -1;
  int width = 320;   // density-independent pixels
  int height = 50;
  Type type = Type::Standard;
  static AdSize Banner() { return {320, 50, Type::Standard}; }
  static AdSize MediumRectangle() { return {300, 250, Type::Standard}; }
  static AdSize Leaderboard() { return {728, 90, Type::Standard}; }
  // Height chosen by the network for the width (FullWidth: the screen's width).
  static AdSize AnchoredAdaptive(int width) { return {width, 0, Type::AnchoredAdaptive}; }
};
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// A banner: load, show, hide, destroy, with its events.
class IBannerView {
 public:
  virtual ~IBannerView() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // No event is raised for this view afterwards.
  virtual void Destroy() = 0;
  virtual float GetWidthInPixels() const = 0;
  virtual float GetHeightInPixels() const = 0;
  virtual ResponseInfo GetResponseInfo() const = 0;

  Signal<> OnBannerAdLoaded;
  Signal<const LoadAdError&> OnBannerAdLoadFailed;
  Signal<const AdValue&> OnAdPaid;
  Signal<> OnAdImpressionRecorded;
  Signal<> OnAdClicked;
  Signal<> OnAdFullScreenContentOpened;
  Signal<> OnAdFullScreenContentClosed;
};

// What interstitial and rewarded ads share: readiness and events.
class IFullScreenAd {
 public:
  virtual ~IFullScreenAd() = default;
  virtual bool CanShowAd() const = 0;
  virtual void Destroy() = 0;
  virtual ResponseInfo GetResponseInfo() const = 0;

  Signal<const AdValue&> OnAdPaid;
  Signal<> OnAdImpressionRecorded;
  Signal<> OnAdClicked;
  Signal<> OnAdFullScreenContentOpened;
  Signal<> OnAdFullScreenContentClosed;
  Signal<const AdError&> OnAdFullScreenContentFailed;
};
// A full-screen ad between scenes.
class IInterstitialAd : public IFullScreenAd {
 public:
  virtual void Show() = 0;
};
// A full-screen ad that gives a reward once watched.
class IRewardedAd : public IFullScreenAd {
 public:
  // `earned` runs when the user has watched the ad to its end, before it closes.
  virtual void Show(std::function<void(const Reward&)> earned) = 0;
};

template <class Ad>
using AdLoadCallback = std::function<void(std::shared_ptr<Ad> ad, const std::optional<LoadAdError>& error)>;

// The main ad network: initialisation, configuration, banners and full-screen ads.
class IMainAds {
 public:
  virtual ~IMainAds() = default;
  virtual void Initialize(std::function<void(const InitializationStatus&)> done) = 0;
  virtual void SetRequestConfiguration(const RequestConfiguration& config) = 0;
  virtual RequestConfiguration GetRequestConfiguration() const = 0;
  // Ad events and load callbacks arrive through the main-thread queue once this is set.
  virtual void SetRaiseAdEventsOnMainThread(bool onMain) = 0;
  virtual void OpenAdInspector(std::function<void(const std::optional<AdError>&)> closed) = 0;
  virtual AdSize AnchoredAdaptiveBannerSize(int width) const = 0;
  virtual std::shared_ptr<IBannerView> CreateBannerView(std::string unitId, AdSize size, AdPosition position) = 0;
  virtual void LoadInterstitialAd(std::string unitId, const AdRequest& request,
                                  AdLoadCallback<IInterstitialAd> done) = 0;
  virtual void LoadRewardedAd(std::string unitId, const AdRequest& request, AdLoadCallback<IRewardedAd> done) = 0;
};

// Unit ids, adapters, delays, fill rate and rewards of the local test ads.
struct MainAdsSettings {
  // The app's unit ids (production and the network's test units). The stand-in serves any
  // non-empty id.
  std::string bannerUnitId, interstitialUnitId, rewardedUnitId;
  // The local test units, served as the network serves its published test units.
  std::string testBannerUnitId = "local-test-banner";
  std::string testInterstitialUnitId = "local-test-interstitial";
  std::string testRewardedUnitId = "local-test-rewarded";
  std::vector<std::string> adapters{"LocalTestAds"};
  bool adaptersReady = true;
  double initLatency = 0.5;
  double loadLatency = 1.0;
  double fillRate = 1.0;  // share of loads that fill, 0..1
  uint32_t seed = 1;
  double showSeconds = 5.0;  // a shown full-screen ad closes itself after this long
  std::string showError;     // non-empty: full-screen ads fail to open with it
  std::string rewardType = "reward";
  double rewardAmount = 1;
  int64_t paidValueMicros = 0;
  std::string currencyCode = "USD";
  float density = 1.0f;      // pixels per density-independent pixel
  int screenWidth = 400;     // density-independent pixels, for full-width adaptive banners
  CallbackThread thread = CallbackThread::Main;  // before SetRaiseAdEventsOnMainThread(true)
};

namespace detail {
struct MainAdsShared;
}

// Serves local test ads.
class LocalMainAds : public IMainAds, public LocalBase {
 public:
  using Interface = IMainAds;
  using Settings = MainAdsSettings;
  explicit LocalMainAds(MainAdsSettings s = {});
  ~LocalMainAds() override;

  void Initialize(std::function<void(const InitializationStatus&)> done) override;
  void SetRequestConfiguration(const RequestConfiguration& config) override;
  RequestConfiguration GetRequestConfiguration() const override;
  void SetRaiseAdEventsOnMainThread(bool onMain) override;
  void OpenAdInspector(std::function<void(const std::optional<AdError>&)> closed) override;
  AdSize AnchoredAdaptiveBannerSize(int width) const override;
  std::shared_ptr<IBannerView> CreateBannerView(std::string unitId, AdSize size, AdPosition position) override;
  void LoadInterstitialAd(std::string unitId, const AdRequest& request, AdLoadCallback<IInterstitialAd> done) override;
  void LoadRewardedAd(std::string unitId, const AdRequest& request, AdLoadCallback<IRewardedAd> done) override;

  MainAdsSettings& config();
  bool initialized() const;
  // True while a full-screen ad of this network is on screen.
  bool fullScreenAdShowing() const;
  int loadsRequested() const;

 private:
  // Interstitials and rewarded ads load the same way.
  template <class Ad, class I>
  void LoadFullScreenAd(std::string unitId, AdLoadCallback<I> done);
  std::shared_ptr<detail::MainAdsShared> shared_;
};

// The local ad objects, for tests that look at them or act as the user.
class LocalBannerView : public IBannerView, public LocalBase {
 public:
  LocalBannerView(std::shared_ptr<detail::MainAdsShared> shared, std::string unitId, AdSize size, AdPosition position);
  ~LocalBannerView() override;
  void LoadAd(const AdRequest& request) override;
  void Show() override;
  void Hide() override;
  void Destroy() override;
  float GetWidthInPixels() const override;
  float GetHeightInPixels() const override;
  ResponseInfo GetResponseInfo() const override { return response_; }

  bool loaded() const { return loaded_; }
  bool visible() const { return visible_; }
  bool destroyed() const { return destroyed_; }
  AdPosition position() const { return position_; }
  const std::string& unitId() const { return unit_; }
  // The user taps the banner: clicked, then the landing page opens and closes again.
  void Click();

 private:
  void Impression(double latency);
  // The strip on screen while loaded and visible, where a person can see it.
  void UpdateOnScreen();
  std::shared_ptr<detail::MainAdsShared> shared_;
  Ref<GameObject> onScreen_;
  std::string unit_;
  AdSize size_;
  AdPosition position_;
  ResponseInfo response_;
  bool loaded_ = false, visible_ = true, destroyed_ = false, impressionDue_ = false;
};

// The load and show cycle of a local full-screen test ad.
class LocalFullScreenAd : public LocalBase {
 public:
  LocalFullScreenAd(std::shared_ptr<detail::MainAdsShared> shared, std::string unitId, IFullScreenAd& events);
  ~LocalFullScreenAd() override;
  bool showing() const { return showing_; }
  bool shown() const { return shown_; }

 protected:
  bool CanShow() const { return !shown_ && !destroyed_; }
  void ShowNow(std::function<void(const Reward&)> earned);
  void Click();
  void Drop();
  ResponseInfo response_;
  std::shared_ptr<detail::MainAdsShared> shared_;
  bool destroyed_ = false;

 private:
  IFullScreenAd& events_;
  std::string unit_;
  bool showing_ = false, shown_ = false;
};

// A local test interstitial.
class LocalInterstitialAd : public IInterstitialAd, public LocalFullScreenAd {
 public:
  LocalInterstitialAd(std::shared_ptr<detail::MainAdsShared> shared, std::string unitId);
  bool CanShowAd() const override { return CanShow(); }
  void Destroy() override { Drop(); }
  ResponseInfo GetResponseInfo() const override { return response_; }
  void Show() override { ShowNow({}); }
  using LocalFullScreenAd::Click;
};

// A local test rewarded ad.
class LocalRewardedAd : public IRewardedAd, public LocalFullScreenAd {
 public:
  LocalRewardedAd(std::shared_ptr<detail::MainAdsShared> shared, std::string unitId);
  bool CanShowAd() const override { return CanShow(); }
  void Destroy() override { Drop(); }
  ResponseInfo GetResponseInfo() const override { return response_; }
  void Show(std::function<void(const Reward&)> earned) override { ShowNow(std::move(earned)); }
  using LocalFullScreenAd::Click;
};

}  // namespace engine::sdk
