// Remote configuration through engine::WebRequest against a loopback server, and offline.
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <thread>

#include "sdk_fixture.h"

using namespace engine;
using sdktest::SdkTest;

namespace {

// "/slow" holds its answer until the server is stopped.
class ConfigServer {
 public:
  // The handlers run on the server's threads while the test reads the results on its own, which is
  // why the counter is atomic. The constructor returns only once the server is running, so a test
  // can send a request straight away.
  ConfigServer() {
    svr_.Get("/config", [this](const httplib::Request&, httplib::Response& res) {
      ++hits;
      res.set_content(R"({"Country": "russia", "selection_screen_state": "old_selection_screen"})", "application/json");
    });
    svr_.Get("/500", [this](const httplib::Request&, httplib::Response& res) {
      ++hits;
      res.status = 500;
    });
    svr_.Get("/html", [this](const httplib::Request&, httplib::Response& res) {
      ++hits;
      res.set_content("<html>portal login</html>", "text/html");
    });
    svr_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      ++hits;
      std::unique_lock l(mu_);
      // Tests the flag as well as the signal, so a request that arrives after the release does not
      // wait at all.
      cv_.wait(l, [this] { return open_; });
      res.set_content("{}", "application/json");
    });
    // One request per connection: stopping never waits for an idle kept-alive one.
    svr_.set_keep_alive_max_count(1);
    // The system picks a free port, so test runs side by side do not collide. Binding happens
    // before the thread starts, which means the port is known and the socket is ready by then.
    port = svr_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { svr_.listen_after_bind(); });
    while (!svr_.is_running()) std::this_thread::yield();
  }
  // The order matters: a "/slow" handler still waiting has to be let go first, or stopping and
  // joining would wait for it without end.
  ~ConfigServer() {
    {
      // The flag is changed under the lock so that a handler between testing it and going to sleep
      // cannot miss the signal.
      std::lock_guard l(mu_);
      open_ = true;
    }
    cv_.notify_all();
    svr_.stop();
    // A std::thread destroyed while still joinable ends the program, and the members its handlers
    // use must outlive it.
    thread_.join();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

  int port = 0;
  std::atomic<int> hits{0};

 private:
  httplib::Server svr_;
  std::thread thread_;
  std::mutex mu_;
  std::condition_variable cv_;
  bool open_ = false;
};


class RemoteConfigHttpTest : public SdkTest {
 protected:
  // A new server for each test, so "hits" counts from zero.
  ConfigServer server;

  // Points the settings at the address, fetches with cache age 0 and waits for the outcome. The
  // result is empty if no answer came, which then fails the caller's comparison too. The default
  // for "Country" gives the tests a value to fall back on when the fetch brings none.
  std::optional<sdk::TaskStatus> FetchFrom(const std::string& url, double timeout = 10) {
    // The address goes into the JSON text unescaped, so it must not contain quotes or backslashes.
    // The timeout becomes a plain decimal: 0.3 is written as 0.300000.
    Settings(R"({"remoteConfig": {"url": ")" + url + R"(", "timeoutSeconds": )" + std::to_string(timeout) + "}}");
    std::optional<sdk::TaskStatus> status;
    sdk::RemoteConfig().SetDefaults({{"Country", "global"}}, {});
    sdk::RemoteConfig().Fetch(0, [&](sdk::TaskStatus s) { status = s; });
    // The reply comes over a real socket, so real time has to pass; advancing the harness clock
    // alone would not bring it.
    EXPECT_TRUE(h.StepUntilReal([&] { return status.has_value(); })) << url;
    return status;
  }
};

TEST_F(RemoteConfigHttpTest, FetchedValuesFromTheServerBecomeActive) {
  EXPECT_EQ(FetchFrom(server.Url("/config")), sdk::TaskStatus::Completed);
  // One fetch makes one request.
  EXPECT_EQ(server.hits, 1);
  std::optional<bool> activated;
  sdk::RemoteConfig().Activate([&](bool a) { activated = a; });
  h.Step(2);
  EXPECT_EQ(activated, true);
  EXPECT_EQ(sdk::RemoteConfig().GetValue("Country").StringValue(), "russia");
  EXPECT_EQ(sdk::RemoteConfig().GetValue("selection_screen_state").StringValue(), "old_selection_screen");
}

// "/missing" has no handler, so the server library answers 404 by itself. "/html" answers with
// success, and its body is what gets it refused. After each failure the value is still the
// default.
TEST_F(RemoteConfigHttpTest, ServerErrorsAndPagesThatAreNotConfigurationFail) {
  struct Case {
    const char* path;
    const char* why;
  } cases[] = {{"/500", "HTTP 500"}, {"/html", "not a JSON object"}, {"/missing", "HTTP 404"}};
  for (auto& c : cases) {
    EXPECT_EQ(FetchFrom(server.Url(c.path)), sdk::TaskStatus::Faulted) << c.path;
    auto info = sdk::RemoteConfig().Info();
    EXPECT_EQ(info.lastFetchStatus, sdk::LastFetchStatus::Failure) << c.path;
    EXPECT_THAT(info.lastFailureText, ::testing::HasSubstr(c.why)) << c.path;
    EXPECT_EQ(sdk::RemoteConfig().GetValue("Country").StringValue(), "global") << c.path;
  }
}

TEST_F(RemoteConfigHttpTest, NoServerOrNoAnswerInTimeIsAConnectionFailure) {
  // A port that was free a moment ago and has nobody listening on it.
  int closedPort = 0;
  {
    // The address is zero-filled, so its port is 0 and the system assigns a free one, which
    // getsockname then reads back. The socket never listens and is closed before the fetch, so the
    // connection is refused.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    closedPort = ntohs(addr.sin_port);
    ::close(fd);
  }
  EXPECT_EQ(FetchFrom("http://127.0.0.1:" + std::to_string(closedPort) + "/config"), sdk::TaskStatus::Faulted);
  EXPECT_THAT(sdk::RemoteConfig().Info().lastFailureText, ::testing::HasSubstr("connection failed"));

  // The handler holds its answer until the server is destroyed, so the 0.3 second limit always
  // ends this fetch first. It is reported in the same words as a refused connection.
  EXPECT_EQ(FetchFrom(server.Url("/slow"), 0.3), sdk::TaskStatus::Faulted);
  EXPECT_THAT(sdk::RemoteConfig().Info().lastFailureText, ::testing::HasSubstr("connection failed"));
}

TEST_F(RemoteConfigHttpTest, OfflineMeansNothingIsTried) {
  Settings(R"({"remoteConfig": {"url": ""}})");
  std::optional<sdk::TaskStatus> status;
  sdk::RemoteConfig().Fetch(0, [&](sdk::TaskStatus s) { status = s; });
  // Harness steps are enough here because no reply from outside is awaited.
  h.Step(2);
  EXPECT_EQ(status, sdk::TaskStatus::Faulted);
  EXPECT_EQ(server.hits, 0);
  EXPECT_THAT(sdk::RemoteConfig().Info().lastFailureText, ::testing::HasSubstr("offline"));
}

}  // namespace
