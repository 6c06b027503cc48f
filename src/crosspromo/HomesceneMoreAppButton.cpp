/*
 * Turns one remote configuration string into a home button with a downloaded icon. Start parses
 * the string and hides the button before the coroutine begins, and each early exit there leaves it
 * hidden. The icon comes from the data folder if a readable copy exists, otherwise from the
 * network. Both ways end in Apply, the one place that shows the button and connects its tap.
 */
#include "crosspromo/HomesceneMoreAppButton.h"

#include "crosspromo/RemoteCatalogueCache.h"
#include "engine/core/files.h"
#include "engine/net/web_request.h"
#include "engine/sdk/sdk.h"
#include "services/remote_config/RemoteConfigValues.h"

namespace game {

void HomesceneMoreAppButton::ReadRemoteValue() {
  if (_appButton) _appImage = _appButton->GetComponent<engine::Image>();
  _fetchedString = RemoteConfigValues::GetString(HOMESCENE_MORE_APP_KEY);
  if (_fetchedString == HOMESCENE_MORE_APP_DEFAULT_VALUE) return;
  // Splits at the first bar: "a.png|b" gives icon link "a.png" and app link "b". Without a bar the
  // whole string becomes the icon link and the app link stays empty, which StartRoutine rejects.
  size_t bar = _fetchedString.find('|');
  _appIconLink = _fetchedString.substr(0, bar);
  if (bar != std::string::npos) _appUrlLink = _fetchedString.substr(bar + 1);
}

void HomesceneMoreAppButton::Start() {
  ReadRemoteValue();
  if (_appButton) _appButton->gameObject()->SetActive(false);
  StartCoroutine(StartRoutine());
}

engine::Routine HomesceneMoreAppButton::StartRoutine() {
  if (_fetchedString == HOMESCENE_MORE_APP_DEFAULT_VALUE) co_return;
  if (_appIconLink.empty() || _appUrlLink.empty()) {
    engine::log::Info("Error FetchedString : " + _fetchedString + " IconLink : " + _appIconLink +
                      " , UrlLink : " + _appUrlLink);
    co_return;
  }
  const std::string name = CrossPromo::FileName(_appIconLink);
  const std::string data = engine::Application::persistentDataPath();
  // The name comes from a remote link and is joined to the data folder, so it is checked before
  // any read or write uses it.
  if (!CrossPromo::UsableFileName(name)) {
    engine::log::Warning("The promoted app's icon link names no file: " + _appIconLink);
    co_return;
  }
  _localImagePath = data + "/" + name;
  engine::log::Info(_localImagePath);
  auto tex = std::make_shared<engine::Texture2D>(1, 1);
  if (engine::files::KindBeneath(data, name) == engine::files::EntryKind::File) {
    auto bytes = engine::files::ReadBytesBeneath(data, name);
    if (bytes && tex->LoadImage(*bytes)) {
      Apply(tex);
      co_return;
    }
    engine::log::Warning("The promoted app's cached icon is no picture; fetching it again");
  }
  auto req = engine::WebRequest::Get(_appIconLink);
  req->set_timeout(timeoutSeconds);
  req->set_maxBytes(CrossPromo::RemoteCatalogue::kMaxIconBytes);
  req->set_owner(this);
  co_await req->Send();
  if (req->result() != engine::WebRequestResult::Success || !tex->LoadImage(req->data())) {
    engine::log::Error("Error downloading image: " +
                       (req->result() == engine::WebRequestResult::Success ? std::string("not a picture") : req->error()));
    co_return;
  }
  // The decoded picture is stored, not the received bytes, so the file holds PNG data whatever
  // extension its name has. A failed write is only logged: the icon still shows in this run.
  const auto png = tex->EncodeToPNG();
  std::string error;
  if (engine::files::WriteAtomicBeneath(data, name, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()),
                                        &error))
    engine::log::Info("Image saved to: " + _localImagePath);
  else
    engine::log::Error("Cannot keep the promoted app's icon: " + error);
  Apply(tex);
}

void HomesceneMoreAppButton::Apply(std::shared_ptr<engine::Texture2D> tex) {
  if (!_appImage || !_appButton) return;
  _appImage->sprite = engine::Sprite::Create(
      tex, engine::Rect(0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())), {0.5f, 0.5f});
  _appButton->gameObject()->SetActive(true);
  _appButton->onClick.AddListener(this, [this] { OpenApp(); });
}

void HomesceneMoreAppButton::OpenApp() {
  if (!_appUrlLink.empty()) engine::sdk::UrlOpener().OpenURL(_appUrlLink);
}

}  // namespace game
