/*
 * Runs HTTP requests through libcurl on a background thread and hands the results back on the main
 * thread. Send copies a request's settings into a NetJob, NetSystem passes the job to NetThread,
 * and the finished job returns through a queue that NetSystem::Poll empties. Poll stores the
 * results in their requests first and runs the completion callbacks afterwards. A job belongs to
 * one side at a time, handed over under a mutex; `cancel` is the exception, set by the main thread
 * while the transfer may be running. Requests that fail before any transfer also complete through
 * Poll.
 */
#include "engine/net/web_request.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/runtime.h"

namespace engine {

std::string_view ToString(WebRequestResult r) {
  switch (r) {
    case WebRequestResult::InProgress: return "InProgress";
    case WebRequestResult::Success: return "Success";
    case WebRequestResult::ConnectionError: return "ConnectionError";
    case WebRequestResult::ProtocolError: return "ProtocolError";
    case WebRequestResult::DataProcessingError: return "DataProcessingError";
  }
  return "Unknown";
}

namespace detail {
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// One transfer. The inputs are fixed before the network thread sees it; the outputs are
// written by that thread before it hands the job back.
struct NetJob {
  // inputs
  std::string url;
  bool head = false;
  // The budget for the whole request: FollowRedirect gives each further hop only what is left of
  // it.
  long timeoutMs = 0;
  std::string path;  // download target as shown; empty = keep the body in memory
  std::string root, relative;  // when set, the target is opened beneath root (see files.h)
  // Limit on the decoded body of one reply; a body of exactly this size still passes.
  size_t maxBytes = 0;
  std::string userAgent;
  std::string noProxy;
  Clock::time_point start;
  // Atomic because the main thread sets it while the network thread reads it.
  std::atomic<bool> cancel{false};
  // outputs
  WebRequestResult result = WebRequestResult::InProgress;
  std::string error;
  long status = 0;
  double elapsed = 0;
  std::vector<uint8_t> body;
  // network-thread state
  CURL* easy = nullptr;
  // libcurl writes its messages here directly, so the job must outlive its easy handle.
  char errbuf[CURL_ERROR_SIZE] = {};
  std::string statusLine;
  std::unique_ptr<files::AtomicFile> file;
  size_t received = 0;  // decoded body bytes so far
  bool tooLarge = false;
  bool writeFailed = false;
  std::string writeError;
  std::string origin;  // scheme://host:port of the first address; redirects must keep it
  int redirects = 0;
};

namespace {
// The download file is opened when the reply arrives, not when the request was made: beneath
// its root, a folder swapped for a link in between is refused rather than followed.
bool OpenTarget(NetJob& job, files::AtomicFile& file) {
  return job.root.empty() ? file.Open(job.path) : file.OpenBeneath(job.root, job.relative);
}

std::string Lower(std::string s) {
  // The cast matters: std::tolower is undefined for negative char values.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// "scheme://host:port" of an address (the port filled in when implied), or empty.
std::string OriginOf(const std::string& url) {
  CURLU* u = curl_url();
  std::string out;
  // An https address without a port gets 443, so it compares equal to the same address with the
  // port written out. An address that can't be parsed gives an empty string, which FollowRedirect
  // refuses.
  if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    char *scheme = nullptr, *host = nullptr, *port = nullptr;
    if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK)
      out = Lower(scheme) + "://" + Lower(host) + ":" + port;
    curl_free(scheme);
    curl_free(host);
    curl_free(port);
  }
  curl_url_cleanup(u);
  return out;
}

// libcurl calls this for each header line, with data that is not null-terminated. Only the status
// line is kept, and a later one replaces an earlier one, so an interim reply doesn't hide the
// final status. Returning another count than was received would abort the transfer.
size_t OnHeader(char* data, size_t size, size_t n, void* user) {
  auto* job = static_cast<NetJob*>(user);
  std::string_view line(data, size * n);
  if (line.substr(0, 5) == "HTTP/") {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) line.remove_suffix(1);
    job->statusLine = std::string(line);
  }
  return size * n;
}

// Returning fewer bytes than were given makes libcurl end the transfer with CURLE_WRITE_ERROR. The
// flags set here tell Classify the actual cause.
size_t OnBody(char* data, size_t size, size_t n, void* user) {
  auto* job = static_cast<NetJob*>(user);
  size_t bytes = size * n;
  // Counted after decoding: a small compressed reply may expand a thousandfold.
  job->received += bytes;
  // With a limit of 100, chunks of 60 and 50 bring the count to 110: the second chunk is refused
  // whole.
  if (job->received > job->maxBytes) {
    job->tooLarge = true;
    return 0;
  }
  long status = 0;
  curl_easy_getinfo(job->easy, CURLINFO_RESPONSE_CODE, &status);
  // Error pages and the bodies of redirects never reach the download file.
  if (job->path.empty() || status >= 300) {
    // For a download this keeps the text of an error page readable through the request's body.
    job->body.insert(job->body.end(), data, data + bytes);
    return bytes;
  }
  // Opened with the first body bytes and reused for the following chunks.
  if (!job->file) {
    job->file = std::make_unique<files::AtomicFile>();
    if (!OpenTarget(*job, *job->file)) {
      job->writeFailed = true;
      job->writeError = job->file->error();
      return 0;
    }
  }
  if (!job->file->Write(data, bytes)) {
    job->writeFailed = true;
    job->writeError = job->file->error();
    return 0;
  }
  return bytes;
}

// Closes the download file; renames it into place when `keep`, else removes it.
bool FinishFile(NetJob& job, bool keep) {
  if (job.path.empty()) return true;
  // Moving the file out leaves job.file null, so a later call with `keep` false finds nothing more
  // to remove.
  auto file = std::move(job.file);  // a file not committed is removed with it
  if (!keep) return true;
  if (!file) {  // an empty body still makes a file
    file = std::make_unique<files::AtomicFile>();
    if (!OpenTarget(job, *file)) {
      job.writeError = file->error();
      return false;
    }
  }
  if (file->Commit()) return true;
  job.writeError = file->error();
  return false;
}

// Turns libcurl's code and the HTTP status into the request's result and settles the download
// file. It needs the easy handle, so it must run before Drop.
void Classify(NetJob& job, CURLcode rc) {
  curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &job.status);
  curl_off_t connectUs = 0;
  curl_easy_getinfo(job.easy, CURLINFO_CONNECT_TIME_T, &connectUs);
  // The buffer holds the more specific message; the general text for the code is used when libcurl
  // left it empty.
  std::string detail = job.errbuf[0] ? std::string(job.errbuf) : std::string(curl_easy_strerror(rc));
  if (rc == CURLE_OK) {
    // CURLE_OK only says that the exchange completed: a 404 arrives here as well, and its download
    // must not be put in place.
    if (job.status >= 400) {
      job.result = WebRequestResult::ProtocolError;
      job.error = job.statusLine.empty() ? "HTTP/1.1 " + std::to_string(job.status) : job.statusLine;
      FinishFile(job, false);
    } else if (!FinishFile(job, true)) {
      job.result = WebRequestResult::DataProcessingError;
      job.error = job.writeError;
    } else {
      job.result = WebRequestResult::Success;
    }
    return;
  }
  FinishFile(job, false);
  switch (rc) {
    case CURLE_WRITE_ERROR:
      job.result = WebRequestResult::DataProcessingError;
      // The part received before the limit was hit is discarded, so a caller can't mistake it for
      // a whole reply.
      if (job.tooLarge) {
        job.error = "The reply is larger than " + std::to_string(job.maxBytes) + " bytes";
        job.body.clear();
      } else {
        job.error = job.writeFailed ? job.writeError : detail;
      }
      break;
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_WEIRD_SERVER_REPLY:
      job.result = WebRequestResult::DataProcessingError;
      job.error = detail;
      break;
    case CURLE_UNSUPPORTED_PROTOCOL:  // after connecting: the reply was not HTTP
      job.result = connectUs > 0 ? WebRequestResult::DataProcessingError : WebRequestResult::ConnectionError;
      job.error = detail;
      break;
    case CURLE_OPERATION_TIMEDOUT:
      job.result = WebRequestResult::ConnectionError;
      job.error = "Request timeout";
      break;
    default:
      job.result = WebRequestResult::ConnectionError;
      job.error = detail;
      break;
  }
}

