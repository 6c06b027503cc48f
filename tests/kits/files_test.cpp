#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/files.h"
#include "engine/testing/harness.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
class SafePaths : public ::testing::Test {
 protected:
  test::Harness h;
  fs::path root = h.dataDir() / "root";
  fs::path outside = h.dataDir() / "outside";
  void SetUp() override {
    fs::create_directories(root / "sub");
    fs::create_directories(outside);
  }
};
}  // namespace

TEST_F(SafePaths, NamesThatStayInsideAreJoined) {
  fs::create_directory_symlink(root / "sub", root / "inner-link");
  struct Case {
    std::string name, joined;
  };
  std::vector<Case> cases = {
      {"a.txt", "a.txt"},
      {"PombleStore/3/icon.png", "PombleStore/3/icon.png"},
      {"./a.txt", "a.txt"},
      {"a//b", "a/b"},
      {"name with spaces.png", "name with spaces.png"},
      {"..hidden", "..hidden"},
      {"a..b", "a..b"},
      {"inner-link/x", "inner-link/x"},  // a link that stays inside
      {"sub/", "sub"},
  };
  for (auto& c : cases) EXPECT_EQ(files::SafePath(root.string(), c.name), (root / c.joined).string()) << c.name;
  EXPECT_FALSE(h.LogContains("Refusing"));
}

TEST_F(SafePaths, NamesThatWouldLeaveAreRefusedWithALogLine) {
  fs::create_directory_symlink(outside, root / "out");
  fs::create_directory_symlink("..", root / "up");
  fs::create_symlink(outside / "not-there-yet", root / "dangling");
  fs::create_symlink("hop", root / "chain");
  fs::create_symlink(outside, root / "hop");
  fs::create_symlink("loop", root / "loop");
  std::vector<std::string> names = {
      "",
      "..",
      "../x",
      "sub/../../x",
      "sub/..",
      "/etc/passwd",
      std::string("a\0b", 3),
      std::string("\0", 1),
      "a\\..\\b",
      ".",
      "./",
      "out/x",     // a link to a folder outside
      "out",       //
      "up/x",      // a relative link upwards
      "dangling",  // a link whose target outside does not exist yet (writing would create it)
      "chain/x",   // a link to a link that leads out
      "loop/x",    // a link to itself
  };
  for (auto& n : names) {
    h.ClearLog();
    EXPECT_EQ(files::SafePath(root.string(), n), "") << n;
    EXPECT_TRUE(h.LogContains("Refusing the file name")) << n;
  }
  EXPECT_EQ(files::SafePath("", "a.txt"), "");
}

TEST_F(SafePaths, ARootReachedThroughALinkStillWorks) {
  fs::create_directory_symlink(root, h.dataDir() / "root-link");
  std::string linkRoot = (h.dataDir() / "root-link").string();
  EXPECT_EQ(files::SafePath(linkRoot, "sub/a.txt"), linkRoot + "/sub/a.txt");
  EXPECT_EQ(files::SafePath(linkRoot, "../outside/a.txt"), "");
}

TEST(Files, TextIsWrittenWithoutAByteOrderMarkAndReadHonouringOne) {
  test::Harness h;
  std::string p = (h.dataDir() / "deep" / "er" / "t.txt").string();
  ASSERT_TRUE(files::WriteText(p, "\xEF\xBB\xBFgr\xC3\xBC\xC3\x9F"));
  auto raw = files::ReadBytes(p);
  ASSERT_TRUE(raw);
  EXPECT_EQ(std::string(raw->begin(), raw->end()), "gr\xC3\xBC\xC3\x9F");
  std::vector<uint8_t> bom = {0xEF, 0xBB, 0xBF, 'h', 'i'};
  ASSERT_TRUE(files::WriteBytes(p, bom));
  EXPECT_EQ(files::ReadBytes(p).value(), bom);  // bytes are written unchanged
  EXPECT_EQ(files::ReadText(p).value(), "hi");
  std::vector<uint8_t> binary = {0, 1, 2, 0, 255};
  ASSERT_TRUE(files::WriteBytes(p, binary));
  EXPECT_EQ(files::ReadBytes(p).value(), binary);
  EXPECT_FALSE(files::Exists(p + ".tmp"));
  EXPECT_FALSE(files::ReadText((h.dataDir() / "missing").string()));
}

TEST(Files, FoldersAreCreatedAndDeletedRecursively) {
  test::Harness h;
  std::string base = (h.dataDir() / "a").string();
  ASSERT_TRUE(files::CreateDirectories(base + "/b/c"));
  EXPECT_TRUE(files::CreateDirectories(base + "/b/c"));  // already there
  ASSERT_TRUE(files::WriteText(base + "/b/c/f.txt", "x"));
  ASSERT_TRUE(files::WriteText(base + "/top.txt", "x"));
  EXPECT_TRUE(files::Exists(base + "/b"));
  EXPECT_TRUE(files::DirectoryExists(base + "/b"));
  EXPECT_FALSE(files::FileExists(base + "/b"));
  EXPECT_TRUE(files::FileExists(base + "/top.txt"));
  EXPECT_FALSE(files::DeleteDirectory(base + "/top.txt"));  // not a folder
  EXPECT_TRUE(files::DeleteFile(base + "/top.txt"));
  EXPECT_FALSE(files::DeleteFile(base + "/top.txt"));
  EXPECT_FALSE(files::DeleteFile(base + "/b"));  // not a file

  // A link inside is removed, never followed.
  std::string keep = (h.dataDir() / "keep").string();
  ASSERT_TRUE(files::WriteText(keep + "/precious.txt", "x"));
  fs::create_directory_symlink(keep, base + "/b/link");
  EXPECT_FALSE(files::DeleteDirectory(base + "/b/link"));  // a link is not a folder of ours
  EXPECT_TRUE(files::DeleteDirectory(base));
  EXPECT_FALSE(files::Exists(base));
  EXPECT_TRUE(files::FileExists(keep + "/precious.txt"));
  EXPECT_FALSE(files::DeleteDirectory(base));
}
