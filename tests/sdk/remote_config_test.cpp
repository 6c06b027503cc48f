// Remote configuration: defaults, fetch outcomes, activation and value views, with a
// transport injected (the loopback server test is remote_config_http_test.cpp).
#include <gmock/gmock.h>

#include <algorithm>

#include "sdk_fixture.h"

using namespace engine;
using sdktest::Seen;
using sdktest::SdkTest;

namespace {

// Stands in for the network: it records what was asked for and keeps the completion callback until
// the test calls Answer, so the test decides when and how a fetch ends. There is room for one
// callback, and a second request before the answer would replace the first.
struct FakeTransport {
  int calls = 0;
  std::string url;
  double timeout = 0;
  std::function<void(const sdk::FetchReply&)> pending;
  // The returned function points back to this object, which therefore must not move or end before
  // the service has stopped using it.
  sdk::RemoteFetcher Fetcher() {
    return [this](const std::string& u, double t, std::function<void(const sdk::FetchReply&)> done) {
      ++calls;
      url = u;
      timeout = t;
      pending = std::move(done);
    };
  }
  // Delivers the reply inside this call, on the calling thread. A request must be waiting, since
  // calling an empty std::function throws.
  void Answer(sdk::FetchReply::Kind kind, long status, std::string body, std::string error = {}) {
    sdk::FetchReply r;
    r.kind = kind;
    r.status = status;
    r.body = std::move(body);
    r.error = std::move(error);
    // The slot is emptied before the callback runs, so a fetch started from within it can store
    // its own callback without losing it. The explicit reset is needed because a moved-from
    // std::function may still hold something.
    auto done = std::move(pending);
    pending = {};
    done(r);
  }
};

class RemoteConfigTest : public SdkTest {
 protected:
  sdk::LocalRemoteConfig& rc = sdk::Local<sdk::LocalRemoteConfig>();
  FakeTransport transport;

