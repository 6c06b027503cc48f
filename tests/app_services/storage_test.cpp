/*
 * Exercises file storage below a single root folder, then localized text lookup and the screen
 * that displays it. The storage tests write through the manager and check the result both through
 * it and directly on disk, so a wrong location would show. Each harness supplies a data folder,
 * and the storage root is its Storage subfolder. The localization tests drive asynchronous work by
 * stepping frames until a task or a screen has settled.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/extensions/StorageManager.h"
#include "services/localization/LocalizationManager.h"
#include "engine/kits/localization.h"
#include "engine/render/screen.h"
#include "engine/ui/ui.h"
#include "engine/testing/harness.h"

using namespace engine;
namespace SM = game::Library::Extensions::StorageManager;
namespace fs = std::filesystem;

TEST(StorageManager, WritesUnderTheStorageRootAndReadsBackWithFallbacks) {
  test::Harness h;
  // The PombleStore folder has not been created beforehand, so the write has to make missing
  // parent folders itself.
  ASSERT_NO_THROW(SM::Write("PombleStore/data.json", std::string_view("{\"v\":1}")));
  EXPECT_TRUE(fs::exists(h.dataDir() / "Storage/PombleStore/data.json"));
  EXPECT_EQ(SM::ReadNow("PombleStore/data.json", "dflt"), "{\"v\":1}");
  EXPECT_TRUE(SM::IsFileExist("PombleStore/data.json"));
  // The result is optional: it holds a path for an existing file and is empty for a missing one,
  // as the later check on Missing/none.json shows.
  auto full = SM::GetFullPath("PombleStore/data.json");
  ASSERT_TRUE(full);
  EXPECT_TRUE(SM::IsFileExist(*full)) << "a full path inside the root is used as given";
  EXPECT_EQ(SM::ReadNow("Missing/none.json", "dflt"), "dflt");
  EXPECT_FALSE(SM::GetFullPath("Missing/none.json"));
  EXPECT_TRUE(h.LogContains("Missing/none.json Doesn't exist"));
  EXPECT_TRUE(SM::Delete(*full));
  EXPECT_FALSE(SM::Delete("PombleStore/data.json")) << "already gone: false, nothing changes";
}

TEST(StorageManager, NamesFromOutsideDataCannotLeaveTheRoot) {
  test::Harness h;
  fs::create_directories(h.dataDir() / "outside");
  std::ofstream(h.dataDir() / "outside" / "keep.txt") << "keep";
  // The explicit length of 3 keeps the embedded null character; without it the string would end at
  // "a", which is an ordinary name. Write reports a refused name by throwing, whereas Delete
  // returns false and ReadNow returns the fallback.
  for (std::string bad : {std::string("../outside/keep.txt"), std::string("/etc/passwd"), std::string("a\0b", 3)}) {
    EXPECT_THROW(SM::Write(bad, std::string_view("x")), std::invalid_argument) << bad;
    EXPECT_FALSE(SM::Delete(bad)) << bad;
    EXPECT_EQ(SM::ReadNow(bad, "dflt"), "dflt") << bad;
  }
  EXPECT_FALSE(SM::Delete((h.dataDir() / "outside" / "keep.txt").string())) << "a full path outside is refused";
  EXPECT_TRUE(fs::exists(h.dataDir() / "outside" / "keep.txt"));
  EXPECT_FALSE(SM::DeleteDirectory("../outside"));
  EXPECT_TRUE(fs::exists(h.dataDir() / "outside"));
}

TEST(StorageManager, EraseEverythingLeavesFolders) {
  test::Harness h;
  SM::Write("top.txt", std::string_view("1"));
  SM::Write("sub/inner.txt", std::string_view("2"));
  // Only files directly in the root are removed: top.txt goes, while sub/inner.txt stays until its
  // folder is deleted by name.
  SM::EraseEverything();
  EXPECT_FALSE(SM::IsFileExist("top.txt"));
  EXPECT_TRUE(SM::IsFileExist("sub/inner.txt"));
  EXPECT_TRUE(SM::DeleteDirectory("sub"));
  EXPECT_FALSE(SM::DeleteDirectory("sub"));
}

TEST(StorageManager, AWriteNeverFollowsALinkPlantedAtTheTemporaryName) {
  test::Harness h;
  fs::create_directories(h.dataDir() / "Storage" / "PombleStore");
  std::ofstream(h.dataDir() / "victim.json") << "theirs";
  // The link sits at the target name plus ".tmp" and points to a file outside the storage root. If
  // the write opened that name and followed the link, victim.json would receive the new JSON
  // instead of keeping "theirs".
  fs::create_symlink(h.dataDir() / "victim.json", h.dataDir() / "Storage" / "PombleStore" / "data.json.tmp");
  ASSERT_NO_THROW(SM::Write("PombleStore/data.json", std::string_view("{\"v\":2}")));
  EXPECT_EQ(SM::ReadNow("PombleStore/data.json", "dflt"), "{\"v\":2}");
  std::ifstream victim(h.dataDir() / "victim.json");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), "theirs");
}

TEST(StorageManager, DeleteDirectoryRefusesTheStorageRootItself) {
  test::Harness h;
  ASSERT_NO_THROW(SM::Write("sub/inner.txt", std::string_view("2")));
  ASSERT_NO_THROW(SM::Write("top.txt", std::string_view("1")));
  std::string root = SM::ExternalLocation();
  // Seven spellings that all resolve to the root: absolute and relative, with and without the
  // final separator, through "." and "..", and empty. The joins below rely on the root ending in a
  // separator, and cutting the last character gives the form without it. The sub folder exists, so
  // "sub/.." is a real path.
  for (std::string given : {root, root + "sub/..", root.substr(0, root.size() - 1), root + ".", std::string("."),
                            std::string("sub/.."), std::string("")}) {
    EXPECT_FALSE(SM::DeleteDirectory(given)) << given;
    EXPECT_TRUE(SM::IsFileExist("top.txt")) << given;
  }
  // A full path to a folder below the root is still accepted, so the refusal concerns the root
  // itself and not absolute paths in general.
  EXPECT_TRUE(SM::DeleteDirectory(root + "sub"));
  EXPECT_FALSE(SM::IsFileExist("sub/inner.txt"));
}

TEST(StorageManager, AFileThatIsNotThereIsNoError) {
  test::Harness h;
  std::string root = SM::ExternalLocation();
  EXPECT_FALSE(SM::IsFileExist(root + "none.json"));
  EXPECT_FALSE(SM::IsFileExist("none.json"));
  EXPECT_FALSE(SM::Delete(root + "none.json"));
  EXPECT_FALSE(SM::DeleteDirectory(root + "no-folder"));
  EXPECT_EQ(SM::ReadNow("none.json", "dflt"), "dflt");
  // Absence is an ordinary outcome, so none of the calls above may leave a line at Error level,
  // even though they return false or the fallback.
  for (const log::Line& l : h.logLines()) EXPECT_NE(l.level, log::Level::Error) << l.text;
}

TEST(StorageManager, WriteErrorsReachTheCaller) {
  test::Harness h;
  // A non-empty folder occupies the target name, so the file cannot be put in its place. Both the
  // text and the byte overloads must report this as a runtime_error and leave the folder's content
  // alone.
  fs::create_directories(h.dataDir() / "Storage/taken/inner");  // a folder where the file should go
  EXPECT_THROW(SM::Write("taken", std::string_view("x")), std::runtime_error);
  EXPECT_THROW(SM::Write("taken", std::vector<uint8_t>{1, 2}), std::runtime_error);
  EXPECT_TRUE(fs::is_directory(h.dataDir() / "Storage/taken/inner")) << "nothing there is lost";
}

TEST(StorageManager, ThePackagedFallbackDropsTheTextAfterTheLastDot) {
  struct Case {
    const char* file;
    const char* resource;  // under Resources/
  };
  // The cut is made at the last dot of the whole path, not of the file name. So "list.v2.json"
  // becomes "list.v2", and "cache.v2/list", whose only dot is in the folder, becomes "cache".
  const Case cases[] = {
      {"list.json", "Storage/list"},
      {"cache/list.json", "Storage/cache/list"},
      {"list.v2.json", "Storage/list.v2"},
      {"plain", "Storage/plain"},
      {"cache.v2/list", "Storage/cache"},
  };
  for (const Case& c : cases) {
    fs::path assets = test::MakeTempDir("storage-assets");
    fs::create_directories((assets / "Resources" / c.resource).parent_path());
    // The resource name has no extension while the file on disk ends in .txt, so "Storage/list" is
    // found at Resources/Storage/list.txt.
    std::ofstream(assets / "Resources" / (std::string(c.resource) + ".txt")) << "packaged";
    std::string old = Application::assetsPath();
    Application::SetAssetsPath(assets.string());
    {
      // The harness starts after the assets path is switched and is gone before the path is
      // restored and the folder removed, so it does not outlive the files it reads.
      test::Harness h;
      EXPECT_EQ(SM::ReadNow(c.file, "dflt"), "packaged") << c.file;
    }
    Application::SetAssetsPath(old);
    fs::remove_all(assets);
  }
}

TEST(LocalizationManager, TextOrFallback) {
  test::Harness h;
  engine::Localization::SetLanguageSetting("de");
  std::string play, missing;
  // The coroutine reads its captures through this lambda object, so run and both strings must stay
  // alive until the task is done.
  auto run = [&]() -> Task<> {
    play = co_await game::MavoPlugin::Modules::Localization::LocalizationManager::GetLocalizedText("play-now", "?");
    missing = co_await game::MavoPlugin::Modules::Localization::LocalizationManager::GetLocalizedText("nope", "fallback");
  };
  Task<> t = run();
  h.StepUntil([&] { return t.IsDone(); });
  EXPECT_TRUE(t.IsCompleted());
  EXPECT_FALSE(play.empty());
  // "?" is the fallback passed for play-now, so a different non-empty text means the key was
  // found. The exact German wording is left open.
  EXPECT_NE(play, "?");
  EXPECT_EQ(missing, "fallback");
}

#include "services/localization/LocalizationTest.h"

TEST(LocalizationTestScene, ARowPerLanguageAndTheChosenKeyInEach) {
  test::Harness h;
  Screen::SetResolution(800, 600);
  auto* canvasRect = RectTransform::Create("Canvas");
  canvasRect->gameObject()->AddComponent<Canvas>();
  auto* content = RectTransform::Create("Content", canvasRect->transform());
  auto* dropdownObj = RectTransform::Create("Dropdown", canvasRect->transform())->gameObject();
  dropdownObj->AddComponent<Image>();
  auto* dropdown = dropdownObj->AddComponent<Dropdown>();
  auto* screen = GameObject::Create("LocalizationTest")->AddComponent<game::MavoPlugin::Modules::Localization::LocalizationTest>();
  // The fields are wired by hand before the first step, so the component finds them set when its
  // first frame runs.
  screen->_dropdown = dropdown;
  screen->_content = content->transform();
  screen->_localizedTextTemplate = Prefab("Row", [] {
    auto* rt = RectTransform::Create("Row");
    rt->gameObject()->AddComponent<Text>();
    return rt->gameObject();
  });
  h.Step(3);
  ASSERT_EQ(screen->rows().size(), Localization::languages().size());
  ASSERT_FALSE(screen->_keys.empty());
  EXPECT_EQ(dropdown->options.size(), screen->_keys.size());
  EXPECT_EQ(screen->rows()[0]->text, "English: Play Now");
  int ok = -1;
  // The position of "ok" is looked up instead of fixed, because the order of the keys may change.
  // If the key is absent, ok stays -1 and the assertion stops the test before the dropdown is set.
  for (size_t i = 0; i < screen->_keys.size(); ++i)
    if (screen->_keys[i] == "ok") ok = static_cast<int>(i);
  ASSERT_GE(ok, 0);
  // The index found in _keys is used directly as the dropdown value, which holds only while option
  // i stands for key i.
  dropdown->set_value(ok);
  h.Step(3);
  // Row 2 is expected to be Spanish, so this check depends on the order of the language list.
  EXPECT_EQ(screen->rows()[2]->text, "Aceptar");
}