void GlobalInit() {
  // libcurl's global setup has to come before other use of the library and should happen once per
  // process, however many NetThreads are made.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
}  // namespace

// The network thread and its queues; owned by the Runtime's NetSystem.
class NetThread {
 public:
  NetThread() {
    GlobalInit();
    // Created before the thread starts, because Loop uses the handle at once.
    multi_ = curl_multi_init();
    thread_ = std::thread([this] { Loop(); });
  }
  ~NetThread() {
    // The order matters: the flag is set before the wake-up so that Loop sees it on its next
    // round, and the multi handle is freed only after the thread that uses it has been joined.
    stop_ = true;
    curl_multi_wakeup(multi_);
    thread_.join();
    curl_multi_cleanup(multi_);
  }
  void Submit(std::shared_ptr<NetJob> job) {
    {
      std::lock_guard l(mu_);
      pending_.push_back(std::move(job));
    }
    // Loop may be asleep in curl_multi_poll; without the wake-up a new job could wait up to a
    // second. libcurl allows this call from another thread.
    curl_multi_wakeup(multi_);
  }
  void Wake() { curl_multi_wakeup(multi_); }
  // Takes the whole queue in one step, so the lock is held briefly and each finished job is handed
  // out once.
  std::vector<std::shared_ptr<NetJob>> TakeDone() {
    std::lock_guard l(mu_);
    return std::exchange(done_, {});
  }

