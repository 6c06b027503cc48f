#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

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

// Someone with write access to the data folder plants links where the app reads, writes, appends,
// renames or deletes: every operation beneath the root refuses them and nothing outside changes.
TEST_F(SafePaths, EveryOperationBeneathARootRefusesPlantedLinks) {
  const std::string r = root.string();
  std::ofstream(outside / "victim.txt") << "victim\n";
  fs::create_directories(outside / "folder");
  std::ofstream(outside / "folder" / "pic.png") << "theirs";
  fs::create_directory_symlink(outside / "folder", root / "SaveFiles");          // a folder on the way
  fs::create_symlink(outside / "victim.txt", root / "analytics.jsonl");        // the file itself
  fs::create_directory_symlink(outside / "folder", root / "sub" / "deeper");   // deeper down
  struct Case {
    const char* what;
    std::function<bool(std::string*)> op;
  };
  const Case cases[] = {
      {"atomic write through a linked folder", [&](std::string* e) { return files::WriteAtomicBeneath(r, "SaveFiles/pic.png", "x", e); }},
      {"atomic write deeper down", [&](std::string* e) { return files::WriteAtomicBeneath(r, "sub/deeper/new/pic.png", "x", e); }},
      {"append to a link", [&](std::string* e) { return files::AppendLineBeneath(r, "analytics.jsonl", "{}", e); }},
      {"append through a linked folder", [&](std::string* e) { return files::AppendLineBeneath(r, "SaveFiles/pic.png", "{}", e); }},
      {"read a link", [&](std::string* e) { return files::ReadTextBeneath(r, "analytics.jsonl", e).has_value(); }},
      {"read through a linked folder", [&](std::string* e) { return files::ReadBytesBeneath(r, "SaveFiles/pic.png", e).has_value(); }},
      {"delete through a linked folder", [&](std::string* e) { return files::DeleteBeneath(r, "SaveFiles/pic.png", e); }},
      {"delete a linked folder's contents", [&](std::string* e) { return files::DeleteTreeBeneath(r, "sub/deeper", e); }},
      {"rename out of a linked folder", [&](std::string* e) { return files::RenameBeneath(r, "SaveFiles/pic.png", "mine.png", true, e); }},
      {"rename into a linked folder", [&](std::string* e) {
         std::ofstream(root / "mine.txt") << "mine";
         return files::RenameBeneath(r, "mine.txt", "SaveFiles/pic.png", true, e);
       }},
      {"atomic file opened through a linked folder", [&](std::string* e) {
         files::AtomicFile f;
         bool ok = f.OpenBeneath(r, "SaveFiles/other.png") && f.Write("x", 1) && f.Commit();
         *e = f.error();
         return ok;
       }},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(c.op(&error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  EXPECT_EQ(files::ReadText((outside / "victim.txt").string()).value(), "victim\n");
  EXPECT_EQ(Names(outside / "folder"), std::vector<std::string>{"pic.png"});
  EXPECT_EQ(files::ReadText((outside / "folder" / "pic.png").string()).value(), "theirs");
  EXPECT_TRUE(fs::is_symlink(root / "SaveFiles")) << "a link in the way is left as it is, not replaced by a folder";

  // Without an error string, one line says why.
  h.ClearLog();
  EXPECT_FALSE(files::WriteAtomicBeneath(r, "SaveFiles/pic.png", "x"));
  EXPECT_EQ(h.LogCount("SaveFiles"), 1);

  // The lexical checks hold too.
  for (std::string bad : {std::string(), std::string("/etc/passwd"), std::string("../x"), std::string("a/../../x"),
                          std::string("a\0b", 3), std::string("a\\b")}) {
    std::string error;
    EXPECT_FALSE(files::WriteAtomicBeneath(r, bad, "x", &error)) << bad;
    EXPECT_NE(error.find("Refusing the file name"), std::string::npos) << bad << ": " << error;
  }
}

TEST_F(SafePaths, OperationsBeneathARootWorkOnRealFilesAndFolders) {
  const std::string r = root.string();
  ASSERT_TRUE(files::WriteAtomicBeneath(r, "a/b/c.txt", "one"));
  EXPECT_EQ(files::ReadTextBeneath(r, "a/b/c.txt").value(), "one");
  EXPECT_EQ(files::KindBeneath(r, "a/b/c.txt"), files::EntryKind::File);
  EXPECT_EQ(files::KindBeneath(r, "a/b"), files::EntryKind::Folder);
  EXPECT_EQ(files::KindBeneath(r, "a/none"), files::EntryKind::None);
  ASSERT_TRUE(files::RenameBeneath(r, "a/b/c.txt", "a/d.txt", false));
  ASSERT_TRUE(files::WriteAtomicBeneath(r, "a/b/c.txt", "two"));
  EXPECT_FALSE(files::RenameBeneath(r, "a/b/c.txt", "a/d.txt", false)) << "taken";
  EXPECT_EQ(files::ReadTextBeneath(r, "a/d.txt").value(), "one");
  EXPECT_TRUE(files::DeleteBeneath(r, "a/d.txt"));
  EXPECT_FALSE(files::DeleteBeneath(r, "a/d.txt"));
  std::string error;
  EXPECT_FALSE(files::ReadTextBeneath(r, "a/none/x.txt", &error));
  EXPECT_EQ(error, "") << "a file that is not there is no error";
  EXPECT_FALSE(files::DeleteBeneath(r, "none/x.txt", &error));
  EXPECT_EQ(error, "");
  // A link inside a folder being deleted is removed, its target kept.
  fs::create_directory_symlink(outside, root / "a" / "b" / "away");
  std::ofstream(outside / "keep.txt") << "keep";
  EXPECT_TRUE(files::DeleteTreeBeneath(r, "a"));
  EXPECT_FALSE(fs::exists(root / "a"));
  EXPECT_TRUE(fs::exists(outside / "keep.txt"));
  EXPECT_FALSE(h.LogContains("Refusing"));
  // The root itself may be a link: the user's choice.
  fs::create_directory_symlink(root, h.dataDir() / "root-link");
  ASSERT_TRUE(files::WriteAtomicBeneath((h.dataDir() / "root-link").string(), "via/link.txt", "ok"));
  EXPECT_EQ(files::ReadText((root / "via" / "link.txt").string()).value(), "ok");
}

// A thread swaps the save folder for a link to a folder outside while pictures are saved: each
// save lands inside or fails, and nothing is ever written outside.
TEST_F(SafePaths, AFolderSwappedForALinkDuringSavesSendsNothingOutside) {
  const std::string r = root.string();
  fs::create_directories(root / "SaveFiles" / "coloring.cupcake");
  std::atomic<bool> stop{false};
  std::thread swapper([&] {
    const fs::path real = root / "SaveFiles" / "coloring.cupcake", aside = root / "SaveFiles" / "aside";
    for (int i = 0; i < 2000 && !stop; ++i) {
      std::error_code ec;
      fs::rename(real, aside, ec);
      fs::create_directory_symlink(outside, real, ec);
      std::this_thread::yield();
      fs::remove(real, ec);
      fs::rename(aside, real, ec);
    }
  });
  int saved = 0, refused = 0;
  for (int i = 0; i < 150; ++i) {
    std::string error;
    if (files::WriteAtomicBeneath(r, "SaveFiles/coloring.cupcake/pic.png", "painting", &error))
      ++saved;
    else
      ++refused;
  }
  stop = true;
  swapper.join();
  EXPECT_TRUE(fs::is_empty(outside)) << saved << " saved, " << refused << " refused";
  // On a busy machine the swapper may hold the link for every try above; with the folder back,
  // a save goes through.
  std::string error;
  EXPECT_TRUE(files::WriteAtomicBeneath(r, "SaveFiles/coloring.cupcake/pic.png", "painting", &error)) << error;
  EXPECT_TRUE(fs::is_empty(outside));
}

// A FIFO or a device where a file should be would block a read for ever; it is refused at once.
TEST_F(SafePaths, OnlyRegularFilesAreReadOrAppendedTo) {
  const std::string r = root.string();
  ASSERT_EQ(::mkfifo((root / "prefs.json").c_str(), 0666), 0);
  fs::create_symlink("/dev/zero", root / "device");
  std::string error;
  EXPECT_FALSE(files::ReadTextBeneath(r, "prefs.json", &error));
  EXPECT_NE(error.find("is a FIFO"), std::string::npos) << error;
  EXPECT_FALSE(files::AppendLineBeneath(r, "prefs.json", "x", &error));
  EXPECT_NE(error.find("a FIFO"), std::string::npos) << error;
  // Paths read as given follow links but still take only regular files, with a log line.
  EXPECT_FALSE(files::ReadText((root / "prefs.json").string()));
  EXPECT_TRUE(h.LogContains("it is a FIFO"));
  EXPECT_FALSE(files::ReadBytes((root / "device").string()));
  EXPECT_TRUE(h.LogContains("it is a device"));
  EXPECT_FALSE(files::ReadText((root / "sub").string())) << "a folder";
  // /proc files report size 0 and are still read whole.
  EXPECT_NE(files::ReadText("/proc/self/status").value_or("").find("Pid:"), std::string::npos);
}

// Appends go in as whole lines: a write that hits the file-size limit is cut back off, and a
// line an earlier run left torn is cut off before the next one goes in.
TEST_F(SafePaths, AppendedLinesAreWholeOrNotThere) {
  const std::string r = root.string();
  const fs::path file = root / "analytics.jsonl";
  std::ofstream(file, std::ios::binary) << "{\"name\":\"one\"}\n{\"nam";
  ASSERT_TRUE(files::AppendLineBeneath(r, "analytics.jsonl", "{\"name\":\"two\"}"));
  EXPECT_EQ(files::ReadText(file.string()).value(), "{\"name\":\"one\"}\n{\"name\":\"two\"}\n");
  EXPECT_TRUE(h.LogContains("Cut a torn last line (5 bytes)"));

  std::ofstream(file, std::ios::binary | std::ios::trunc) << "no newline at all";
  ASSERT_TRUE(files::AppendLineBeneath(r, "analytics.jsonl", "x"));
  EXPECT_EQ(files::ReadText(file.string()).value(), "x\n");

  // The size limit: without the signal ignored (as the app does) it would end the process.
  const std::string before = files::ReadText(file.string()).value();
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = before.size() + 10;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error;
  bool tooLong = files::AppendLineBeneath(r, "analytics.jsonl", std::string(100, 'y'), &error);
  bool shortOne = files::AppendLineBeneath(r, "analytics.jsonl", "z");
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(tooLong);
  EXPECT_NE(error.find("File too large"), std::string::npos) << error;
  EXPECT_TRUE(shortOne);
  EXPECT_EQ(files::ReadText(file.string()).value(), before + "z\n") << "the long line left nothing";

  // A second name for the file (a hard link) would be written through: refused.
  ASSERT_EQ(::link(file.c_str(), (outside / "hard").c_str()), 0);
  EXPECT_FALSE(files::AppendLineBeneath(r, "analytics.jsonl", "w", &error));
  EXPECT_NE(error.find("hard links"), std::string::npos) << error;
}

TEST_F(SafePaths, TemporariesOfAKilledRunAreRemovedWithoutEnteringLinks) {
  const std::string r = root.string();
  const std::vector<std::string> stale = {".prefs.json.tmp-0123456789abcdef", "sub/.pic.png.tmp-fedcba9876543210",
                                          "sub/a/b/.x.tmp-00000000000000ff"};
  const std::vector<std::string> kept = {"prefs.json", "prefs.json.tmp", ".prefs.json.tmp-0123", "sub/.x.tmp-0123456789ABCDEF",
                                         ".tmp-0123456789abcdef", "sub/a/x.tmp-0123456789abcdef"};
  for (auto& n : stale) ASSERT_TRUE(files::WriteText((root / n).string(), "half"));
  for (auto& n : kept) ASSERT_TRUE(files::WriteText((root / n).string(), "keep"));
  ASSERT_TRUE(files::WriteText((outside / ".theirs.tmp-0123456789abcdef").string(), "theirs"));
  fs::create_directory_symlink(outside, root / "sub" / "away");
  EXPECT_EQ(files::RemoveStaleTemporaries(r), 3);
  for (auto& n : stale) EXPECT_FALSE(fs::exists(root / n)) << n;
  for (auto& n : kept) EXPECT_TRUE(fs::exists(root / n)) << n;
  EXPECT_TRUE(fs::exists(outside / ".theirs.tmp-0123456789abcdef"));
  EXPECT_TRUE(h.LogContains("Removed 3 temporary files"));
}