  // Installs the fake transport but no address. A test that wants its requests to reach the
  // transport has to set config().url itself.
  void SetUp() override {
    rc.set_fetcher(transport.Fetcher());
    rc.SetDefaults({{"Country", "global"}, {"game_data_configs", "-"}}, {});
    h.Step();
  }
  std::optional<sdk::TaskStatus> Fetch() {
    std::optional<sdk::TaskStatus> status;
    rc.Fetch(0, [&status](sdk::TaskStatus s) { status = s; });
    return status;
  }
};

// The call leaves the status at Pending, and the failure arrives during the steps that follow. The
// last two checks tell the value sources apart: a key with a default reports DefaultValue, one
// that nobody has set reports StaticValue.
TEST_F(RemoteConfigTest, NoAddressFailsAtOnceAsOfflineWithoutTrying) {
  std::optional<sdk::TaskStatus> status;
  Seen seen;
  rc.Fetch(0, [&](sdk::TaskStatus s) {
    status = s;
    seen.Hit();
  });
  EXPECT_EQ(rc.Info().lastFetchStatus, sdk::LastFetchStatus::Pending);
  h.Step(2);
  ASSERT_TRUE(status);
  EXPECT_EQ(*status, sdk::TaskStatus::Faulted);
  EXPECT_TRUE(seen.onMain);
  // The transport is installed, so zero calls shows that the service gave up before asking it.
  EXPECT_EQ(transport.calls, 0);
  auto info = rc.Info();
  EXPECT_EQ(info.lastFetchStatus, sdk::LastFetchStatus::Failure);
  EXPECT_EQ(info.lastFetchFailureReason, sdk::FetchFailureReason::Error);
  EXPECT_THAT(info.lastFailureText, ::testing::HasSubstr("offline"));
  EXPECT_EQ(rc.GetValue("Country").StringValue(), "global");
  EXPECT_EQ(rc.GetValue("Country").Source(), sdk::ValueSource::DefaultValue);
  EXPECT_EQ(rc.GetValue("unknown").Source(), sdk::ValueSource::StaticValue);
}

TEST_F(RemoteConfigTest, AFetchedValueCountsOnlyOnceActivated) {
  auto t = sdk::WallClock::time_point(std::chrono::seconds(1700000000));
  // The clock stands still, so the recorded fetch time can be compared for equality.
  sdk::SetClock([t] { return t; });
  rc.config().url = "http://127.0.0.1:1/config";
  rc.config().timeoutSeconds = 3;
  std::optional<sdk::TaskStatus> status;
  rc.Fetch(0, [&](sdk::TaskStatus s) { status = s; });
  // Stops the test here if nothing was requested, because Answer below needs a waiting callback.
  ASSERT_EQ(transport.calls, 1);
  EXPECT_EQ(transport.url, "http://127.0.0.1:1/config");
  EXPECT_DOUBLE_EQ(transport.timeout, 3);
  // The values are a text, a boolean, a whole number and a fraction. After activation each is read
  // back through the view that fits it.
  transport.Answer(sdk::FetchReply::Kind::Ok, 200, R"({"Country": "russia", "flag": true, "n": 12, "x": 0.5})");
  h.Step(2);
  EXPECT_EQ(status, sdk::TaskStatus::Completed);
  EXPECT_EQ(rc.Info().lastFetchStatus, sdk::LastFetchStatus::Success);
  EXPECT_EQ(rc.Info().fetchTime, t);
  EXPECT_EQ(rc.GetValue("Country").StringValue(), "global") << "not active yet";

  std::optional<bool> activated;
  rc.Activate([&](bool a) { activated = a; });
  h.Step(2);
  EXPECT_EQ(activated, true);
  EXPECT_EQ(rc.GetValue("Country").StringValue(), "russia");
  EXPECT_EQ(rc.GetValue("Country").Source(), sdk::ValueSource::RemoteValue);
  EXPECT_TRUE(rc.GetValue("flag").BooleanValue());
  EXPECT_EQ(rc.GetValue("n").LongValue(), 12);
  EXPECT_DOUBLE_EQ(rc.GetValue("x").DoubleValue(), 0.5);
  EXPECT_EQ(rc.GetValue("game_data_configs").StringValue(), "-") << "a key the service lacks keeps its default";
  // The defaults and the active values are listed together, and "Country", which is in both,
  // appears once.
  EXPECT_THAT(rc.Keys(), ::testing::UnorderedElementsAre("Country", "game_data_configs", "flag", "n", "x"));

  // The fetched set was used up by the first activation, so this one reports false. The callback
  // still runs.
  rc.Activate([&](bool a) { activated = a; });
  h.Step(2);
  EXPECT_EQ(activated, false) << "nothing new to activate";
}

// The cases run one after another on the same service, so they also show that a failure does not
// block the next request: the two after the 429 still reach the transport.
TEST_F(RemoteConfigTest, FailedFetchesKeepTheEarlierValuesAndSayWhy) {
  rc.config().url = "http://127.0.0.1:1/config";
  struct Case {
    const char* name;
    sdk::FetchReply::Kind kind;
    long status;
    const char* body;
    sdk::FetchFailureReason reason;
    // Part of the text expected in lastFailureText, while "error" below is what the transport
    // itself reports. Cases without a transport error leave it empty.
    const char* text;
    const char* error = "";
  } cases[] = {
      {"refused", sdk::FetchReply::Kind::ConnectionError, 0, "", sdk::FetchFailureReason::Error, "connection failed"},
      {"too large", sdk::FetchReply::Kind::Refused, 200, "", sdk::FetchFailureReason::Error,
       "reply refused: The reply is larger than 1048576 bytes", "The reply is larger than 1048576 bytes"},
      {"sent elsewhere", sdk::FetchReply::Kind::Refused, 302, "", sdk::FetchFailureReason::Error,
       "reply refused: Refused a redirect", "Refused a redirect from http://127.0.0.1:1 to another origin (http://x:80)"},
      {"server error", sdk::FetchReply::Kind::HttpError, 500, "", sdk::FetchFailureReason::Error, "HTTP 500"},
      {"too many requests", sdk::FetchReply::Kind::HttpError, 429, "", sdk::FetchFailureReason::Throttled, "throttled"},
      {"html page", sdk::FetchReply::Kind::Ok, 200, "<html>hi</html>", sdk::FetchFailureReason::Error, "not a JSON object"},
      {"json list", sdk::FetchReply::Kind::Ok, 200, "[1,2]", sdk::FetchFailureReason::Error, "not a JSON object"},
  };
  for (auto& c : cases) {
    std::optional<sdk::TaskStatus> status;
    rc.Fetch(0, [&](sdk::TaskStatus s) { status = s; });
    // Removes the lines of earlier cases, so that a warning found below belongs to this one.
    h.ClearLog();
    transport.Answer(c.kind, c.status, c.body, c.error);
    h.Step(2);
    EXPECT_EQ(status, sdk::TaskStatus::Faulted) << c.name;
    const auto lines = h.logLines();
    // The table cuts the redirect text short, but this check looks for the full error, including
    // both addresses, in a single warning line.
    if (c.kind == sdk::FetchReply::Kind::Refused)  // said with its reason, where a person reads it
      EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const log::Line& l) {
        return l.level == log::Level::Warning && l.text.find(std::string("refused: ") + c.error) != std::string::npos;
      })) << c.name;
    EXPECT_EQ(rc.Info().lastFetchStatus, sdk::LastFetchStatus::Failure) << c.name;
    EXPECT_EQ(rc.Info().lastFetchFailureReason, c.reason) << c.name;
    EXPECT_THAT(rc.Info().lastFailureText, ::testing::HasSubstr(c.text)) << c.name;
    EXPECT_EQ(rc.GetValue("Country").StringValue(), "global") << c.name;
  }
  // Set by the 429 case, and still there after the two cases that follow it.
  EXPECT_GT(rc.Info().throttledEndTime, sdk::WallClock::time_point{});
}

