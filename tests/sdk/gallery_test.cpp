// Saving pictures to the pictures folder of a temporary home.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/files.h"
#include "engine/render/texture.h"
#include "engine/testing/env_guard.h"
#include "sdk_fixture.h"

using namespace engine;
using sdktest::Seen;
using sdktest::SdkTest;
namespace fs = std::filesystem;

namespace {

// Begins like a PNG file and breaks off right after the IHDR name, so it cannot be decoded as a
// picture. That is enough here: the byte saves are checked by comparing the file's content with
// this vector, and a save that must be turned down for its content passes other bytes.
const std::vector<uint8_t> kPng = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};

// Gives a test its own home folder under the harness's data directory and points the environment
// at it, so the pictures folder is worked out from files and variables the test controls.
class GalleryTest : public SdkTest {
 protected:
  test::EnvGuard env;
  fs::path home;
  // With these three settings the folder starts out as home/Pictures, which the first check of the
  // first test confirms. Tests that want another folder change the environment afterwards, and the
  // new value counts from the next lookup.
  void SetUp() override {
    home = h.dataDir() / "home";
    fs::create_directories(home);
    // Set takes the value through a pointer, so the text needs a named string to point at.
    std::string homeText = home.string();
    env.Set("HOME", &homeText);
    env.Set("XDG_PICTURES_DIR", nullptr);
    env.Set("XDG_CONFIG_HOME", nullptr);
  }
  // What the callback reported. "called" is kept apart from "success" so that a save that never
  // answered can be told from one that answered with a failure.
  struct Saved {
    bool called = false, success = false;
    std::string path;
    Seen seen;
  };
  // Asks for a save and hands back the permission answer at once, while the outcome reaches "out"
  // later, during a harness advance. The callback holds "out" by reference, so the Saved object
  // must stay alive until that advance is over.
  sdk::GalleryPermission Save(Saved& out, std::string_view album, std::string_view name,
                              std::vector<uint8_t> data = kPng) {
    return sdk::Gallery().SaveImageToGallery(std::move(data), album, name, [&out](bool ok, const std::string& p) {
      out.called = true;
      out.success = ok;
      out.path = p;
      out.seen.Hit();
    });
  }
};