 private:
  // Runs on the network thread. libcurl copies the string options but keeps the raw pointers to
  // the job and its error buffer, so the entry in running_ must hold the job until Drop frees the
  // handle.
  void Start(const std::shared_ptr<NetJob>& job) {
    CURL* e = curl_easy_init();
    job->easy = e;
    curl_easy_setopt(e, CURLOPT_URL, job->url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Redirects are followed here, one at a time, only within the first address's origin: a
    // reply must not send the app to another host, or from https to http.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for timeouts, which is unsuitable in a program with several
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_USERAGENT, job->userAgent.c_str());
    curl_easy_setopt(e, CURLOPT_NOPROXY, job->noProxy.c_str());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, job->errbuf);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, job.get());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, job.get());
    curl_easy_setopt(e, CURLOPT_PRIVATE, job.get());
    if (job->head) curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    if (job->timeoutMs > 0) curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, job->timeoutMs);
    // Taken from the first address and left unchanged through later hops, so a chain of redirects
    // can't drift away step by step.
    job->origin = OriginOf(job->url);
    curl_multi_add_handle(multi_, e);
    running_.emplace(e, job);
  }

  // A finished transfer that redirects: true when it went on to the new address (same origin),
  // false when the job is finished (refused redirects are marked in it).
  bool FollowRedirect(NetJob& job, CURLcode rc) {
    if (rc != CURLE_OK) return false;
    long status = 0;
    curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &status);
    char* location = nullptr;
    // CURLINFO_REDIRECT_URL gives the address libcurl would have followed, already made absolute,
    // so a relative Location header works too. A 3xx reply without one is left for Classify.
    if (status < 300 || status >= 400 || curl_easy_getinfo(job.easy, CURLINFO_REDIRECT_URL, &location) != CURLE_OK ||
        !location || !*location)
      return false;
    std::string next = location;
    std::string origin = OriginOf(next);
    // Sets a final result itself; Loop calls Classify only while the result is still InProgress,
    // so this reason isn't overwritten.
    auto refuse = [&](std::string why) {
      job.result = WebRequestResult::DataProcessingError;
      job.error = std::move(why);
      job.status = status;
      job.body.clear();
      FinishFile(job, false);
      return false;
    };
    if (origin.empty() || origin != job.origin)
      return refuse("Refused a redirect from " + job.origin + " to another origin (" + (origin.empty() ? next : origin) + ")");
    // Counted before the comparison: ten redirects are followed and the eleventh is refused.
    if (++job.redirects > 10) return refuse("Refused more than 10 redirects");
    long leftMs = 0;
    if (job.timeoutMs > 0) {
      auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - job.start).count();
      // With a budget of 5000 ms and 1200 already spent, the next hop gets 3800. Reusing the full
      // timeout would let every hop start the clock again.
      leftMs = job.timeoutMs - static_cast<long>(spent);
      if (leftMs <= 0) {
        job.result = WebRequestResult::ConnectionError;
        job.error = "Request timeout";
        FinishFile(job, false);
        return false;
      }
    }
    // A finished handle has to be removed and added again to run once more. Its other options,
    // such as the header-only mode of a HEAD request, stay set.
    curl_multi_remove_handle(multi_, job.easy);
    FinishFile(job, false);
    // What the redirect reply left behind is cleared, so the size limit, the body and any error
    // text apply to the next reply alone.
    job.body.clear();
    job.statusLine.clear();
    job.received = 0;
    job.errbuf[0] = 0;
    curl_easy_setopt(job.easy, CURLOPT_URL, next.c_str());
    if (leftMs > 0) curl_easy_setopt(job.easy, CURLOPT_TIMEOUT_MS, leftMs);
    curl_multi_add_handle(multi_, job.easy);
    return true;
  }

  // The handle must leave the multi handle before it is freed. Erasing the entry may release the
  // last reference to the job, so a caller that still needs the job holds its own.
  void Drop(CURL* e) {
    curl_multi_remove_handle(multi_, e);
    curl_easy_cleanup(e);
    running_.erase(e);
  }

  // Each round takes in new jobs, drops cancelled ones, lets libcurl move data, hands over
  // finished jobs and then sleeps until there is activity.
  void Loop() {
    while (!stop_) {
      std::vector<std::shared_ptr<NetJob>> fresh;
      {
        std::lock_guard l(mu_);
        // Swapped out under the lock so that Submit isn't kept waiting while transfers are set up.
        fresh.swap(pending_);
      }
      for (auto& j : fresh)
        if (!j->cancel) Start(j);
      for (auto it = running_.begin(); it != running_.end();) {
        // The iterator moves on first, because Drop erases the current entry and would invalidate
        // it.
        auto cur = it++;
        if (cur->second->cancel) {
          FinishFile(*cur->second, false);
          Drop(cur->first);
        }
      }
      int still = 0;
      curl_multi_perform(multi_, &still);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* e = msg->easy_handle;
        auto it = running_.find(e);
        if (it == running_.end()) continue;
        // A copy of the shared pointer rather than a reference, since Drop erases the map entry
        // below.
        auto job = it->second;
        // Read now: the message is no longer valid once FollowRedirect or Drop removes the handle.
        CURLcode rc = msg->data.result;
        if (FollowRedirect(*job, rc)) continue;
        if (job->result == WebRequestResult::InProgress) Classify(*job, rc);
        job->elapsed = std::chrono::duration<double>(Clock::now() - job->start).count();
        Drop(e);
        job->easy = nullptr;
        // Pushing under the lock is the hand-over: the main thread then sees everything written to
        // the job, and this thread must not touch it again.
        std::lock_guard l(mu_);
        done_.push_back(std::move(job));
      }
      // Sleeps for at most a second, or less when a socket is ready, a libcurl timer is due or
      // another thread calls the wake-up.
      curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
    // Transfers still running at shutdown lose their unfinished files and are not put in done_.
    while (!running_.empty()) {
      FinishFile(*running_.begin()->second, false);
      Drop(running_.begin()->first);
    }
  }

  CURLM* multi_ = nullptr;
  std::atomic<bool> stop_{false};
  std::mutex mu_;
  std::vector<std::shared_ptr<NetJob>> pending_, done_;
  std::unordered_map<CURL*, std::shared_ptr<NetJob>> running_;  // network thread only
  std::thread thread_;
};

