/*
 * Supplies the transport for remote configuration: a function that sends one GET and translates
 * the web request's result into a FetchReply. A build without the net module gets a function that
 * reports failure at once.
 */
#include "engine/sdk/remote_config.h"

#ifdef COOKING_SDK_HAS_NET
#include "engine/net/web_request.h"
#endif

namespace engine::sdk {

#ifdef COOKING_SDK_HAS_NET
RemoteFetcher WebRequestFetcher() {
  return [](const std::string& url, double timeoutSeconds, std::function<void(const FetchReply&)> done) {
    auto req = WebRequest::Get(url);
    req->set_timeout(timeoutSeconds);
    req->Send([done = std::move(done)](WebRequest& r) {
      FetchReply reply;
      // Copied before the outcome is examined, so an HTTP error keeps its code; LocalRemoteConfig
      // needs it to tell a 429 from other failures.
      reply.status = r.responseCode();
      reply.error = r.error();
      switch (r.result()) {
        case WebRequestResult::Success:
          reply.kind = FetchReply::Kind::Ok;
          reply.body = r.text();
          break;
        case WebRequestResult::ProtocolError: reply.kind = FetchReply::Kind::HttpError; break;
        case WebRequestResult::DataProcessingError: reply.kind = FetchReply::Kind::Refused; break;
        default: reply.kind = FetchReply::Kind::ConnectionError; break;
      }
      if (done) done(reply);
    });
  };
}
#else
// Built without engine/net: every fetch fails as a connection error.
RemoteFetcher WebRequestFetcher() {
  return [](const std::string&, double, std::function<void(const FetchReply&)> done) {
    // The kind is left at its initial ConnectionError. The callback runs before this call returns.
    FetchReply reply;
    reply.error = "this build has no network module";
    if (done) done(reply);
  };
}
#endif

}  // namespace engine::sdk
