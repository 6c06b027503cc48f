/*
 * Tests how the connectivity probe turns the outcome of a web request into the shared HasInternet
 * flag, and where its address comes from. A small server on a background thread supplies real
 * answers, so the wait for a result runs in real time and not on the simulated clock. The flag is
 * static, and each harness starts with it set to online.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include <thread>

#include "services/initializer/modules/InternetConnectivityInitializer.h"
#include "engine/testing/harness.h"

using namespace engine;
using game::ZizuVazUdivaz::Initializer::Modules::InternetConnectivityInitializer;

namespace {
// A loopback server that answers HEAD / with the given status.
class Server {
 public:
  explicit Server(int status) {
    // The library also routes HEAD requests to handlers registered with Get, so this one handler
    // is enough for the probe.
    server_.Get("/", [status](const httplib::Request&, httplib::Response& res) { res.status = status; });
    // Binding before the thread starts lets the system pick a free port and makes it known to
    // url() at once.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~Server() {
    // Stopping makes the listen call return. Without it the join would block, and destroying a
    // thread that is still joinable ends the program.
    server_.stop();
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

// Runs the probe once and returns the online flag it set.
bool Probe(test::Harness& h, const std::string& url) {
  auto* m = GameObject::Create("probe")->AddComponent<InternetConnectivityInitializer>();
  // Replaces whatever address the component received when it was added, so it must be set before
  // Initialize.
  m->WEB_REQUEST_TARGET = url;
  m->Initialize([] {}, [] {});
  // The request runs in real time: frames go on until its line is logged.
  h.StepUntilReal([&] { return h.LogContains("Web request to"); }, 20);
  EXPECT_TRUE(h.LogContains("Web request to " + url + " resulted in "));
  return InternetConnectivityInitializer::HasInternet;
}
}  // namespace

TEST(ConnectivityProbe, AnyAnswerCountsAsOnline) {
  for (int status : {200, 404, 500}) {
    Server server(status);
    test::Harness h;
    EXPECT_TRUE(Probe(h, server.url())) << status;
  }
}

TEST(ConnectivityProbe, NoAnswerOrNoAddressCountsAsOffline) {
  // A server is started and shut down just to obtain a port that was free a moment ago, so nothing
  // should answer there.
  std::string closed;
  {
    Server s(200);
    closed = s.url();
  }
  for (const std::string& url : {closed, std::string()}) {
    test::Harness h;
    // In the second round this also shows that the offline result of the first did not carry over
    // into a new harness.
    EXPECT_TRUE(InternetConnectivityInitializer::HasInternet) << "online until a probe says otherwise";
    EXPECT_FALSE(Probe(h, url)) << url;
    EXPECT_TRUE(h.LogContains("resulted in ConnectionError."));
  }
}

// No address is the offline setting, not a probe that fails every 30 s for the whole run.
TEST(ConnectivityProbe, AnEmptyAddressIsSaidOnceAndNeverTriedAgain) {
  test::Harness h;
  EXPECT_FALSE(Probe(h, ""));
  // At one probe every 30 s this span would hold ten more attempts, so a count of one shows that
  // no repeat was scheduled.
  h.Advance(300.0);
  EXPECT_EQ(h.LogCount("Web request to"), 1);
  EXPECT_EQ(h.LogCount("No connectivity probe address"), 1);
  EXPECT_FALSE(InternetConnectivityInitializer::HasInternet);
}

#include <fstream>

#include "services/core/AppSettings.h"

TEST(AppSettingsFile, TheProbeAddressComesFromTheDataFolderElseStaysEmpty) {
  struct Case {
    const char* text;
    const char* expected;
    const char* logged;
  };
  // A null text means that no settings file is written. A value of the wrong type and a file that
  // is not JSON both leave the address empty, but each logs its own message.
  for (auto c : std::vector<Case>{{nullptr, "", nullptr},
                                  {"{\"connectivityProbeUrl\": \"http://127.0.0.1:9/\"}", "http://127.0.0.1:9/", nullptr},
                                  {"{\"connectivityProbeUrl\": 5}", "", "connectivityProbeUrl"},
                                  {"<html>", "", "unreadable"}}) {
    test::Harness h;
    // The file must be in place before the component is added, because the address is checked
    // right afterwards without a frame in between.
    if (c.text) std::ofstream(h.dataDir() / "app_settings.json") << c.text;
    auto* m = GameObject::Create("probe")->AddComponent<InternetConnectivityInitializer>();
    EXPECT_EQ(m->WEB_REQUEST_TARGET, c.expected);
    if (c.logged) EXPECT_TRUE(h.LogContains(c.logged)) << c.text;
  }
}