// Publishes finished transfers and aborts requests whose owner died, at frame step 2.
class NetSystem : public System {
 public:
  // Requests can outlive the system in their callers' hands, so each is marked as failed, with its
  // callback dropped first. The network thread ends afterwards, when the thread_ member is
  // destroyed.
  ~NetSystem() override {
    for (auto& r : active_) {
      r->onComplete_ = {};
      r->Finish(WebRequestResult::ConnectionError, "Request aborted", 0, 0, {});
    }
    active_.clear();
  }

  // active_ shares ownership, so a request that its caller doesn't keep still lives until it
  // finishes. Offline jobs wait for the next Poll, so the callback doesn't run inside Send.
  void Submit(const std::shared_ptr<WebRequest>& r, std::shared_ptr<NetJob> job, bool offline) {
    active_.push_back(r);
    if (offline) {
      instant_.push_back(std::move(job));
    } else {
      thread().Submit(std::move(job));
    }
  }

  void Abort(WebRequest* r) {
    for (size_t i = 0; i < active_.size(); ++i)
      if (active_[i].get() == r) {
        // Erasing the entry could release the last reference and destroy `r` while it is still
        // being used here.
        auto keep = active_[i];
        active_.erase(active_.begin() + static_cast<long>(i));
        // The network thread drops the transfer when it sees the flag. If the job finished just
        // before that, Poll finds no active request for it and ignores it.
        r->job_->cancel = true;
        r->onComplete_ = {};
        if (thread_) thread_->Wake();
        double elapsed = std::chrono::duration<double>(Clock::now() - r->job_->start).count();
        r->Finish(WebRequestResult::ConnectionError, "Request aborted", 0, elapsed, {});
        return;
      }
  }