// The sources are added from weakest to strongest and the earlier ones stay in place, so each
// check shows that the newer source wins over those below it and not just that it is read.
TEST_F(GalleryTest, ThePicturesFolderFollowsXdgThenUserDirsThenHome) {
  EXPECT_EQ(sdk::PicturesFolder(), (home / "Pictures").string());

  fs::create_directories(home / ".config");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the folder is looked up. The reader has to pass over a comment and another key, and to
  // expand $HOME, which turns the last line into home/Bilder.
  std::ofstream(home / ".config/user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                    "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                    "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  EXPECT_EQ(sdk::PicturesFolder(), (home / "Bilder").string());

  fs::create_directories(home / "cfg");
  std::ofstream(home / "cfg/user-dirs.dirs") << "XDG_PICTURES_DIR=\"/srv/pictures\"\n";
  std::string cfg = (home / "cfg").string();
  // The file in home/.config still names Bilder, so the answer /srv/pictures proves that the
  // lookup moved to the new configuration folder. It also shows an absolute path being taken as it
  // stands.
  env.Set("XDG_CONFIG_HOME", &cfg);
  EXPECT_EQ(sdk::PicturesFolder(), "/srv/pictures");

  std::string direct = (home / "direct").string();
  env.Set("XDG_PICTURES_DIR", &direct);
  EXPECT_EQ(sdk::PicturesFolder(), direct);
}

// The "pics" folder is not created by the test, so the first save has to make both it and the
// album.
TEST_F(GalleryTest, APictureIsSavedInItsAlbumAndNeverOverwritesAnother) {
  std::string pictures = (home / "pics").string();
  env.Set("XDG_PICTURES_DIR", &pictures);
  Saved first, second;
  EXPECT_EQ(Save(first, "Pomble Cooking", "Screenshot20240101010101.png"), sdk::GalleryPermission::Granted);
  EXPECT_FALSE(first.called) << "the outcome comes later";
  h.Advance(0.2);
  ASSERT_TRUE(first.called);
  EXPECT_TRUE(first.success);
  EXPECT_TRUE(first.seen.onMain);
  EXPECT_EQ(first.path, pictures + "/Pomble Cooking/Screenshot20240101010101.png");
  EXPECT_EQ(files::ReadBytes(first.path), kPng);

  // The same album and name again: the number goes before the extension, and the first file stays
  // where it was.
  Save(second, "Pomble Cooking", "Screenshot20240101010101.png");
  h.Advance(0.2);
  ASSERT_TRUE(second.success);
  EXPECT_EQ(second.path, pictures + "/Pomble Cooking/Screenshot20240101010101 (1).png");
  EXPECT_TRUE(fs::exists(first.path));
  std::vector<std::string> names;
  for (auto& e : fs::directory_iterator(pictures + "/Pomble Cooking")) names.push_back(e.path().filename().string());
  // Directory iteration has no fixed order. After sorting, the " (1)" name comes first because a
  // space sorts before the dot.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Screenshot20240101010101 (1).png", "Screenshot20240101010101.png"}))
      << "no temporary file is left";
}

// The names are checked when the save is asked and the write happens later: an album folder
// swapped for a link in between, or a link planted where the old writer put its temporary file,
// must not take the picture anywhere else.
TEST_F(GalleryTest, LinksPlantedBeforeTheWriteAreNotFollowed) {
  fs::path album = home / "Pictures" / "Album";
  fs::path elsewhere = home / "elsewhere";
  fs::create_directories(album);
  fs::create_directories(elsewhere);
  Saved swapped;
  Save(swapped, "Album", "a.png");
  // Removing a folder this way works only while it is empty, so this line also relies on the write
  // not having started inside Save.
  fs::remove(album);
  fs::create_directory_symlink(elsewhere, album);
  h.Advance(0.2);
  ASSERT_TRUE(swapped.called);
  EXPECT_FALSE(swapped.success);
  EXPECT_TRUE(fs::is_empty(elsewhere));
  EXPECT_TRUE(h.LogContains("Gallery: could not save a.png"));

  // Album is a link by now, and removing a link leaves its target alone, so "elsewhere" is still
  // there for the second half.
  fs::remove(album);
  fs::create_directories(album);
  std::ofstream(elsewhere / "victim.png") << "theirs";
  // The link carries the picture's name with ".tmp" added. A writer that opened that path would
  // replace the text in victim.png, which the last check reads back.
  fs::create_symlink(elsewhere / "victim.png", album / "b.png.tmp");
  Saved planted;
  Save(planted, "Album", "b.png");
  h.Advance(0.2);
  ASSERT_TRUE(planted.success);
  EXPECT_EQ(files::ReadBytes((album / "b.png").string()), kPng);
  // A file that cannot be read becomes an empty text here, which differs from "theirs" and fails
  // the check.
  EXPECT_EQ(files::ReadText((elsewhere / "victim.png").string()).value_or(""), "theirs");
}

// A round trip: the texture is encoded and written, then the file is read and decoded again, so
// the check covers the picture and not merely the existence of a file.
TEST_F(GalleryTest, ATextureIsSavedAsPng) {
  auto tex = Texture2D::Create(4, 2);
  tex->Fill(Color(1, 0, 0, 1));
  Saved saved;
  sdk::Gallery().SaveImageToGallery(*tex, "Album", "red.png", [&](bool ok, const std::string& p) {
    saved.called = true;
    saved.success = ok;
    saved.path = p;
  });
  h.Advance(0.2);
  ASSERT_TRUE(saved.success);
  auto bytes = files::ReadBytes(saved.path);
  ASSERT_TRUE(bytes);
  // Starts at 1 by 1, so a width of 4 can only have come from the decoded file.
  Texture2D back(1, 1);
  ASSERT_TRUE(back.LoadImage(*bytes));
  EXPECT_EQ(back.width(), 4);
  EXPECT_EQ(back.GetPixels32()[0], Color32(255, 0, 0, 255));
}

TEST_F(GalleryTest, PermissionAndSaveFailuresAreReportedApart) {
  sdk::Local<sdk::LocalGallery>().config().permission = sdk::GalleryPermission::Denied;
  Saved denied;
  EXPECT_EQ(Save(denied, "Album", "a.png"), sdk::GalleryPermission::Denied);
  h.Advance(0.2);
  EXPECT_FALSE(denied.called) << "a refused permission is the whole answer";
  EXPECT_FALSE(fs::exists(home / "Pictures"));

  sdk::Local<sdk::LocalGallery>().config().permission = sdk::GalleryPermission::Granted;
  // Permission is granted again and the failure is scripted, so the return value says Granted
  // while the callback says no.
  sdk::Local<sdk::LocalGallery>().config().saveFails = true;
  Saved failed;
  EXPECT_EQ(Save(failed, "Album", "a.png"), sdk::GalleryPermission::Granted);
  h.Advance(0.2);
  ASSERT_TRUE(failed.called);
  EXPECT_FALSE(failed.success);

  sdk::Local<sdk::LocalGallery>().config().saveFails = false;
  fs::create_directories(home / "Pictures");
  // A regular file takes the album's place, so the album folder cannot be made. This failure comes
  // from the disk and not from the script.
  std::ofstream(home / "Pictures/Blocked") << "a file where the album folder should be";
  Saved blocked;
  Save(blocked, "Blocked", "a.png");
  h.Advance(0.2);
  ASSERT_TRUE(blocked.called);
  EXPECT_FALSE(blocked.success);
  EXPECT_TRUE(h.LogContains("Gallery: could not save a.png"));

  Saved notPng;
  // Content that is not a PNG is also reported through the callback and the log, separately from
  // the permission.
  Save(notPng, "Album", "a.png", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0});
  h.Advance(0.2);
  ASSERT_TRUE(notPng.called);
  EXPECT_FALSE(notPng.success);
  EXPECT_TRUE(h.LogContains("not PNG data"));
}

