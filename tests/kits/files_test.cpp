#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/core/files.h"
#include "engine/testing/harness.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> out;
  for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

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
  EXPECT_EQ(Names(fs::path(p).parent_path()), std::vector<std::string>{"t.txt"}) << "no temporary file is left";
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

// Someone who can write into the data folder plants links where the app will write.
TEST_F(SafePaths, AtomicWritesNeverFollowALinkPlantedBesideOrAtTheTarget) {
  fs::path victim = outside / "victim.txt";
  std::ofstream(victim) << "victim";
  std::string target = (root / "prefs.json").string();
  fs::create_symlink(victim, target + ".tmp");  // the old fixed temporary name
  ASSERT_TRUE(files::WriteText(target, "new"));
  EXPECT_EQ(files::ReadText(victim.string()).value(), "victim");
  EXPECT_EQ(files::ReadText(target).value(), "new");
  EXPECT_EQ(Names(root), (std::vector<std::string>{"prefs.json", "prefs.json.tmp", "sub"}));

  // A link at the target itself is replaced by the file, not written through.
  fs::remove(target);
  fs::create_symlink(victim, target);
  ASSERT_TRUE(files::WriteText(target, "newer"));
  EXPECT_FALSE(fs::is_symlink(target));
  EXPECT_EQ(files::ReadText(target).value(), "newer");
  EXPECT_EQ(files::ReadText(victim.string()).value(), "victim");
}

TEST_F(SafePaths, AFailedAtomicWriteKeepsWhatWasThereAndLeavesNoTemporary) {
  fs::create_directories(root / "sub" / "taken" / "inner");  // a folder where the file should go
  std::string error;
  EXPECT_FALSE(files::WriteAtomic((root / "sub" / "taken").string(), "new", &error));
  EXPECT_NE(error.find("taken"), std::string::npos) << error;
  EXPECT_FALSE(h.LogContains("taken")) << "with an error string the caller decides what to log";
  EXPECT_TRUE(fs::is_directory(root / "sub" / "taken" / "inner"));
  EXPECT_EQ(Names(root / "sub"), std::vector<std::string>{"taken"});
  EXPECT_FALSE(files::WriteAtomic((root / "sub" / "taken").string(), "new"));
  EXPECT_TRUE(h.LogContains("Could not replace"));
}

TEST_F(SafePaths, FoldersOpenedBeneathARootRefuseLinksOnTheWay) {
  fs::create_directory_symlink(outside, root / "sub" / "away");
  std::string error;
  int fd = files::OpenFolderBeneath(root.string(), "sub/new/deeper", true, &error);
  ASSERT_GE(fd, 0) << error;
  ::close(fd);
  EXPECT_TRUE(fs::is_directory(root / "sub" / "new" / "deeper"));
  for (std::string rel : {"sub/away", "sub/away/x", "sub/../sub"}) {
    error.clear();
    EXPECT_EQ(files::OpenFolderBeneath(root.string(), rel, true, &error), -1) << rel;
    EXPECT_FALSE(error.empty()) << rel;
  }
  EXPECT_TRUE(fs::is_empty(outside)) << "nothing was created through the link";

  // Written through the opened folder, a name taken stays as it is unless replacing is asked for.
  fd = files::OpenFolderBeneath(root.string(), "sub", false, &error);
  ASSERT_GE(fd, 0);
  files::AtomicFile f;
  ASSERT_TRUE(f.OpenIn(fd, "pic.png"));
  ::close(fd);
  ASSERT_TRUE(f.Write("one", 3));
  ASSERT_TRUE(f.CommitAs("pic.png", false));
  files::AtomicFile g;
  fd = files::OpenFolderBeneath(root.string(), "sub", false, &error);
  ASSERT_TRUE(g.OpenIn(fd, "pic.png"));
  ::close(fd);
  ASSERT_TRUE(g.Write("two", 3));
  EXPECT_FALSE(g.CommitAs("pic.png", false));
  EXPECT_TRUE(g.exists());
  EXPECT_TRUE(g.CommitAs("pic (1).png", false));
  EXPECT_EQ(files::ReadText((root / "sub" / "pic.png").string()).value(), "one");
  EXPECT_EQ(files::ReadText((root / "sub" / "pic (1).png").string()).value(), "two");
}

TEST(FolderLock, OnlyOneHolderPerFolderUntilReleased) {
  test::Harness h;
  std::string dir = (h.dataDir() / "data").string();
  files::FolderLock first, second;
  ASSERT_TRUE(first.Acquire(dir));
  std::string error;
  bool held = false;
  EXPECT_FALSE(second.Acquire(dir, &error, &held));
  EXPECT_TRUE(held);
  EXPECT_NE(error.find("another instance"), std::string::npos) << error;
  first.Release();
  EXPECT_TRUE(second.Acquire(dir, &error, &held)) << error;
  EXPECT_FALSE(first.Acquire(dir));
}