  void Poll() override {
    for (size_t i = 0; i < active_.size();) {
      auto& r = active_[i];
      if (r->hasOwner_ && !r->owner_) {
        Abort(r.get());
        // Abort removed entry i, so the next request now sits at the same index and i must not
        // advance.
        continue;
      }
      ++i;
    }
    std::vector<std::shared_ptr<NetJob>> done = std::exchange(instant_, {});
    if (thread_)
      for (auto& j : thread_->TakeDone()) done.push_back(std::move(j));
    // Callbacks run from this separate list after all results are stored, because a callback may
    // send or abort requests and so change active_.
    std::vector<std::shared_ptr<WebRequest>> finished;
    for (auto& job : done) {
      for (size_t i = 0; i < active_.size(); ++i) {
        if (active_[i]->job_ != job) continue;
        auto r = active_[i];
        active_.erase(active_.begin() + static_cast<long>(i));
        r->Finish(job->result, std::move(job->error), job->status, job->elapsed, std::move(job->body));
        finished.push_back(std::move(r));
        break;
      }
    }
    for (auto& r : finished) {
      // Taking the callback out frees whatever it captured once it has run; a callback that holds
      // its own request would otherwise keep it alive.
      auto cb = std::exchange(r->onComplete_, {});
      // The owner is checked again, since an earlier callback in this same loop may have destroyed
      // it.
      if (!cb || (r->hasOwner_ && !r->owner_)) continue;
      Guard("WebRequest completion", r->owner_.get(), [&] { cb(*r); });
    }
  }

 private:
  NetThread& thread() {
    // The thread is started by the first request that needs the network, so offline requests alone
    // don't create it.
    if (!thread_) thread_ = std::make_unique<NetThread>();
    return *thread_;
  }
  std::vector<std::shared_ptr<WebRequest>> active_;  // main thread only
  std::vector<std::shared_ptr<NetJob>> instant_;  // failed without trying
  std::unique_ptr<NetThread> thread_;
};
}  // namespace detail

// --- WebRequest ------------------------------------------------------------------------------

namespace {
double g_defaultTimeout = WebRequest::kDefaultTimeoutSeconds;
}

void WebRequest::set_defaultTimeout(double seconds) {
  // Zero, negative, infinite and NaN values all bring back the built-in default; NaN fails the
  // first comparison.
  g_defaultTimeout = seconds > 0 && std::isfinite(seconds) ? seconds : kDefaultTimeoutSeconds;
}
double WebRequest::defaultTimeout() { return g_defaultTimeout; }

WebRequest::WebRequest(Method method, std::string url) : method_(method), url_(std::move(url)) {}
WebRequest::~WebRequest() = default;

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
  return std::make_shared<WebRequest>(Method::Get, std::move(url));
}

std::shared_ptr<WebRequest> WebRequest::Head(std::string url) {
  return std::make_shared<WebRequest>(Method::Head, std::move(url));
}

std::shared_ptr<WebRequest> WebRequest::Download(std::string url, std::string path, size_t maxBytes) {
  auto r = std::make_shared<WebRequest>(Method::Get, std::move(url));
  r->path_ = std::move(path);
  // An empty path is only noted here; Send then fails the request without contacting the server.
  r->refusedPath_ = r->path_.empty();
  r->maxBytes_ = maxBytes;
  return r;
}

std::shared_ptr<WebRequest> WebRequest::Download(std::string url, std::string_view root, std::string_view name,
                                                 size_t maxBytes) {
  // SafePath gives an empty string for a name it refuses, which the other overload marks as
  // refused. Root and name are also kept apart, because the file is opened beneath the root when
  // the reply arrives.
  auto r = Download(std::move(url), files::SafePath(root, name), maxBytes);
  if (!r->refusedPath_) {
    r->root_ = std::string(root);
    r->relative_ = std::string(name);
  }
  return r;
}

