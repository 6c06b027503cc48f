#pragma once
// HTTP requests on libcurl. Transfers run on one network thread; the result is published and
// the completion callback runs on the main thread, at the network poll of a later frame
// (frame step 2). No call here ever waits for the network. Use from the main thread.
//
//   auto req = engine::WebRequest::Head(settings.probeUrl);
//   req->set_timeout(3);
//   req->set_owner(this);           // destroyed owner: transfer aborted, no callback
//   co_await req->Send();           // from a routine or task
//   if (req->result() != engine::WebRequestResult::ConnectionError) ...
//
// An empty URL means offline: the request fails as ConnectionError without trying.
// Result kinds:
//  - Success: a reply with a status below 400.
//  - ProtocolError: a reply with an HTTP error status (responseCode(), error() "HTTP/1.1 404 Not Found").
//  - ConnectionError: no reply (refused, unresolved, timed out, cut off, aborted, bad or empty URL).
//  - DataProcessingError: the server answered but the reply could not be used (not HTTP, a bad
//    content encoding, larger than maxBytes()) or a download could not be written (or its file
//    name was refused).
// Only http and https are used. Redirects are followed (up to 10) only within the first address's
// origin (scheme, host and port): one to another host, or from https to http, fails the request
// as DataProcessingError "Refused a redirect ...".
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

enum class WebRequestResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };
// "InProgress", "Success", "ConnectionError", "ProtocolError", "DataProcessingError".
std::string_view ToString(WebRequestResult r);

namespace detail {
struct NetJob;
class NetSystem;
}  // namespace detail

class WebRequest : public CustomWait, public std::enable_shared_from_this<WebRequest> {
 public:
  enum class Method { Get, Head };

  // What a reply in memory may hold unless set_maxBytes says otherwise.
  static constexpr size_t kDefaultMaxBytes = 1024 * 1024;

  // GET; the body is kept in memory (text(), data()).
  static std::shared_ptr<WebRequest> Get(std::string url);
  // HEAD: status only.
  static std::shared_ptr<WebRequest> Head(std::string url);
  // GET into `path`: written to a new temporary file beside it (never through a link), renamed
  // over `path` only on success (an old file stays as it was on failure); folders are created.
  // Error replies are kept in memory. A reply above `maxBytes` fails.
  static std::shared_ptr<WebRequest> Download(std::string url, std::string path, size_t maxBytes);
  // The same with a file name from outside data, checked with files::SafePath; a refused name
  // fails the request as DataProcessingError without trying. The file is opened when the reply
  // comes, beneath `root` (files::AtomicFile::OpenBeneath): a folder swapped for a link after the
  // check is refused, not followed.
  static std::shared_ptr<WebRequest> Download(std::string url, std::string_view root, std::string_view name,
                                              size_t maxBytes);

  explicit WebRequest(Method method, std::string url);
  ~WebRequest() override;
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // What a request waits in all unless set_timeout says otherwise (see set_defaultTimeout).
  static constexpr double kDefaultTimeoutSeconds = 30;
  // The time-out of requests that set none, for those sent from now on; 0 or less restores
  // kDefaultTimeoutSeconds. Main thread.
  static void set_defaultTimeout(double seconds);
  static double defaultTimeout();
  // Whole-request time-out in seconds; 0 (the default) or less means defaultTimeout(), never
  // "no time-out". Set before Send.
  void set_timeout(double seconds) { timeout_ = seconds; }
  double timeout() const { return timeout_; }
  // The most body bytes (after decoding a compressed reply) the request takes; past it, the
  // request fails as DataProcessingError "The reply is larger than N bytes". Set before Send.
  void set_maxBytes(size_t bytes) { maxBytes_ = bytes; }
  size_t maxBytes() const { return maxBytes_; }
  // Once the owner is destroyed the transfer is aborted and no callback runs.
  void set_owner(Ref<Object> owner);

  // Starts the request (once; later calls do nothing). `onComplete` runs on the main thread
  // through the callback boundary, unless the request was aborted. Returns the request, so
  // `co_await request->Send();` waits for it.
  std::shared_ptr<WebRequest> Send(std::function<void(WebRequest&)> onComplete = {});
  // Ends the request now as ConnectionError "Request aborted", without a callback.
  void Abort();

  const std::string& url() const { return url_; }
  Method method() const { return method_; }
  const std::string& downloadPath() const { return path_; }
  bool isSent() const { return sent_; }
  bool isDone() const { return result_ != WebRequestResult::InProgress; }
  bool keepWaiting() const override { return sent_ && !isDone(); }
  WebRequestResult result() const { return result_; }
  // Empty on success.
  const std::string& error() const { return error_; }
  // The HTTP status; 0 when there was no reply.
  long responseCode() const { return status_; }
  // Real time from Send to the end of the transfer.
  double elapsedSeconds() const { return elapsed_; }
  // The body (GET; the error page of a failed download), without a leading byte-order mark.
  std::string text() const;
  const std::vector<uint8_t>& data() const { return body_; }

 private:
  friend class detail::NetSystem;
  void Finish(WebRequestResult r, std::string error, long status, double elapsed, std::vector<uint8_t> body);

  Method method_;
  std::string url_;
  std::string path_;
  std::string root_, relative_;
  bool refusedPath_ = false;
  double timeout_ = 0;
  size_t maxBytes_ = kDefaultMaxBytes;
  bool hasOwner_ = false;
  Ref<Object> owner_;
  bool sent_ = false;
  std::function<void(WebRequest&)> onComplete_;
  std::shared_ptr<detail::NetJob> job_;
  WebRequestResult result_ = WebRequestResult::InProgress;
  std::string error_;
  long status_ = 0;
  double elapsed_ = 0;
  std::vector<uint8_t> body_;
};

static_assert(!std::is_aggregate_v<WebRequest>);

}  // namespace engine
