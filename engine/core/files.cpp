#include "engine/core/files.h"

#include <unistd.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace engine::files {
namespace fs = std::filesystem;

std::optional<std::string> ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  std::string s = ss.str();
  if (s.size() >= 3 && static_cast<unsigned char>(s[0]) == 0xEF && static_cast<unsigned char>(s[1]) == 0xBB &&
      static_cast<unsigned char>(s[2]) == 0xBF)
    s.erase(0, 3);
  return s;
}

std::optional<std::vector<uint8_t>> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return data;
}

bool WriteAtomic(const std::string& path, std::string_view data) {
  std::error_code ec;
  fs::path p(path);
  if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
  if (ec) {
    log::Error("Could not create the folder of " + path + ": " + ec.message());
    return false;
  }
  std::string tmp = path + ".tmp";
  FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) {
    log::Error("Could not write " + tmp);
    return false;
  }
  bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  ok = std::fflush(f) == 0 && ok;
  ok = ::fsync(fileno(f)) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (!ok) {
    log::Error("Could not write " + tmp);
    fs::remove(tmp, ec);
    return false;
  }
  fs::rename(tmp, p, ec);
  if (ec) {
    log::Error("Could not replace " + path + ": " + ec.message());
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

bool WriteText(const std::string& path, std::string_view text) {
  if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF && static_cast<unsigned char>(text[1]) == 0xBB &&
      static_cast<unsigned char>(text[2]) == 0xBF)
    text.remove_prefix(3);
  return WriteAtomic(path, text);
}

bool WriteBytes(const std::string& path, std::span<const uint8_t> data) {
  return WriteAtomic(path, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::exists(path, ec);
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

bool DirectoryExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

bool CreateDirectories(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  fs::create_directories(path, ec);
  if (fs::is_directory(path, ec)) return true;
  log::Error("Could not create the folder " + path + (ec ? ": " + ec.message() : ""));
  return false;
}

bool DeleteFile(const std::string& path) {
  std::error_code ec;
  auto st = fs::symlink_status(path, ec);
  if (ec || !fs::exists(st) || fs::is_directory(st)) return false;
  bool removed = fs::remove(path, ec);
  if (ec) log::Error("Could not delete " + path + ": " + ec.message());
  return removed;
}

bool DeleteDirectory(const std::string& path) {
  std::error_code ec;
  if (path.empty() || !fs::is_directory(fs::symlink_status(path, ec))) return false;
  fs::remove_all(path, ec);
  if (ec) {
    log::Error("Could not delete the folder " + path + ": " + ec.message());
    return false;
  }
  return true;
}

namespace {
// `p` made absolute with every symbolic link that exists resolved; the parts that do not exist
// (and the targets of dangling links) are taken as written. Empty when links loop.
fs::path ResolveLinks(const fs::path& p) {
  std::error_code ec;
  fs::path abs = fs::absolute(p, ec);
  if (ec) return {};
  std::deque<fs::path> todo(abs.begin(), abs.end());
  fs::path out = abs.root_path();
  if (!todo.empty() && todo.front() == abs.root_path()) todo.pop_front();
  int hops = 0;
  while (!todo.empty()) {
    fs::path part = todo.front();
    todo.pop_front();
    if (part.empty() || part == "." || part == "/") continue;
    if (part == "..") {
      out = out.parent_path();
      continue;
    }
    fs::path next = out / part;
    if (fs::is_symlink(fs::symlink_status(next, ec))) {
      if (++hops > 40) return {};
      fs::path target = fs::read_symlink(next, ec);
      if (ec) return {};
      if (target.is_absolute()) out = target.root_path();
      fs::path rel = target.relative_path();
      std::vector<fs::path> parts(rel.begin(), rel.end());
      todo.insert(todo.begin(), parts.begin(), parts.end());
      continue;
    }
    out = std::move(next);
  }
  return out;
}

bool IsInside(const fs::path& inner, const fs::path& root) {
  auto r = root.begin(), i = inner.begin();
  for (; r != root.end(); ++r, ++i) {
    if (r->empty()) continue;  // a trailing separator
    if (i == inner.end() || *i != *r) return false;
  }
  return true;
}
}  // namespace

std::string SafePath(std::string_view root, std::string_view name) {
  auto refuse = [&](const char* why) {
    std::string shown;
    for (char c : name) shown += c == '\0' ? std::string("\\0") : std::string(1, c);
    log::Error("Refusing the file name '" + shown + "' under " + std::string(root) + ": " + why);
    return std::string();
  };
  if (root.empty()) return refuse("no root folder");
  if (name.empty()) return refuse("empty name");
  if (name.find('\0') != std::string_view::npos) return refuse("NUL byte");
  if (name.find('\\') != std::string_view::npos) return refuse("backslash");
  fs::path rel{std::string(name)};
  if (rel.is_absolute() || name.front() == '/') return refuse("absolute path");
  fs::path clean;
  for (auto& part : rel) {
    if (part == "..") return refuse("'..' component");
    if (part.empty() || part == ".") continue;
    clean /= part;
  }
  if (clean.empty()) return refuse("empty name");
  fs::path rootPath{std::string(root)};
  fs::path joined = rootPath / clean;
  fs::path realRoot = ResolveLinks(rootPath), realJoined = ResolveLinks(joined);
  if (realRoot.empty() || realJoined.empty()) return refuse("symbolic link loop");
  if (realJoined == realRoot || !IsInside(realJoined, realRoot)) return refuse("symbolic link leads out of the folder");
  return joined.string();
}

}  // namespace engine::files
