/*
 * Checks which app shortcuts are offered and how a click on one is noted. The fixture installs a
 * recorder as the platform's shortcut service, builds an object with both components, fills in one
 * record and runs a frame. What reaches the service ends up as lines of text in calls, in the
 * order it was asked for. Clicks take the other direction: a test passes their text to
 * OnShortcutClicked and reads the static flag getSupportClicked.
 */
#include <gtest/gtest.h>

#include "services/shortcuts/ShortcutManager.h"
#include "engine/sdk/sdk.h"
#include "engine/testing/harness.h"

using namespace engine;
using game::Quick_Actions::Scripts::QuickActionSetter;
using game::Quick_Actions::Scripts::ShortcutManager;

namespace {
// Notes what the platform is asked to do.
struct RecordingShortcuts : sdk::IAppShortcuts {
  // Points into the fixture. The recorder itself is given away to sdk::Install, so the list is
  // kept outside it where the tests can still read it.
  std::vector<std::string>* calls;
  explicit RecordingShortcuts(std::vector<std::string>* c) : calls(c) {}
  void AddShortcut(std::string_view id, std::string_view title, std::string_view icon, std::string_view sub) override {
    calls->push_back("add " + std::string(id) + "|" + std::string(title) + "|" + std::string(icon) + "|" +
                     std::string(sub));
  }
  void RemoveShortcut(std::string_view id) override { calls->push_back("remove " + std::string(id)); }
  void RemoveAllShortcuts() override { calls->push_back("remove all"); }
};

class Shortcuts : public ::testing::Test {
 protected:
  void SetUp() override {
    sdk::Install(std::make_unique<RecordingShortcuts>(&calls));
    // The flag is static and outlives the manager, so a value left by an earlier test has to be
    // cleared.
    ShortcutManager::getSupportClicked = false;
    auto* go = GameObject::Create("ShortcutManager");
    go->AddComponent<QuickActionSetter>();
    manager = go->AddComponent<ShortcutManager>();
    // Filled in before the first step, because the menu is built from this record during that
    // frame.
    manager->appIconData = {{ShortcutManager::AppIconMessage::CustomerSupport, ShortcutManager::AppIconType::mail,
                             "Support", "Write to us"}};
    h.Step();
  }
  test::Harness h;
  std::vector<std::string> calls;
  ShortcutManager* manager = nullptr;
};
}  // namespace

TEST_F(Shortcuts, StartClearsTheMenuAndOffersCustomerSupport) {
  // The order matters: clearing after adding would leave the menu empty. The fields are id, title,
  // icon and subtitle.
  EXPECT_EQ(calls, (std::vector<std::string>{"remove all", "add CustomerSupport|Support|mail|Write to us"}));
  manager->appIconData.clear();
  calls.clear();
  manager->AddShortcut(ShortcutManager::AppIconMessage::CustomerSupport);
  EXPECT_TRUE(calls.empty()) << "no record, nothing offered";
}

TEST_F(Shortcuts, AClickNamingCustomerSupportInAnyCaseIsNotedAndOtherTextsAreIgnored) {
  const struct {
    const char* text;
    bool noted;
  } cases[] = {{"CustomerSupport", true}, {"customersupport", true}, {"play", false}, {"", false},
               {"CustomerSupport2", false}};
  for (const auto& c : cases) {
    // Cleared for every case, so that the true from a matching text cannot leak into a case that
    // expects false.
    ShortcutManager::getSupportClicked = false;
    // The whole text has to match apart from case, so "CustomerSupport2" is not accepted as a
    // longer form. Texts that are ignored are logged all the same.
    manager->OnShortcutClicked(c.text);
    EXPECT_EQ(ShortcutManager::getSupportClicked, c.noted) << c.text;
    EXPECT_TRUE(h.LogContains(std::string("Inside AppIconShortcut .... Message received :: ") + c.text));
  }
}