void WebRequest::set_owner(Ref<Object> owner) {
  // A null owner_ alone can't tell "no owner was set" from "the owner is gone"; this flag
  // separates the two.
  hasOwner_ = true;
  owner_ = std::move(owner);
}

std::shared_ptr<WebRequest> WebRequest::Send(std::function<void(WebRequest&)> onComplete) {
  // Requires that a shared_ptr already holds the request, as the factory functions ensure. A
  // request is sent once: another Send returns it unchanged and ignores the new callback.
  auto self = shared_from_this();
  if (sent_) return self;
  sent_ = true;
  onComplete_ = std::move(onComplete);
  auto job = std::make_shared<detail::NetJob>();
  job->url = url_;
  job->head = method_ == Method::Head;
  // 0 (or nonsense) is the default, never "wait for ever": a stalled server must not hold a
  // request, and its download file, open for the rest of the run.
  double seconds = timeout_ > 0 && std::isfinite(timeout_) ? std::min(timeout_, 24.0 * 3600) : defaultTimeout();
  // Rounds to milliseconds: 2.5 s gives 2500, while 0.0001 s would give 0, which Start treats as
  // no limit, so at least 1 is used. The cap of a day, 86400000 ms, keeps the conversion within
  // the range of long.
  job->timeoutMs = std::max(1L, static_cast<long>(seconds * 1000.0 + 0.5));
  job->path = path_;
  job->root = root_;
  job->relative = relative_;
  job->maxBytes = maxBytes_;
  job->userAgent = Application::productName() + "/" + Application::version();
  // Loopback addresses never go through a proxy; the user's own exceptions still count.
  job->noProxy = "localhost,127.0.0.1,::1";
  // Setting the option in Start overrides libcurl's own reading of these variables, so their value
  // is appended here. The first one that isn't empty is used, the lower-case name before the
  // upper-case one.
  for (const char* var : {"no_proxy", "NO_PROXY"})
    if (const char* v = std::getenv(var); v && *v) {
      job->noProxy += std::string(",") + v;
      break;
    }
  job->start = detail::Clock::now();
  job_ = job;
  bool offline = url_.empty() || refusedPath_;
  if (url_.empty()) {
    job->result = WebRequestResult::ConnectionError;
    job->error = "No address (offline)";
  } else if (refusedPath_) {
    job->result = WebRequestResult::DataProcessingError;
    job->error = "Refused download file name";
  }
  auto& sys = Runtime::Get().GetOrAddSystem<detail::NetSystem>(SystemOrder::Network);
  // The owner was already gone before sending: the request is finished on the spot, with no
  // transfer and no callback.
  if (hasOwner_ && !owner_) {
    result_ = WebRequestResult::ConnectionError;
    error_ = "Request aborted";
    onComplete_ = {};
    return self;
  }
  sys.Submit(self, job, offline);
  return self;
}

void WebRequest::Abort() {
  if (isDone()) return;
  if (!sent_) {
    // Marked as sent so that a later Send has no effect on an aborted request.
    sent_ = true;
    result_ = WebRequestResult::ConnectionError;
    error_ = "Request aborted";
    return;
  }
  if (Runtime* rt = Runtime::Current())
    if (auto* sys = rt->GetSystem<detail::NetSystem>()) sys->Abort(this);
}

void WebRequest::Finish(WebRequestResult r, std::string error, long status, double elapsed,
                        std::vector<uint8_t> body) {
  // The first result stands, so a request that has already finished can't be changed by a later
  // abort.
  if (isDone()) return;
  result_ = r;
  error_ = std::move(error);
  status_ = status;
  elapsed_ = elapsed;
  body_ = std::move(body);
}

std::string WebRequest::text() const {
  // Skips a leading UTF-8 byte order mark, so that a parser given the text starts at the first
  // real character. The body itself keeps it.
  size_t skip = body_.size() >= 3 && body_[0] == 0xEF && body_[1] == 0xBB && body_[2] == 0xBF ? 3 : 0;
  return std::string(body_.begin() + static_cast<long>(skip), body_.end());
}

}  // namespace engine
