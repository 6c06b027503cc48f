#include "engine/core/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>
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

namespace {
std::string Errno(int e) { return std::strerror(e); }

// Eight random hex digits: temporary names nobody can guess ahead of time.
std::string UniqueSuffix() {
  static std::mutex mu;
  static std::mt19937_64 rng{std::random_device{}() ^ static_cast<uint64_t>(::getpid())};
  std::lock_guard l(mu);
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(rng()));
  return buf;
}
}  // namespace

AtomicFile::~AtomicFile() {
  Discard();
  if (dirFd_ >= 0) ::close(dirFd_);
}

std::string AtomicFile::Shown(const std::string& name) const { return shownDir_ + "/" + name; }

bool AtomicFile::Fail(std::string why) {
  error_ = std::move(why);
  failed_ = true;
  return false;
}

bool AtomicFile::Open(const std::string& path) {
  fs::path p(path);
  std::string name = p.filename().string();
  if (name.empty() || name == "." || name == "..") return Fail("Could not write " + path + ": not a file name");
  std::string dir = p.has_parent_path() ? p.parent_path().string() : ".";
  std::error_code ec;
  if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
  if (ec) return Fail("Could not write " + path + ": could not create its folder: " + ec.message());
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Fail("Could not open the folder of " + path + ": " + Errno(errno));
  shownDir_ = dir;
  bool ok = OpenIn(fd, name);
  ::close(fd);
  return ok;
}

bool AtomicFile::OpenIn(int folderFd, const std::string& name) {
  Discard();
  if (dirFd_ >= 0) ::close(dirFd_);
  dirFd_ = ::fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
  if (shownDir_.empty()) shownDir_ = "<folder>";
  name_ = name;
  error_.clear();
  failed_ = synced_ = exists_ = false;
  if (dirFd_ < 0) return Fail("Could not write " + Shown(name) + ": " + Errno(errno));
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string tmp = "." + name + ".tmp-" + UniqueSuffix();
    int fd = ::openat(dirFd_, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      fd_ = fd;
      tmpName_ = std::move(tmp);
      return true;
    }
    if (errno != EEXIST) return Fail("Could not write " + Shown(name) + ": " + Errno(errno));
  }
  return Fail("Could not write " + Shown(name) + ": no free temporary name");
}

bool AtomicFile::Write(const void* data, size_t size) {
  if (fd_ < 0 || failed_) return false;
  auto* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(fd_, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Fail("Could not write " + Shown(name_) + ": " + Errno(n < 0 ? errno : EIO));
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool AtomicFile::CommitAs(const std::string& name, bool replace) {
  exists_ = false;
  if (fd_ < 0 || failed_) {
    if (error_.empty()) error_ = "Could not write " + Shown(name) + ": not open";
    Discard();
    return false;
  }
  if (!synced_) {
    if (::fsync(fd_) != 0) {
      Fail("Could not write " + Shown(name) + ": " + Errno(errno));
      Discard();
      return false;
    }
    synced_ = true;
  }
  int rc = replace ? ::renameat(dirFd_, tmpName_.c_str(), dirFd_, name.c_str())
                   : ::renameat2(dirFd_, tmpName_.c_str(), dirFd_, name.c_str(), RENAME_NOREPLACE);
  if (rc != 0) {
    if (!replace && errno == EEXIST) {
      exists_ = true;
      return false;
    }
    Fail("Could not replace " + Shown(name) + ": " + Errno(errno));
    Discard();
    return false;
  }
  ::close(fd_);
  fd_ = -1;
  tmpName_.clear();
  ::fsync(dirFd_);  // the rename itself survives a power cut
  return true;
}

bool AtomicFile::Commit() { return CommitAs(name_, true); }

void AtomicFile::Discard() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  ::unlinkat(dirFd_, tmpName_.c_str(), 0);
  tmpName_.clear();
}

int OpenFolderBeneath(const std::string& root, std::string_view relative, bool create, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return -1;
  };
  int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return fail("could not open " + root + ": " + Errno(errno));
  std::string shown = root;
  size_t pos = 0;
  while (pos <= relative.size()) {
    size_t slash = relative.find('/', pos);
    std::string part(relative.substr(pos, slash == std::string_view::npos ? std::string_view::npos : slash - pos));
    pos = slash == std::string_view::npos ? relative.size() + 1 : slash + 1;
    if (part.empty() || part == ".") continue;
    shown += "/" + part;
    if (part == "..") {
      ::close(fd);
      return fail("refused '..' in " + shown);
    }
    if (create && ::mkdirat(fd, part.c_str(), 0777) != 0 && errno != EEXIST) {
      int e = errno;
      ::close(fd);
      return fail("could not create " + shown + ": " + Errno(e));
    }
    int next = ::openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    int e = errno;
    ::close(fd);
    if (next < 0) return fail(e == ELOOP || e == ENOTDIR ? shown + " is not a folder (a link?)" : "could not open " + shown + ": " + Errno(e));
    fd = next;
  }
  return fd;
}

bool FolderLock::Acquire(const std::string& folder, std::string* error, bool* held) {
  Release();
  if (held) *held = false;
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  std::error_code ec;
  fs::create_directories(folder, ec);
  std::string path = (fs::path(folder) / "instance.lock").string();
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return fail("could not open " + path + ": " + Errno(errno));
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    int e = errno;
    ::close(fd);
    if (e == EWOULDBLOCK) {
      if (held) *held = true;
      return fail("another instance is using " + folder);
    }
    return fail("could not lock " + path + ": " + Errno(e));
  }
  fd_ = fd;
  return true;
}

void FolderLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing drops the lock
  fd_ = -1;
}

bool RenameNoReplace(const std::string& from, const std::string& to) {
  return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

bool WriteAtomic(const std::string& path, std::string_view data, std::string* error) {
  AtomicFile f;
  if (f.Open(path) && f.Write(data.data(), data.size()) && f.Commit()) return true;
  if (error)
    *error = f.error();
  else
    log::Error(f.error());
  return false;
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