// The refused names climb out, are absolute, hold a separator where none is allowed, or are empty
// or only dots. "a/../.." hides its climb: from Pictures/a it goes up to Pictures and then to the
// home folder, where a.png would land.
TEST_F(GalleryTest, AlbumAndFileNamesStayInsideThePicturesFolder) {
  struct Case {
    const char* album;
    const char* file;
  } refused[] = {{"../outside", "a.png"}, {"/tmp", "a.png"},     {"a\\b", "a.png"}, {"", "a.png"},
                 {"a/../..", "a.png"},    {"Album", "../a.png"}, {"Album", "x/a.png"}, {"Album", ""},
                 {"Album", ".."},         {"Album", "."},         {"Escape", "a.png"}};
  // An album that is a link to somewhere else is outside too.
  fs::create_directories(home / "Pictures");
  fs::create_directories(home / "elsewhere");
  fs::create_directory_symlink(home / "elsewhere", home / "Pictures/Escape");
  for (auto& c : refused) {
    Saved s;
    Save(s, c.album, c.file);
    h.Advance(0.2);
    // A refused name still gets its callback, so the app is not left waiting.
    ASSERT_TRUE(s.called) << c.album << " " << c.file;
    EXPECT_FALSE(s.success) << c.album << " " << c.file;
  }
  EXPECT_FALSE(fs::exists(h.dataDir() / "a.png"));
  EXPECT_FALSE(fs::exists(home / "a.png"));
  EXPECT_TRUE(fs::is_empty(home / "elsewhere"));
  // Nested albums and a leading "./" remain inside the folder and are accepted.
  for (const char* album : {"Cooking/2024", "./Cooking"}) {
    Saved fine;
    Save(fine, album, "a.png");
    h.Advance(0.2);
    EXPECT_TRUE(fine.success) << album;
    // Both sides are normalised because "./Cooking" and "Cooking" name the same folder but differ
    // as text.
    EXPECT_EQ(fs::path(fine.path).parent_path().lexically_normal(),
              (home / "Pictures" / album).lexically_normal()) << album;
  }
}

}  // namespace
