/*
 * Checks WebRequest end to end over real loopback sockets: outcomes, callbacks, aborts, size caps,
 * redirects and downloads to files. An HTTP server with fixed routes gives the well-formed
 * replies, and a raw TCP listener gives the broken or missing ones. A test sends a request, steps
 * frames until isDone turns true and then reads the result, the error text and the files on disk.
 * Server threads and the test thread meet in two atomic counters and in the gate of "/slow", whose
 * reply stays back until Open is called.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <algorithm>
#include <filesystem>
#include <thread>

#include "engine/core/files.h"
#include "engine/net/web_request.h"
#include "engine/testing/harness.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// `text` gzip-compressed, as a server sends it with "Content-Encoding: gzip".
std::string Gzip(const std::string& text) {
  z_stream z{};
  // Window bits of 31 are 15, the largest window, plus 16, which makes zlib write a gzip wrapper
  // instead of its own.
  deflateInit2(&z, 9, Z_DEFLATED, 31, 9, Z_DEFAULT_STRATEGY);
  // deflateBound gives the largest size that one pass can produce, so a single deflate call with
  // Z_FINISH is enough and no loop is needed.
  std::string out(deflateBound(&z, text.size()) + 32, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  // The buffer was sized for the worst case, so it is cut down to the bytes written, while the
  // stream's counters are still there to be read.
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// A loopback HTTP server. "/slow" holds its reply until the test opens the gate.
class Server {
 public:
  Server() {
    svr_.Get("/text", [this](const httplib::Request&, httplib::Response& res) {
      ++hits;
      res.set_content("hello", "text/plain");
    });
    svr_.Get("/bom", [](const httplib::Request&, httplib::Response& res) {
      // The three bytes are the UTF-8 byte-order mark. The last hex escape ends before the "t",
      // which is not a hex digit.
      res.set_content("\xEF\xBB\xBFtext", "text/plain");
    });
    svr_.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
      // The length is given because the literal starts with a zero byte; without it the string
      // would come out empty.
      res.set_content(std::string("\x00\x01\xFF\x00", 4), "application/octet-stream");
    });
    svr_.Get("/empty", [](const httplib::Request&, httplib::Response& res) { res.set_content("", "text/plain"); });
    svr_.Get("/404", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("<html>missing</html>", "text/html");
    });
    svr_.Get("/500", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    svr_.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/text"); });
    // The query names the target, so a test decides where the redirect leads. The body "moved"
    // lets a test notice if the redirect's own content is taken for the reply.
    svr_.Get("/goto", [](const httplib::Request& req, httplib::Response& res) {
      res.set_redirect(req.get_param_value("u"));
      res.set_content("moved", "text/plain");
    });
    svr_.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    svr_.Get("/bad-encoding", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("Content-Encoding", "gzip");
      res.set_content("this is not gzip at all", "text/plain");
    });
    // 2 MB of zeros: 2 KB on the wire once compressed.
    svr_.Get("/bomb", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("Content-Encoding", "gzip");
      // Unpacked, this is twice the default cap of 1 << 20 bytes, while the compressed form is far
      // below it, so only a count of the unpacked bytes can stop it.
      res.set_content(Gzip(std::string(2 << 20, '\0')), "application/octet-stream");
    });
    svr_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      // One byte more than the default cap: 1048577 against 1048576.
      res.set_content(std::string((1 << 20) + 1, 'x'), "application/octet-stream");
    });
    svr_.Get("/big404", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content(std::string(3 << 20, 'x'), "text/html");
    });
    svr_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      // Counted before the wait, so a test can tell that its request has reached the server while
      // the reply is still held back.
      ++slowStarted;
      std::unique_lock l(mu_);
      // The flag is checked under the lock, so an Open that comes before the wait is not missed.
      // The gate never closes again, and later requests pass straight through.
      cv_.wait(l, [this] { return open_; });
      res.set_content("late", "text/plain");
    });
    port = svr_.bind_to_any_port("127.0.0.1");
    // Bound and listening already: early connections wait in the backlog. stop() only works
    // once the accept loop runs, so wait for it.
    thread_ = std::thread([this] { svr_.listen_after_bind(); });
    while (!svr_.is_running()) std::this_thread::yield();
  }
  // The gate is opened first because a handler may still be waiting behind it, and the server's
  // thread could not be joined while that handler hangs.
  ~Server() {
    Open();
    svr_.stop();
    thread_.join();
  }
  void Open() {
    {
      std::lock_guard l(mu_);
      open_ = true;
    }
    cv_.notify_all();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

  int port = 0;
  // The handlers raise these on the server's threads while the test reads them on its own, hence
  // the atomics.
  std::atomic<int> hits{0};
  std::atomic<int> slowStarted{0};

 private:
  httplib::Server svr_;
  std::thread thread_;
  std::mutex mu_;
  std::condition_variable cv_;
  bool open_ = false;
};

// A raw TCP listener on 127.0.0.1. With `reply` it answers every connection with those bytes
// and hangs up; without, it never accepts (connections wait in the backlog).
class RawServer {
 public:
  explicit RawServer(std::string reply, bool accept) : reply_(std::move(reply)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port is left at zero, so the system picks a free one at bind, and getsockname reads it
    // back below.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 8);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    if (accept)
      thread_ = std::thread([this] {
        // The loop has no exit flag. It ends when accept fails, which the destructor brings about
        // by shutting the listening socket down.
        while (true) {
          int c = ::accept(fd_, nullptr, nullptr);
          if (c < 0) return;
          // The request is read and thrown away, since the reply does not depend on it.
          // MSG_NOSIGNAL turns a write to a peer that has hung up into an error; otherwise SIGPIPE
          // would end the whole test process.
          char buf[1024];
          (void)::recv(c, buf, sizeof buf, 0);
          (void)::send(c, reply_.data(), reply_.size(), MSG_NOSIGNAL);
          ::close(c);
        }
      });
  }
  // On Linux the shutdown wakes a thread blocked in accept, which closing the descriptor alone
  // need not do. Without it the join could wait forever. A listener that never accepts has no
  // thread to join.
  ~RawServer() {
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    if (thread_.joinable()) thread_.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/x"; }
  int port = 0;

 private:
  int fd_ = -1;
  std::string reply_;
  std::thread thread_;
};

// A port nobody listens on.
int ClosedPort() {
  // The system hands out a free port, and the listener is destroyed on return, so a connection to
  // that port is refused.
  RawServer s("", false);
  return s.port;
}


// The cap for downloads that are not about size; it equals the default that in-memory replies get.
constexpr size_t kCap = 1 << 20;

// Directory iteration has no fixed order, so the names are sorted before they are compared. Tests
// compare the whole list, which also shows up a temporary file left behind.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> out;
  for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// An empty component that exists only to start a coroutine on.
struct Host : Behaviour {};

class WebRequests : public ::testing::Test {
 protected:
  Server server;  // outlives the engine, whose network thread may hold a connection open
  test::Harness h;
};
}  // namespace

// All cases are sent before the first is awaited, so they run side by side and the table takes
// about as long as its slowest entry.
TEST_F(WebRequests, EveryOutcomeTable) {
  RawServer garbage("NOT HTTP AT ALL\r\n\r\n", true);
  RawServer silent("", false);
  int closed = ClosedPort();
  struct Case {
    const char* name;
    std::string url;
    bool head;
    double timeout;
    WebRequestResult result;
    long status;
    // For a failing case an empty string asks only that there is some error text: find("") matches
    // any string, and a separate check demands that the error is not empty.
    std::string error;  // a part of the error text
    std::string body;
  };
  std::vector<Case> cases = {
      {"text", server.Url("/text"), false, 0, WebRequestResult::Success, 200, "", "hello"},
      {"head", server.Url("/text"), true, 3, WebRequestResult::Success, 200, "", ""},
      {"redirect followed", server.Url("/redirect"), false, 0, WebRequestResult::Success, 200, "", "hello"},
      {"byte-order mark dropped", server.Url("/bom"), false, 0, WebRequestResult::Success, 200, "", "text"},
      {"404", server.Url("/404"), false, 0, WebRequestResult::ProtocolError, 404, "HTTP/1.1 404 Not Found",
       "<html>missing</html>"},
      {"head 404", server.Url("/nothing-here"), true, 3, WebRequestResult::ProtocolError, 404, "404", ""},
      {"500", server.Url("/500"), false, 0, WebRequestResult::ProtocolError, 500, "500", ""},
      {"bad content encoding", server.Url("/bad-encoding"), false, 0, WebRequestResult::DataProcessingError, 200, "",
       ""},
      {"not HTTP", garbage.Url(), false, 3, WebRequestResult::DataProcessingError, 0, "", ""},
      {"never answers", silent.Url(), false, 0.3, WebRequestResult::ConnectionError, 0, "Request timeout", ""},
      {"slow past its time-out", server.Url("/slow"), false, 0.3, WebRequestResult::ConnectionError, 0,
       "Request timeout", ""},
      {"refused", "http://127.0.0.1:" + std::to_string(closed) + "/x", false, 3, WebRequestResult::ConnectionError, 0,
       "", ""},
      {"not http", "ftp://127.0.0.1:" + std::to_string(server.port) + "/x", false, 3,
       WebRequestResult::ConnectionError, 0, "", ""},
      {"offline (empty address)", "", false, 0, WebRequestResult::ConnectionError, 0, "offline", ""},
  };
  std::vector<std::shared_ptr<WebRequest>> reqs;
  for (auto& c : cases) {
    auto r = c.head ? WebRequest::Head(c.url) : WebRequest::Get(c.url);
    r->set_timeout(c.timeout);
    reqs.push_back(r->Send());
  }
  ASSERT_TRUE(h.StepUntilReal([&] {
    for (auto& r : reqs)
      if (!r->isDone()) return false;
    return true;
  }));
  for (size_t i = 0; i < cases.size(); ++i) {
    auto& c = cases[i];
    auto& r = *reqs[i];
    EXPECT_EQ(ToString(r.result()), ToString(c.result)) << c.name << ": " << r.error();
    EXPECT_EQ(r.responseCode(), c.status) << c.name;
    EXPECT_NE(r.error().find(c.error), std::string::npos) << c.name << ": " << r.error();
    if (c.result == WebRequestResult::Success) {
      EXPECT_EQ(r.error(), "") << c.name;
    } else {
      EXPECT_FALSE(r.error().empty()) << c.name;
    }
    // For a success an empty body is an expectation in itself, as for "head". For a failure it
    // means that the body is not compared.
    if (!c.body.empty() || c.result == WebRequestResult::Success) {
      EXPECT_EQ(r.text(), c.body) << c.name;
    }
    if (c.error == "Request timeout") {
      // Shows that the request waited for its limit and did not fail early: for 0.3 s at least
      // 0.285 s must have passed.
      EXPECT_GE(r.elapsedSeconds(), c.timeout * 0.95) << c.name;
    }
  }
}

TEST_F(WebRequests, BytesComeBackUnchanged) {
  auto r = WebRequest::Get(server.Url("/bytes"))->Send();
  ASSERT_TRUE(h.StepUntilReal([&] { return r->isDone(); }));
  EXPECT_EQ(r->data(), (std::vector<uint8_t>{0x00, 0x01, 0xFF, 0x00}));
}

TEST_F(WebRequests, ASlowReplyNeverHoldsUpFramesAndCompletesOnTheMainThreadOnce) {
  int calls = 0;
  bool onMain = false;
  auto r = WebRequest::Get(server.Url("/slow"));
  auto start = Time::frameCount();
  r->Send([&](WebRequest& w) {
    ++calls;
    onMain = MainThread::IsMainThread();
    // The callback gets the very object that the caller holds, not a copy.
    EXPECT_EQ(&w, r.get());
  });
  ASSERT_TRUE(h.StepUntilReal([&] { return server.slowStarted > 0; }));
  // The server is known to be holding the reply at this point, so these 30 frames pass while the
  // transfer is under way.
  h.Step(30);
  EXPECT_FALSE(r->isDone());
  EXPECT_TRUE(r->keepWaiting());
  EXPECT_GE(Time::frameCount() - start, 30);
  server.Open();
  ASSERT_TRUE(h.StepUntilReal([&] { return r->isDone(); }));
  EXPECT_EQ(r->result(), WebRequestResult::Success);
  EXPECT_EQ(r->text(), "late");
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(onMain);
  EXPECT_GT(r->elapsedSeconds(), 0.0);
  // A few more frames give a mistaken second callback the chance to show itself.
  h.Step(5);
  EXPECT_EQ(calls, 1);
}

TEST_F(WebRequests, AnEmptyAddressFailsWithoutTryingAndCallsBackOnALaterFrame) {
  int calls = 0;
  auto r = WebRequest::Head("");
  r->Send([&](WebRequest&) { ++calls; });
  // Even a request that fails at once does not call back from inside Send, so the caller can
  // finish its own setup first.
  EXPECT_EQ(calls, 0);
  h.Step();
  EXPECT_TRUE(r->isDone());
  EXPECT_EQ(r->result(), WebRequestResult::ConnectionError);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(r->elapsedSeconds(), 0.0);
}

TEST_F(WebRequests, ADestroyedOwnerAbortsTheTransferWithoutACallback) {
  GameObject* go = GameObject::Create("owner");
  int calls = 0;
  auto r = WebRequest::Get(server.Url("/slow"));
  r->set_owner(go);
  r->Send([&](WebRequest&) { ++calls; });
  // Waits until the server holds the request, so that the destruction hits a transfer in progress
  // and not one that has yet to start.
  ASSERT_TRUE(h.StepUntilReal([&] { return server.slowStarted > 0; }));
  Destroy(go);
  h.Step(2);
  EXPECT_TRUE(r->isDone());
  EXPECT_EQ(r->result(), WebRequestResult::ConnectionError);
  EXPECT_EQ(r->error(), "Request aborted");
  server.Open();
  // The gate is open now, so a reply that was still wanted would have 30 frames to arrive and run
  // the callback.
  h.Step(30);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(r->text(), "");

  // An owner that is already gone: nothing is tried.
  GameObject* gone = GameObject::Create("gone");
  // The reference is taken while the object lives and outlasts it. The request thus has an owner
  // that is gone, which is not the same as having no owner.
  Ref<Object> ref(gone);
  DestroyImmediate(gone);
  int before = server.hits;
  auto late = WebRequest::Get(server.Url("/text"));
  late->set_owner(ref);
  late->Send([&](WebRequest&) { ++calls; });
  h.Step(5);
  EXPECT_EQ(late->result(), WebRequestResult::ConnectionError);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(server.hits, before);
}

TEST_F(WebRequests, AbortEndsTheRequestAtOnceWithoutACallback) {
  int calls = 0;
  auto r = WebRequest::Get(server.Url("/slow"))->Send([&](WebRequest&) { ++calls; });
  h.Step();
  r->Abort();
  // No frame is stepped between Abort and this check: the request is done as soon as the call
  // returns.
  EXPECT_TRUE(r->isDone());
  EXPECT_EQ(r->error(), "Request aborted");
  server.Open();
  h.Step(20);
  EXPECT_EQ(calls, 0);
}

TEST_F(WebRequests, RoutinesAndTasksAwaitRequests) {
  auto* host = GameObject::Create("host")->AddComponent<Host>();
  std::string fromRoutine;
  // The lambda captures nothing and takes what it needs as parameters, because a coroutine's frame
  // copies its parameters but not the captures of the lambda. `out` is a reference, so the string
  // must outlive the routine; the test waits for it to be filled.
  auto routine = [](std::string url, std::string& out) -> Routine {
    auto r = WebRequest::Get(url);
    co_await r->Send();
    out = std::string(ToString(r->result())) + ":" + r->text();
  };
  host->StartCoroutine(routine(server.Url("/text"), fromRoutine));
  auto task = [](std::string url) -> Task<long> {
    auto r = WebRequest::Head(url);
    r->set_timeout(3);
    co_await r->Send();
    co_return r->responseCode();
  };
  Task<long> t = task(server.Url("/404"));
  // Both are driven by the same frames. The routine shows it is finished by filling its string,
  // the task by IsDone.
  ASSERT_TRUE(h.StepUntilReal([&] { return !fromRoutine.empty() && t.IsDone(); }));
  EXPECT_EQ(fromRoutine, "Success:hello");
  EXPECT_EQ(t.Result(), 404);
}

TEST_F(WebRequests, AThrowingCallbackIsLoggedAndOtherCallbacksStillRun) {
  bool second = false;
  // The callback that throws belongs to the request sent first; the second request must not suffer
  // from it.
  auto first = WebRequest::Get(server.Url("/text"))->Send([](WebRequest&) { throw std::runtime_error("callback broke"); });
  auto r = WebRequest::Get(server.Url("/text"))->Send([&](WebRequest&) { second = true; });
  ASSERT_TRUE(h.StepUntilReal([&] { return first->isDone() && r->isDone(); }));
  EXPECT_TRUE(second);
  EXPECT_TRUE(h.LogContains("callback broke"));
}

TEST_F(WebRequests, AFireAndForgetRequestStillCallsBack) {
  bool done = false;
  // The returned pointer is dropped at the end of this statement, so the engine itself has to keep
  // the request alive until its callback has run.
  WebRequest::Get(server.Url("/text"))->Send([&](WebRequest& r) { done = r.text() == "hello"; });
  ASSERT_TRUE(h.StepUntilReal([&] { return done; }));
}

TEST_F(WebRequests, DownloadsReplaceTheFileOnlyOnSuccess) {
  fs::path dir = h.dataDir() / "cache";
  // Neither "cache" nor "sub" exists yet; the download creates the folders on the way to its file.
  std::string file = (dir / "sub" / "a.txt").string();
  auto ok = WebRequest::Download(server.Url("/text"), file, kCap)->Send();
  auto empty = WebRequest::Download(server.Url("/empty"), (dir / "empty.txt").string(), kCap)->Send();
  ASSERT_TRUE(h.StepUntilReal([&] { return ok->isDone() && empty->isDone(); }));
  EXPECT_EQ(ok->result(), WebRequestResult::Success) << ok->error();
  EXPECT_EQ(files::ReadText(file).value_or(""), "hello");
  // An empty reply is still a success and leaves an empty file, not a missing one.
  EXPECT_TRUE(files::FileExists((dir / "empty.txt").string()));
  EXPECT_EQ(Names(dir / "sub"), std::vector<std::string>{"a.txt"});

  // Both failures aim at the file that was just written: one gets an error status, the other runs
  // out of time behind the closed gate. The old content must survive both.
  auto missing = WebRequest::Download(server.Url("/404"), file, kCap)->Send();
  auto cut = WebRequest::Download(server.Url("/slow"), file, kCap);
  cut->set_timeout(0.3);
  cut->Send();
  ASSERT_TRUE(h.StepUntilReal([&] { return missing->isDone() && cut->isDone(); }));
  EXPECT_EQ(missing->result(), WebRequestResult::ProtocolError);
  // The body of an error page can still be read from the request, though it is not written to the
  // file.
  EXPECT_EQ(missing->text(), "<html>missing</html>");
  EXPECT_EQ(cut->result(), WebRequestResult::ConnectionError);
  EXPECT_EQ(files::ReadText(file).value_or(""), "hello");
  EXPECT_EQ(Names(dir / "sub"), std::vector<std::string>{"a.txt"}) << "no temporary file is left";
}

TEST_F(WebRequests, DownloadNamesFromOutsideGoThroughSafePath) {
  std::string root = (h.dataDir() / "PombleStore").string();
  auto good = WebRequest::Download(server.Url("/text"), root, "3/icon.png", kCap)->Send();
  int before = server.hits;
  // The name climbs out of the root folder, so it is refused with a log line and the request ends
  // as a DataProcessingError.
  auto bad = WebRequest::Download(server.Url("/text"), root, "../../escape.png", kCap)->Send();
  ASSERT_TRUE(h.StepUntilReal([&] { return good->isDone() && bad->isDone(); }));
  EXPECT_EQ(good->result(), WebRequestResult::Success);
  EXPECT_EQ(files::ReadText(root + "/3/icon.png").value_or(""), "hello");
  EXPECT_EQ(bad->result(), WebRequestResult::DataProcessingError);
  EXPECT_EQ(server.hits, before + 1);  // only the good one reached the server
  EXPECT_FALSE(files::Exists((h.dataDir() / "escape.png").string()));
  EXPECT_TRUE(h.LogContains("Refusing the file name '../../escape.png'"));
}

TEST_F(WebRequests, AnUnwritableDownloadIsADataProcessingError) {
  // A plain file stands where the download needs a folder. The server answers normally, so the
  // failure comes from the writing side alone.
  files::WriteText((h.dataDir() / "plain").string(), "a file, not a folder");
  auto r = WebRequest::Download(server.Url("/text"), (h.dataDir() / "plain" / "x.txt").string(), kCap)->Send();
  ASSERT_TRUE(h.StepUntilReal([&] { return r->isDone(); }));
  EXPECT_EQ(r->result(), WebRequestResult::DataProcessingError);
  EXPECT_NE(r->error().find("Could not write"), std::string::npos) << r->error();
}

// Not built on the fixture, because the engine has to end in the middle of the test while the
// server and the request live on. The request is declared outside the inner block so that its
// final state can be read after the engine is gone.
TEST(WebRequestTeardown, AnEngineShutDownMidRequestAbortsIt) {
  Server server;
  std::shared_ptr<WebRequest> r;
  int calls = 0;
  {
    test::Harness h;
    r = WebRequest::Get(server.Url("/slow"))->Send([&](WebRequest&) { ++calls; });
    ASSERT_TRUE(h.StepUntilReal([&] { return server.slowStarted > 0; }));
  }
  EXPECT_TRUE(r->isDone());
  EXPECT_EQ(r->error(), "Request aborted");
  EXPECT_EQ(calls, 0);
}

// Replies in memory stop at the request's cap, counted after decompression; downloads at the
// caller's. Past it the request fails and nothing of the reply is kept.
TEST_F(WebRequests, RepliesAboveTheirCapFailAndKeepNothing) {
  struct Case {
    std::string path;
    size_t cap;  // 0: the default
    WebRequestResult result;
  };
  // The cap itself is still allowed: the 5 bytes of "hello" pass with a cap of 5 and fail with 4,
  // and "/big" passes once the cap is raised by one byte. "/big404" fails for its size before its
  // status counts, so it is no ProtocolError.
  const Case cases[] = {
      {"/text", 5, WebRequestResult::Success},
      {"/text", 4, WebRequestResult::DataProcessingError},
      {"/big", 0, WebRequestResult::DataProcessingError},
      {"/big", (1 << 20) + 1, WebRequestResult::Success},
      {"/bomb", 0, WebRequestResult::DataProcessingError},
      {"/big404", 0, WebRequestResult::DataProcessingError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " cap " + std::to_string(c.cap));
    auto r = WebRequest::Get(server.Url(c.path));
    EXPECT_EQ(r->maxBytes(), size_t(1) << 20);
    if (c.cap) r->set_maxBytes(c.cap);
    r->Send();
    ASSERT_TRUE(h.StepUntilReal([&] { return r->isDone(); }));
    EXPECT_EQ(r->result(), c.result) << r->error();
    if (c.result == WebRequestResult::DataProcessingError) {
      // The message names the cap in force, which for the cases with 0 is the default of 1048576.
      EXPECT_EQ(r->error(), "The reply is larger than " + std::to_string(r->maxBytes()) + " bytes");
      EXPECT_TRUE(r->data().empty());
    }
  }

  fs::path dir = h.dataDir() / "dl";
  std::string file = (dir / "big.bin").string();
  // The old file must still be there after the download that was meant to replace it goes over its
  // cap.
  ASSERT_TRUE(files::WriteText(file, "old"));
  auto small = WebRequest::Download(server.Url("/big"), file, 1000)->Send();
  auto bomb = WebRequest::Download(server.Url("/bomb"), (dir / "bomb.bin").string(), 1 << 20)->Send();
  ASSERT_TRUE(h.StepUntilReal([&] { return small->isDone() && bomb->isDone(); }));
  EXPECT_EQ(small->result(), WebRequestResult::DataProcessingError);
  EXPECT_EQ(small->error(), "The reply is larger than 1000 bytes");
  EXPECT_EQ(bomb->result(), WebRequestResult::DataProcessingError);
  EXPECT_EQ(files::ReadText(file).value_or(""), "old");
  // The folder holds just the old file: the second download has left neither bomb.bin nor a
  // temporary file.
  EXPECT_EQ(Names(dir), std::vector<std::string>{"big.bin"}) << "no partial file is left";
}

TEST_F(WebRequests, ADownloadNeverWritesThroughALinkPlantedAtItsTemporaryName) {
  fs::path dir = h.dataDir() / "dl";
  fs::path outside = h.dataDir() / "outside.txt";
  ASSERT_TRUE(files::WriteText(outside.string(), "theirs"));
  fs::create_directories(dir);
  // Opening this name for writing in the ordinary way would follow the link and put "hello" into
  // outside.txt. The download has to succeed all the same and leave the link's target as it was.
  fs::create_symlink(outside, dir / "a.txt.tmp");
  auto r = WebRequest::Download(server.Url("/text"), (dir / "a.txt").string(), kCap)->Send();
  ASSERT_TRUE(h.StepUntilReal([&] { return r->isDone(); }));
  EXPECT_EQ(r->result(), WebRequestResult::Success) << r->error();
  EXPECT_EQ(files::ReadText((dir / "a.txt").string()).value_or(""), "hello");
  EXPECT_EQ(files::ReadText(outside.string()).value_or(""), "theirs");
}

// A reply may move a request within its origin only: to another host or port, or from http to
// https and back, whoever answers could send the app, and a download, anywhere.
TEST_F(WebRequests, RedirectsStayWithinTheFirstOrigin) {
  // A second server on its own port differs from the first in origin by the port alone. Its
  // "/text" route counts hits, so a redirect that was followed there would show.
  Server other;
  const std::string port = std::to_string(server.port);
  struct Case {
    const char* name;
    std::string url;
    WebRequestResult result;
    std::string body, error;
  };
  const Case cases[] = {
      {"same origin", server.Url("/goto?u=/text"), WebRequestResult::Success, "hello", ""},
      {"same origin, whole address", server.Url("/goto?u=" + server.Url("/text")), WebRequestResult::Success, "hello", ""},
      {"another port", server.Url("/goto?u=" + other.Url("/text")), WebRequestResult::DataProcessingError, "",
       "to another origin (http://127.0.0.1:" + std::to_string(other.port) + ")"},
      {"another host name", server.Url("/goto?u=http://localhost:" + port + "/text"),
       WebRequestResult::DataProcessingError, "", "another origin"},
      {"another scheme", server.Url("/goto?u=https://127.0.0.1:" + port + "/text"),
       WebRequestResult::DataProcessingError, "", "another origin"},
      {"a loop", server.Url("/loop"), WebRequestResult::DataProcessingError, "", "more than 10 redirects"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = WebRequest::Get(c.url)->Send();
    ASSERT_TRUE(h.StepUntilReal([&] { return r->isDone(); }));
    EXPECT_EQ(ToString(r->result()), ToString(c.result)) << r->error();
    // For a success the expected text is empty, which find matches in any string.
    EXPECT_NE(r->error().find(c.error), std::string::npos) << r->error();
    if (c.result == WebRequestResult::Success) EXPECT_EQ(r->text(), c.body);
    else EXPECT_TRUE(r->data().empty()) << "the redirect's own body is not the reply";
  }
  EXPECT_EQ(other.hits, 0);

  // A download sent elsewhere writes nothing, and neither does the redirect's body.
  const std::string file = (h.dataDir() / "dl" / "a.txt").string();
  auto away = WebRequest::Download(server.Url("/goto?u=" + other.Url("/text")), file, kCap)->Send();
  auto near = WebRequest::Download(server.Url("/goto?u=/text"), (h.dataDir() / "dl" / "b.txt").string(), kCap)->Send();
  ASSERT_TRUE(h.StepUntilReal([&] { return away->isDone() && near->isDone(); }));
  EXPECT_EQ(away->result(), WebRequestResult::DataProcessingError);
  EXPECT_EQ(files::ReadText((h.dataDir() / "dl" / "b.txt").string()).value_or(""), "hello");
  // Only the redirect within the origin has produced a file; the refused one has left neither
  // a.txt nor a temporary file.
  EXPECT_EQ(Names(h.dataDir() / "dl"), std::vector<std::string>{"b.txt"});
  EXPECT_EQ(other.hits, 0);
}

TEST_F(WebRequests, ATimeOutOfZeroMeansTheDefaultNotNone) {
  RawServer silent("", false);
  // The default is lowered so that the test can see it take effect within a moment.
  WebRequest::set_defaultTimeout(0.3);
  auto r = WebRequest::Get(silent.Url());
  r->set_timeout(0);
  r->Send();
  auto negative = WebRequest::Get(silent.Url());
  // A negative limit is treated like zero and falls back to the default as well.
  negative->set_timeout(-1);
  negative->Send();
  // The default is static and would carry over into later tests. Setting zero brings
  // kDefaultTimeoutSeconds back.
  WebRequest::set_defaultTimeout(0);
  EXPECT_EQ(WebRequest::defaultTimeout(), WebRequest::kDefaultTimeoutSeconds);
  ASSERT_TRUE(h.StepUntilReal([&] { return r->isDone() && negative->isDone(); }, 20));
  for (auto* req : {r.get(), negative.get()}) {
    EXPECT_EQ(req->result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(req->error(), "Request timeout");
    // Slightly under the 0.3 s default, to leave room for timer rounding.
    EXPECT_GE(req->elapsedSeconds(), 0.28);
  }
}

// The download's folder is checked when the request is made; swapped for a link before the
// reply lands, it is refused when the file is opened, and nothing goes outside.
TEST_F(WebRequests, AFolderSwappedForALinkBeforeTheReplyLandsSendsNothingOutside) {
  const fs::path root = h.dataDir() / "data", outside = h.dataDir() / "outside";
  fs::create_directories(root / "PombleStore" / "3");
  // The outside folder has a "3" of its own, so the whole path would exist through the link, and a
  // missing folder cannot be what stops the write.
  fs::create_directories(outside / "3");
  auto r = WebRequest::Download(server.Url("/slow"), root.string(), "PombleStore/3/icon.png", kCap)->Send();
  // Once the server holds the request, the check made at its creation is over and the reply has
  // not landed, which is the gap the swap has to fall into.
  ASSERT_TRUE(h.StepUntilReal([&] { return server.slowStarted > 0; }));
  fs::rename(root / "PombleStore", root / "aside");
  fs::create_directory_symlink(outside, root / "PombleStore");
  server.Open();
  ASSERT_TRUE(h.StepUntilReal([&] { return r->isDone(); }));
  EXPECT_EQ(r->result(), WebRequestResult::DataProcessingError);
  EXPECT_NE(r->error().find("PombleStore is not a folder"), std::string::npos) << r->error();
  EXPECT_TRUE(fs::is_empty(outside / "3"));
  // The real folder, now called "aside", stays empty too: the refused download writes to neither
  // place.
  EXPECT_TRUE(fs::is_empty(root / "aside" / "3"));
}