// The second request is made while the first is unanswered. The transport is asked once, and its
// one answer completes both callbacks.
TEST_F(RemoteConfigTest, AFetchAskedForWhileOneRunsJoinsIt) {
  rc.config().url = "http://127.0.0.1:1/config";
  int answers = 0;
  rc.Fetch(0, [&](sdk::TaskStatus) { ++answers; });
  rc.Fetch(0, [&](sdk::TaskStatus) { ++answers; });
  EXPECT_EQ(transport.calls, 1);
  transport.Answer(sdk::FetchReply::Kind::Ok, 200, R"({"entries": {"Country": "x"}})");
  h.Step(2);
  EXPECT_EQ(answers, 2);
  // Activating without a callback is allowed.
  rc.Activate({});
  h.Step(2);
  EXPECT_EQ(rc.GetValue("Country").StringValue(), "x") << "the service's {\"entries\": ...} form is read too";
}

// The first fetch has just succeeded, so it is younger than the 60 seconds allowed and the second
// completes without a request. An empty object counts as a successful fetch. The third, with age
// 0, is left unanswered, because only the number of calls matters.
TEST_F(RemoteConfigTest, ACacheAgeReusesAFreshFetchWithoutAsking) {
  rc.config().url = "http://127.0.0.1:1/config";
  rc.Fetch(0, {});
  transport.Answer(sdk::FetchReply::Kind::Ok, 200, "{}");
  h.Step(2);
  std::optional<sdk::TaskStatus> status;
  rc.Fetch(60, [&](sdk::TaskStatus s) { status = s; });
  h.Step(2);
  EXPECT_EQ(status, sdk::TaskStatus::Completed);
  EXPECT_EQ(transport.calls, 1);
  rc.Fetch(0, {});
  EXPECT_EQ(transport.calls, 2) << "cache age 0 always asks";
}

// No address is set, which would normally fail as offline, but a script decides the outcome before
// that counts. Its latency of 0.5 lies between the two advances: no answer at 0.4 seconds, an
// answer at 0.6.
TEST_F(RemoteConfigTest, ScriptedOutcomesNeedNoTransport) {
  // Completed comes last so that the final check finds Success as the latest status.
  for (auto outcome : {sdk::TaskStatus::Canceled, sdk::TaskStatus::Faulted, sdk::TaskStatus::Completed}) {
    sdk::RemoteConfigSettings::Script script;
    script.outcome = outcome;
    script.latency = 0.5;
    script.values = {{"Country", "russia"}};
    rc.config().script = script;
    std::optional<sdk::TaskStatus> status;
    rc.Fetch(0, [&](sdk::TaskStatus s) { status = s; });
    h.Advance(0.4);
    EXPECT_FALSE(status);
    h.Advance(0.2);
    EXPECT_EQ(status, outcome);
  }
  EXPECT_EQ(transport.calls, 0);
  EXPECT_EQ(rc.Info().lastFetchStatus, sdk::LastFetchStatus::Success);
}

// A number counts only if the whole text is one, apart from spaces around it: " 42 " gives 42 but
// "12abc" gives 0. The whole-number view does not round or convert, so "2.5" and "1e3" read as 0
// there while the double view gives 2.5 and 1000. Being nonzero does not make a text true: "42"
// and "-7" are false, "1" is true.
TEST(ConfigValueViews, TextsReadAsBooleansWholeNumbersAndDoubles) {
  struct Case {
    const char* text;
    bool b;
    int64_t l;
    double d;
  } cases[] = {
      {"true", true, 0, 0},   {"TRUE", true, 0, 0},      {"1", true, 1, 1},      {"yes", true, 0, 0},
      {"on", true, 0, 0},     {"false", false, 0, 0},    {"0", false, 0, 0},     {"", false, 0, 0},
      {" 42 ", false, 42, 42}, {"-7", false, -7, -7},    {"2.5", false, 0, 2.5}, {"12abc", false, 0, 0},
      {"-", false, 0, 0},     {"1e3", false, 0, 1000},
  };
  for (auto& c : cases) {
    // The source does not matter to the views; a remote value is simply one way to build it.
    sdk::ConfigValue v(c.text, sdk::ValueSource::RemoteValue);
    EXPECT_EQ(v.BooleanValue(), c.b) << c.text;
    EXPECT_EQ(v.LongValue(), c.l) << c.text;
    EXPECT_DOUBLE_EQ(v.DoubleValue(), c.d) << c.text;
  }
}

}  // namespace
