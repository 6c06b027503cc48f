/*
 * Turns PNG bytes into a new file in an album folder under the user's pictures folder. A save
 * checks permission, file name, album and PNG signature at the call, then finds the folder from
 * the environment and reduces the target to an album path inside it. The write is queued through
 * Answer as two steps, one that writes and one that reports, joined by a shared result pair. The
 * return value is the permission alone, so a caller learns whether the picture was saved only from
 * the callback.
 */
#include "engine/sdk/gallery.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/render/texture.h"

namespace engine::sdk {

namespace fs = std::filesystem;

std::string_view ToString(GalleryPermission p) {
  switch (p) {
    case GalleryPermission::Denied: return "Denied";
    case GalleryPermission::Granted: return "Granted";
    case GalleryPermission::ShouldAsk: return "ShouldAsk";
  }
  // Reached only by a value outside the enum. No listed value gives an empty text, so Parse never
  // accepts one.
  return "";
}

// Compares against the ToString names, case included, so both directions stay in step. Without a
// match, out keeps its old value.
bool Parse(std::string_view text, GalleryPermission& out) {
  for (auto p : {GalleryPermission::Denied, GalleryPermission::Granted, GalleryPermission::ShouldAsk})
    if (ToString(p) == text) {
      out = p;
      return true;
    }
  return false;
}

namespace {
// An unset variable and an empty one look the same to callers, and both lead to the next fallback.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// "$HOME/Pictures" or an absolute path, as user-dirs.dirs writes them.
std::string ExpandHome(std::string value, const std::string& home) {
  if (value == "$HOME") return home;
  // The cut keeps the slash: with home /home/u, $HOME/Pictures becomes /home/u/Pictures. Without a
  // home the result is empty rather than a path starting at the filesystem root.
  if (StartsWith(value, "$HOME/")) return home.empty() ? "" : home + value.substr(5);
  if (StartsWith(value, "${HOME}/")) return home.empty() ? "" : home + value.substr(7);
  return value;
}

std::string FromUserDirs(const std::string& home) {
  std::string config = Env("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored like an unset one.
  if (config.empty() || config[0] != '/') config = home.empty() ? "" : home + "/.config";
  if (config.empty()) return "";
  auto text = files::ReadText(config + "/user-dirs.dirs");
  if (!text) return "";
  std::istringstream in(*text);
  std::string line;
  while (std::getline(in, line)) {
    std::string t = Trim(line);
    if (!StartsWith(t, "XDG_PICTURES_DIR=")) continue;
    std::string v = Trim(t.substr(std::strlen("XDG_PICTURES_DIR=")));
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    // The first matching line decides; later ones are not read.
    return ExpandHome(v, home);
  }
  return "";
}

bool LooksLikePng(const std::vector<uint8_t>& d) {
  static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return d.size() > 8 && std::memcmp(d.data(), sig, 8) == 0;
}

// "name.png", then "name (1).png", "name (2).png"...
std::string Candidate(const std::string& fileName, int i) {
  if (i == 0) return fileName;
  fs::path p(fileName);
  // Only the last extension moves behind the number: a.b.png with 2 gives a.b (2).png.
  return p.stem().string() + " (" + std::to_string(i) + ")" + p.extension().string();
}

// Writes under `root`/`album` through folder handles opened without following links, so a folder
// swapped for a link after the name check cannot send the picture elsewhere. Never replaces a
// picture: the first free name wins, atomically. The full path, or empty with `error` set.
std::string WriteBeneath(const std::string& root, const std::string& album, const std::string& fileName,
                         const std::vector<uint8_t>& png, std::string& error) {
  std::error_code ec;
  fs::create_directories(root, ec);
  int dir = files::OpenFolderBeneath(root, album, true, &error);
  if (dir < 0) return "";
  files::AtomicFile f;
  // The folder handle is closed before the result is looked at, so success and failure both
  // release it.
  bool opened = f.OpenIn(dir, fileName);
  ::close(dir);
  if (!opened || !f.Write(png.data(), png.size())) {
    error = f.error();
    return "";
  }
  for (int i = 0; i < 10000; ++i) {
    std::string name = Candidate(fileName, i);
    if (f.CommitAs(name, false)) return (fs::path(root) / album / name).string();
    // Only a taken name moves on to the next number; any other failure ends the loop and is
    // reported.
    if (!f.exists()) {
      error = f.error();
      return "";
    }
  }
  error = "no free file name";
  return "";
}
}  // namespace

std::string PicturesFolder() {
  std::string home = Env("HOME");
  std::string dir = ExpandHome(Env("XDG_PICTURES_DIR"), home);
  // Each source must give an absolute path, or the next one is tried.
  if (dir.empty() || dir[0] != '/') dir = FromUserDirs(home);
  if (dir.empty() || dir[0] != '/') dir = home.empty() ? "" : home + "/Pictures";
  return dir;
}

GalleryPermission IGallery::SaveImageToGallery(const Texture2D& texture, std::string_view album,
                                               std::string_view fileName, GallerySaveCallback done) {
  return SaveImageToGallery(texture.EncodeToPNG(), album, fileName, std::move(done));
}

GalleryPermission LocalGallery::SaveImageToGallery(std::vector<uint8_t> png, std::string_view album,
                                                   std::string_view fileName, GallerySaveCallback done) {
  GalleryPermission permission = s_.permission;
  // Here the callback is never called; the returned permission is the whole answer.
  if (permission != GalleryPermission::Granted) {
    log::Warning("Gallery: permission " + std::string(ToString(permission)) + "; nothing saved");
    return permission;
  }
  // Logs at once but reports through Answer, as a finished save does. The caller still gets
  // Granted back, since only a granted call comes this far.
  auto fail = [&](const std::string& why) {
    log::Error("Gallery: " + why + "; nothing saved");
    Answer(s_.latency, s_.thread, {}, [done] {
      if (done) done(false, "");
    });
    return permission;
  };
  if (fileName.empty() || fileName == "." || fileName == ".." || fileName.find('/') != std::string_view::npos)
    return fail("refused file name \"" + std::string(fileName) + "\"");
  if (album.empty()) return fail("no album name");
  if (!LooksLikePng(png)) return fail("the picture is not PNG data");
  std::string root = PicturesFolder();
  if (root.empty()) return fail("no pictures folder (HOME is not set)");
  // Album and name come from the caller: they must stay inside the pictures folder.
  std::string target = files::SafePath(root, std::string(album) + "/" + std::string(fileName));
  if (target.empty()) return fail("refused album \"" + std::string(album) + "\"");

  // Starts as a failure with no path, so the report is right unless the write step replaces it.
  auto result = std::make_shared<std::pair<bool, std::string>>(false, "");
  // Read now, so a later change of the settings does not affect a save already queued.
  bool failWrite = s_.saveFails;
  // For root /home/u/Pictures and target /home/u/Pictures/Trip/a.png this is Trip, the album as
  // SafePath resolved it.
  std::string albumPath = fs::path(target).lexically_relative(root).parent_path().string();
  std::string name(fileName);
  Answer(s_.latency, s_.thread, [result, failWrite, root, albumPath, name, png = std::move(png)] {
    std::string error = "the save was made to fail";
    std::string path = failWrite ? "" : WriteBeneath(root, albumPath, name, png, error);
    if (!path.empty()) {
      *result = {true, path};
      log::Debug("Gallery: saved " + path);
    } else {
      log::Error("Gallery: could not save " + name + " in " + (fs::path(root) / albumPath).string() + " (" + error + ")");
    }
  }, [result, done] {
    if (done) done(result->first, result->second);
  });
  return permission;
}

}  // namespace engine::sdk
