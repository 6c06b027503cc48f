// Addresses and apps open through xdg-open with an argument vector, never a shell, and only
// for the allowed schemes.
#include <gmock/gmock.h>

#include <cstdlib>

#include "sdk_fixture.h"

using namespace engine;
using sdktest::SdkTest;

namespace {

// Replaces the process spawner with a recorder, so no program is started and each argument vector
// can be inspected. The recorder returns true, which OpenURL and LaunchApp report as success. It
// stays in place across the sdk::Reset() inside Settings(), as the tests that change settings rely
// on.
class UrlOpenerTest : public SdkTest {
 protected:
  std::vector<std::vector<std::string>> launched;
  void SetUp() override {
    sdk::SetSpawner([this](const std::vector<std::string>& argv) {
      launched.push_back(argv);
      return true;
    });
  }
};

TEST_F(UrlOpenerTest, OnlyWebMailAndStoreAddressesPassAsOneArgument) {
  struct Case {
    std::string url;
    bool opens;
  } cases[] = {
      {"https://example.org/privacypolicy.php", true},
      {"http://example.org", true},
      {"HTTPS://EXAMPLE.ORG", true},
      {"mailto:support@example.org?subject=FeedBack%20-%20x&body=hi", true},
      {"market://details?id=org.cooking.games", true},
      // Shell syntax is harmless in an argument vector: it reaches xdg-open untouched.
      {"https://example.org/$(touch${IFS}x);`id`|&", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"intent://scan/#Intent;end", false},
      {"otherapp://open", false},
      {"/usr/bin/xterm", false},
      {"-e https://example.org", false},
      {"https://exa mple.org", false},
      {"https://example.org\n--help", false},
      {"https:", false},
      {"", false},
      {"example.org", false},
  };
  for (auto& c : cases) {
    launched.clear();
    h.ClearLog();
    EXPECT_EQ(sdk::UrlOpener().OpenURL(c.url), c.opens) << c.url;
    if (c.opens) {
      ASSERT_EQ(launched.size(), 1u) << c.url;
      EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", c.url}));
    } else {
      // A refusal must happen before the spawner is reached and must leave a log line.
      EXPECT_TRUE(launched.empty()) << c.url;
      EXPECT_TRUE(h.LogContains("Refused to open")) << c.url;
    }
  }
}

TEST_F(UrlOpenerTest, TheStoreSchemeIsASetting) {
  Settings(R"({"urlOpener": {"storeScheme": "amzn://"}})");
  EXPECT_TRUE(sdk::UrlOpener().OpenURL("amzn://apps/android?p=org.cooking.games"));
  EXPECT_FALSE(sdk::UrlOpener().OpenURL("market://details?id=org.cooking.games"));
  ASSERT_EQ(launched.size(), 1u);
}

TEST_F(UrlOpenerTest, OnlyConfiguredAppsAreInstalledAndLaunch) {
  Settings(R"({"installedApps": {"schemes": ["pomblebakery", "OtherApp://"]}})");
  auto& apps = sdk::InstalledApps();
  EXPECT_TRUE(apps.CanOpenApp("pomblebakery://open"));
  EXPECT_TRUE(apps.CanOpenApp("otherapp://x"));
  EXPECT_FALSE(apps.CanOpenApp("pomblepizza://open"));
  EXPECT_FALSE(apps.CanOpenApp("pomblebakery"));
  EXPECT_FALSE(apps.CanOpenApp("pomblebakery://a b"));
  EXPECT_TRUE(apps.LaunchApp("pomblebakery://open"));
  // LaunchApp applies the same list as CanOpenApp, so this call never reaches the spawner and the
  // count below stays at one.
  EXPECT_FALSE(apps.LaunchApp("pomblepizza://open"));
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", "pomblebakery://open"}));
}

// A plain TEST without the fixture, so no recorder is installed and only the headless check keeps
// xdg-open from starting.
TEST(UrlOpenerDefaults, WithoutADesktopNothingIsStarted) {
  test::Harness h;
  const char* old = std::getenv("SDL_VIDEODRIVER");
  // The text is copied because setenv may invalidate the pointer from getenv. Afterwards old
  // serves only to tell an unset variable, which is unset again, from one that was set, even to an
  // empty text.
  std::string saved = old ? old : "";
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  EXPECT_TRUE(sdk::IsHeadless());
  EXPECT_FALSE(sdk::UrlOpener().OpenURL("https://example.org"));
  EXPECT_TRUE(h.LogContains("No desktop session: not starting xdg-open https://example.org"));
  if (old) setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  else unsetenv("SDL_VIDEODRIVER");
}

// Calls the real spawner directly. A program that cannot be found must come back as false with a
// log line, and an empty argument vector is refused as well.
TEST(ProcessSpawner, AMissingProgramIsReportedNotRunThroughAShell) {
  test::Harness h;
  EXPECT_FALSE(sdk::ProcessSpawner()({"no-such-program-for-cooking-tests", "https://example.org"}));
  EXPECT_TRUE(h.LogContains("Could not start no-such-program-for-cooking-tests"));
  EXPECT_FALSE(sdk::ProcessSpawner()({}));
}

// The scheme comes back in lower case, and an empty result means there is none. It must start with
// a letter, so "1http" fails, and may contain a plus sign as in "svn+ssh"; a space before the
// colon spoils it.
TEST(UrlSchemes, SchemesAreReadLikeRfc3986) {
  EXPECT_EQ(sdk::UrlScheme("HTTPS://x"), "https");
  EXPECT_EQ(sdk::UrlScheme("mailto:a@b"), "mailto");
  EXPECT_EQ(sdk::UrlScheme("svn+ssh://x"), "svn+ssh");
  EXPECT_EQ(sdk::UrlScheme("1http://x"), "");
  EXPECT_EQ(sdk::UrlScheme("://x"), "");
  EXPECT_EQ(sdk::UrlScheme("no scheme"), "");
  EXPECT_EQ(sdk::UrlScheme("a b:c"), "");
}

}  // namespace
