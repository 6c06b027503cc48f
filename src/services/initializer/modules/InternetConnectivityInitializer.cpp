#include "services/initializer/modules/InternetConnectivityInitializer.h"

#include "services/core/AppSettings.h"
#include "engine/net/web_request.h"

namespace game::ZizuVazUdivaz::Initializer::Modules {

namespace {
engine::Signal<> g_restored, g_lost;
const bool g_reset = engine::RegisterProgramLoad([] {
  InternetConnectivityInitializer::HasInternet = true;
  g_restored.Clear();
  g_lost.Clear();
});
}  // namespace

engine::Signal<>& InternetConnectivityInitializer::OnInternetRestored() { return g_restored; }
engine::Signal<>& InternetConnectivityInitializer::OnInternetLost() { return g_lost; }

void InternetConnectivityInitializer::Awake() {
  ModuleInitializerSingleton::Awake();
  (void)g_reset;
  if (WEB_REQUEST_TARGET.empty()) WEB_REQUEST_TARGET = AppSettings::Current().connectivityProbeUrl;
}

void InternetConnectivityInitializer::Initialize(ModuleCallback onSuccess, ModuleCallback onFailure) {
  set_TimeoutInSeconds(3);
  _startTime = static_cast<float>(engine::Time::time());
  // Every call starts a probe loop of its own.
  StartCoroutine(ProbeCycle());
  StartCoroutine(WaitForFirstProbe(std::move(onSuccess), std::move(onFailure)));
}

engine::Routine InternetConnectivityInitializer::WaitForFirstProbe(ModuleCallback onSuccess, ModuleCallback onFailure) {
  co_await engine::WaitUntil([this] {
    return IsInitialized() || engine::Time::time() - _startTime > TimeoutInSeconds();
  });
  if (IsInitialized())
    OnSuccess(onSuccess);
  else
    OnFailure("Timeout", onFailure);
}

engine::Routine InternetConnectivityInitializer::ProbeCycle() {
  // One cycle every 30 s for as long as the module lives.
  while (true) {
    double start = engine::Time::realtimeSinceStartup();
    auto request = engine::WebRequest::Head(WEB_REQUEST_TARGET);
    request->set_timeout(3);
    request->set_owner(this);
    co_await request->Send();
    // Only a failure to connect means offline; an HTTP error status is an answer.
    HasInternet = request->result() != engine::WebRequestResult::ConnectionError;
    set_IsInitialized(true);
    double elapsed = engine::Time::realtimeSinceStartup() - start;
    std::string outcome =
        elapsed >= request->timeout() ? std::string("Timeout") : std::string(engine::ToString(request->result()));
    engine::log::Info("Web request to " + WEB_REQUEST_TARGET + " resulted in " + outcome + ".");
    if (WEB_REQUEST_TARGET.empty()) {
      // No address is the offline setting: said once, and nothing is tried every 30 s after.
      engine::log::Info("No connectivity probe address: offline for this run");
      co_return;
    }
    co_await engine::WaitForSeconds(30);
  }
}

}  // namespace game::ZizuVazUdivaz::Initializer::Modules
