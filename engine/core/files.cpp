/*
 * Reads, writes, renames and deletes files for the engine, reporting failures by return value plus
 * an error text or a log line. The "Beneath" calls split a relative name, open its folder by
 * descriptor without following links below the root, and then act on the last part through that
 * descriptor. Writing goes through AtomicFile: a temporary file beside the target is filled,
 * synced and renamed over it, in the order open, write, commit. The calls that take a plain path
 * follow links as the system does; SafePath checks such a path by resolving its links first.
 */
#include "engine/core/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>
#include <deque>
#include <filesystem>

#include "engine/core/log.h"

namespace engine::files {
namespace fs = std::filesystem;

namespace {
std::string Errno(int e) { return std::strerror(e); }

// The words are made to follow "is" or "it is" in messages. ReadPath also compares them, so a
// change here must be repeated there.
const char* KindName(mode_t m) {
  if (S_ISFIFO(m)) return "a FIFO";
  if (S_ISCHR(m) || S_ISBLK(m)) return "a device";
  if (S_ISSOCK(m)) return "a socket";
  if (S_ISDIR(m)) return "a folder";
  return "not a regular file";
}

// Reads an open descriptor to its end (sizes from fstat are not trusted: /proc files say 0).
bool ReadAll(int fd, std::string& out) {
  // Appends to `out`, so on failure the part already read stays in it; callers drop the string
  // then. An interrupted read is tried again, and only a read of 0 bytes counts as the end.
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    out.append(buf, static_cast<size_t>(n));
  }
}

// Opens without blocking (a FIFO would wait for a writer for ever) and keeps only regular files.
// -1 with `why` empty when there is nothing there.
int OpenRegular(int dirFd, const char* name, int flags, std::string& why) {
  int fd = ::openat(dirFd, name, flags | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    int e = errno;
    // An absent file leaves `why` empty, which is how callers tell "nothing there" from a refusal
    // worth reporting.
    if (e == ENOENT) return -1;
    // With O_NOFOLLOW in `flags`, openat answers ELOOP when the last part of the name is a link.
    why = e == ELOOP ? "is a link" : Errno(e);
    return -1;
  }
  struct stat st {};
  // The kind is checked on the open descriptor rather than on the name, so the file checked is the
  // very one that will be read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = std::string("is ") + KindName(st.st_mode);
    ::close(fd);
    return -1;
  }
  // Non-blocking mode was wanted only for the open; the caller gets a descriptor with ordinary
  // reads, and has to close it.
  int fl = ::fcntl(fd, F_GETFL);
  if (fl >= 0) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  return fd;
}

std::optional<std::string> ReadPath(const std::string& path) {
  std::string why;
  int fd = OpenRegular(AT_FDCWD, path.c_str(), O_RDONLY, why);
  if (fd < 0) {
    // A folder is just "not a file"; a FIFO or a device is worth saying (it would have hung).
    if (why == "is a FIFO" || why == "is a device" || why == "is a socket")
      log::Error("Refusing to read " + path + ": it " + why);
    // A missing file, a folder and a failed open all end here alike: the caller learns only that
    // there is no content.
    return std::nullopt;
  }
  std::string data;
  bool ok = ReadAll(fd, data);
  ::close(fd);
  if (!ok) return std::nullopt;
  return data;
}

// Removes one UTF-8 byte order mark, the bytes EF BB BF, from the front. Shorter strings are left
// alone by the size check, which must come before the indexing.
void DropBom(std::string& s) {
  if (s.size() >= 3 && static_cast<unsigned char>(s[0]) == 0xEF && static_cast<unsigned char>(s[1]) == 0xBB &&
      static_cast<unsigned char>(s[2]) == 0xBF)
    s.erase(0, 3);
}
}  // namespace

std::optional<std::string> ReadText(const std::string& path) {
  auto s = ReadPath(path);
  if (s) DropBom(*s);
  return s;
}

// Gives the bytes exactly as stored; unlike ReadText it keeps a leading byte order mark.
std::optional<std::vector<uint8_t>> ReadBytes(const std::string& path) {
  auto s = ReadPath(path);
  if (!s) return std::nullopt;
  return std::vector<uint8_t>(s->begin(), s->end());
}

namespace {
// Eight random hex digits: temporary names nobody can guess ahead of time.
std::string UniqueSuffix() {
  // The generator is shared by all threads, so drawing from it needs the lock. The process id is
  // mixed into the seed to set processes apart.
  static std::mutex mu;
  static std::mt19937_64 rng{std::random_device{}() ^ static_cast<uint64_t>(::getpid())};
  std::lock_guard l(mu);
  // Sixteen hex digits and the terminator make 17. IsTemporaryName counts on exactly sixteen
  // lower-case digits, so the format and that test must change together.
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(rng()));
  return buf;
}
}  // namespace

// A file that was never committed is removed here. Discard has to run before the folder is closed,
// because it unlinks the temporary through dirFd_.
AtomicFile::~AtomicFile() {
  Discard();
  if (dirFd_ >= 0) ::close(dirFd_);
}

std::string AtomicFile::Shown(const std::string& name) const { return shownDir_ + "/" + name; }

// Marks the whole file as failed: later writes return false at once and a commit is refused,
// keeping the first message. It returns false so callers can write "return Fail(...)".
bool AtomicFile::Fail(std::string why) {
  error_ = std::move(why);
  failed_ = true;
  return false;
}

bool AtomicFile::Open(const std::string& path) {
  fs::path p(path);
  std::string name = p.filename().string();
  // A path ending in a slash has an empty filename and is refused here too, before any folder is
  // created.
  if (name.empty() || name == "." || name == "..") return Fail("Could not write " + path + ": not a file name");
  std::string dir = p.has_parent_path() ? p.parent_path().string() : ".";
  std::error_code ec;
  if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
  if (ec) return Fail("Could not write " + path + ": could not create its folder: " + ec.message());
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Fail("Could not open the folder of " + path + ": " + Errno(errno));
  // Set before OpenIn, which otherwise puts a placeholder into its messages.
  shownDir_ = dir;
  bool ok = OpenIn(fd, name);
  ::close(fd);
  return ok;
}

bool AtomicFile::OpenIn(int folderFd, const std::string& name) {
  // An earlier unfinished file is dropped first, while dirFd_ still names the folder its temporary
  // lives in; only then is that folder replaced.
  Discard();
  if (dirFd_ >= 0) ::close(dirFd_);
  // Keeps its own copy of the folder descriptor, so the caller may close `folderFd` as soon as
  // this returns. Commit and Discard work relative to this copy.
  dirFd_ = ::fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
  if (shownDir_.empty()) shownDir_ = "<folder>";
  name_ = name;
  error_.clear();
  failed_ = synced_ = exists_ = false;
  if (dirFd_ < 0) return Fail("Could not write " + Shown(name) + ": " + Errno(errno));
  for (int attempt = 0; attempt < 100; ++attempt) {
    // The temporary sits in the target's own folder, since a rename cannot cross file systems. For
    // "a.json" the name is ".a.json.tmp-" followed by sixteen hex digits, a form
    // RemoveStaleTemporaries recognises after a crash.
    std::string tmp = "." + name + ".tmp-" + UniqueSuffix();
    // O_EXCL makes the open fail if the name exists in any form, so no other file is overwritten.
    // Only that failure, EEXIST, earns another name; the rest end the loop.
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

// Can be called several times to add data piece by piece. One failure spoils the file for good, so
// a partly written temporary never gets committed.
bool AtomicFile::Write(const void* data, size_t size) {
  if (fd_ < 0 || failed_) return false;
  auto* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(fd_, p, size);
    if (n < 0 && errno == EINTR) continue;
    // A write that takes 0 bytes sets no errno and would repeat for ever, so it is reported as
    // EIO.
    if (n <= 0) return Fail("Could not write " + Shown(name_) + ": " + Errno(n < 0 ? errno : EIO));
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Publishes the temporary as `name` in the open folder. With `replace` false an existing target
// sets exists_ and returns false but keeps the temporary open, so the caller may try another name;
// other failures discard it.
bool AtomicFile::CommitAs(const std::string& name, bool replace) {
  exists_ = false;
  if (fd_ < 0 || failed_) {
    if (error_.empty()) error_ = "Could not write " + Shown(name) + ": not open";
    Discard();
    return false;
  }
  // The data is flushed before the rename, so that after a power cut the name does not point at
  // contents that never reached the disk. synced_ spares a second flush when the commit is retried
  // under another name.
  if (!synced_) {
    if (::fsync(fd_) != 0) {
      Fail("Could not write " + Shown(name) + ": " + Errno(errno));
      Discard();
      return false;
    }
    synced_ = true;
  }
  // RENAME_NOREPLACE lets the kernel test and rename in one step; checking for the name beforehand
  // would leave a gap in which another process could create it.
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
  // With fd_ at -1 a later Discard, also the one in the destructor, does nothing, so the committed
  // file is left alone.
  fd_ = -1;
  tmpName_.clear();
  ::fsync(dirFd_);  // the rename itself survives a power cut
  return true;
}

bool AtomicFile::Commit() { return CommitAs(name_, true); }

// Closes and unlinks the temporary, if there is one. error_ is left as it is, so the reason is
// still there after a failed commit has cleaned up.
void AtomicFile::Discard() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  ::unlinkat(dirFd_, tmpName_.c_str(), 0);
  tmpName_.clear();
}

namespace {
// openat2 when the kernel has it: the whole route in one call, links and ".." refused by the
// kernel. -1 with errno ENOSYS (or EPERM under a sandbox that forbids it) means "not here".
int OpenAt2Beneath(int dirFd, const std::string& relative) {
#ifdef SYS_openat2
  // Remembered for the whole process, so the kernel is asked once and not on every open. Relaxed
  // order is enough: a thread that sees the old value merely makes one more failing call.
  static std::atomic<bool> missing{false};
  if (missing.load(std::memory_order_relaxed)) {
    errno = ENOSYS;
    return -1;
  }
  struct open_how how {};
  how.flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
  int fd = static_cast<int>(::syscall(SYS_openat2, dirFd, relative.c_str(), &how, sizeof how));
  // The different ways of saying "cannot be used here" are folded into ENOSYS, the one value on
  // which OpenFolder falls back to walking the route itself.
  if (fd < 0 && (errno == ENOSYS || errno == EPERM || errno == E2BIG)) {
    missing = true;
    errno = ENOSYS;
  }
  return fd;
#else
  (void)dirFd;
  (void)relative;
  errno = ENOSYS;
  return -1;
#endif
}

// The parts of a relative path, or why it is refused.
bool SplitRelative(std::string_view relative, std::vector<std::string>& parts, std::string& why) {
  // "a//b/./c" gives a, b, c: empty and "." parts are skipped. An empty path, or just ".",
  // succeeds with no parts, so callers that need a file name must check for that.
  parts.clear();
  // The comma sets the reason and then returns false; the same form is used for the other refusals
  // below.
  if (relative.find('\0') != std::string_view::npos) return why = "NUL byte", false;
  if (relative.find('\\') != std::string_view::npos) return why = "backslash", false;
  if (!relative.empty() && relative.front() == '/') return why = "absolute path", false;
  size_t pos = 0;
  while (pos <= relative.size()) {
    size_t slash = relative.find('/', pos);
    std::string_view part = relative.substr(pos, slash == std::string_view::npos ? std::string_view::npos : slash - pos);
    // After the last part `pos` goes one past the size, which ends the loop. For "a/b" it runs 0,
    // 2, 4 with a size of 3.
    pos = slash == std::string_view::npos ? relative.size() + 1 : slash + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") return why = "'..' component", false;
    parts.emplace_back(part);
  }
  return true;
}

// Joins the first `count` parts with "/". Locate passes one less than the total to get the folder;
// with a single part that gives "", meaning the root itself.
std::string JoinParts(const std::vector<std::string>& parts, size_t count) {
  std::string out;
  for (size_t i = 0; i < count; ++i) out += (i ? "/" : "") + parts[i];
  return out;
}
}  // namespace

namespace {
// OpenFolderBeneath, also telling the errno of the failure (ENOENT: a folder is missing).
int OpenFolder(const std::string& root, std::string_view relative, bool create, std::string* error, int& err) {
  // Returns a descriptor the caller must close, or -1 with `err` and the text set. Names refused
  // before any system call report EINVAL, so they cannot be mistaken for a missing folder.
  err = 0;
  auto fail = [&](std::string why, int e = EINVAL) {
    err = e;
    if (error) *error = std::move(why);
    return -1;
  };
  std::vector<std::string> parts;
  std::string why;
  if (!SplitRelative(relative, parts, why)) return fail("refused " + std::string(relative) + " under " + root + ": " + why);
  int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT && create) {
    // The root is the caller's to choose (the data folder on a first start): made as given.
    std::error_code ec;
    fs::create_directories(root, ec);
    // The result of create_directories is not looked at: if it failed, this second open fails as
    // well and its errno is reported below.
    fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  if (fd < 0) {
    int e = errno;
    return fail("could not open " + root + ": " + Errno(e), e);
  }
  // The route is the root itself, so its descriptor goes straight to the caller.
  if (parts.empty()) return fd;
  // openat2 opens but does not make folders, so the create case always takes the step-by-step walk
  // below.
  if (!create) {
    int next = OpenAt2Beneath(fd, JoinParts(parts, parts.size()));
    // Any answer other than ENOSYS is final, success or not. Only a missing system call falls
    // through to the walk, with `fd` still open on the root.
    if (next >= 0 || errno != ENOSYS) {
      // Saved before close, which may overwrite errno.
      int e = errno;
      ::close(fd);
      if (next >= 0) return next;
      std::string shown = root + "/" + JoinParts(parts, parts.size());
      if (e == ELOOP || e == EXDEV || e == ENOTDIR) return fail(shown + " is not a folder (a link on the way?)", e);
      return fail("could not open " + shown + ": " + Errno(e), e);
    }
  }
  std::string shown = root;
  // O_NOFOLLOW guards only the last part of a path, so the route is opened one part at a time,
  // each from the descriptor of the folder before it. A link in any position is thereby refused,
  // and renaming a folder already passed does not redirect the walk.
  for (const std::string& part : parts) {
    shown += "/" + part;
    // EEXIST is fine, also when another process made the folder just now. Whether it really is a
    // folder is settled by the openat that follows.
    if (create && ::mkdirat(fd, part.c_str(), 0777) != 0 && errno != EEXIST) {
      int e = errno;
      ::close(fd);
      return fail("could not create " + shown + ": " + Errno(e), e);
    }
    int next = ::openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    int e = errno;
    ::close(fd);
    if (next < 0)
      return fail(e == ELOOP || e == ENOTDIR ? shown + " is not a folder (a link?)" : "could not open " + shown + ": " + Errno(e), e);
    fd = next;
  }
  return fd;
}
}  // namespace

int OpenFolderBeneath(const std::string& root, std::string_view relative, bool create, std::string* error) {
  int err = 0;
  return OpenFolder(root, relative, create, error, err);
}

namespace {
// The folder of `relative` opened beneath `root`, and the file's name in it.
struct Place {
  int dir = -1;
  std::string name, shown;
  bool missing = false;  // a folder of the route is not there
  ~Place() {
    if (dir >= 0) ::close(dir);
  }
};

// Splits `relative` into folder and last part and opens the folder into `p`, whose destructor
// closes it. False with `missing` set and `error` empty means a folder on the way, or the root,
// does not exist; that happens only without `create`. Other failures fill `error`.
bool Locate(const std::string& root, std::string_view relative, bool create, Place& p, std::string& error) {
  std::vector<std::string> parts;
  std::string why;
  if (!SplitRelative(relative, parts, why) || parts.empty()) {
    std::string shown;
    // A NUL byte is spelled out as \0 so that it shows in the message.
    for (char c : relative) shown += c == '\0' ? std::string("\\0") : std::string(1, c);
    error = "Refusing the file name '" + shown + "' under " + root + ": " + (why.empty() ? "empty name" : why);
    return false;
  }
  p.name = parts.back();
  p.shown = root + "/" + JoinParts(parts, parts.size());
  std::string folder = JoinParts(parts, parts.size() - 1);
  int err = 0;
  p.dir = OpenFolder(root, folder, create, &why, err);
  if (p.dir < 0) {
    if (!create && err == ENOENT) {
      p.missing = true;
      return false;
    }
    error = "Refusing " + p.shown + ": " + why;
    return false;
  }
  return true;
}

// Puts `why` in `error` when given, else logs it; always false.
bool Report(std::string* error, const std::string& why) {
  if (error)
    *error = why;
  else if (!why.empty())
    log::Error(why);
  return false;
}

// Empty result with an empty error means the file is not there; with a text it was refused or
// failed. That is why the error is cleared first: a caller reusing its string would otherwise see
// an old reason.
std::optional<std::string> ReadBeneath(const std::string& root, std::string_view relative, std::string* error) {
  if (error) error->clear();
  Place p;
  std::string why;
  if (!Locate(root, relative, false, p, why)) {
    Report(error, why);
    return std::nullopt;
  }
  int fd = OpenRegular(p.dir, p.name.c_str(), O_RDONLY | O_NOFOLLOW, why);
  if (fd < 0) {
    if (!why.empty()) Report(error, "Refusing to read " + p.shown + ": it " + why);
    return std::nullopt;
  }
  std::string data;
  bool ok = ReadAll(fd, data);
  // Taken before close, so the message names the read's own failure.
  int e = errno;
  ::close(fd);
  if (!ok) {
    Report(error, "Could not read " + p.shown + ": " + Errno(e));
    return std::nullopt;
  }
  return data;
}
}  // namespace

std::optional<std::string> ReadTextBeneath(const std::string& root, std::string_view relative, std::string* error) {
  auto s = ReadBeneath(root, relative, error);
  if (s) DropBom(*s);
  return s;
}

std::optional<std::vector<uint8_t>> ReadBytesBeneath(const std::string& root, std::string_view relative,
                                                     std::string* error) {
  auto s = ReadBeneath(root, relative, error);
  if (!s) return std::nullopt;
  return std::vector<uint8_t>(s->begin(), s->end());
}

// Missing folders below `root`, and `root` itself, are created on the way.
bool AtomicFile::OpenBeneath(const std::string& root, std::string_view relative) {
  Discard();
  Place p;
  std::string why;
  if (!Locate(root, relative, true, p, why)) return Fail(why);
  // Takes the name and its slash off the end: "/data/saves/a.json" has 18 characters, less 6 for
  // "a.json" and 1 for the slash leaves the 11 of "/data/saves".
  std::string folder = p.shown.substr(0, p.shown.size() - p.name.size() - 1);
  shownDir_ = folder;
  // OpenIn copies the descriptor, so it does not matter that `p` closes its own on return.
  return OpenIn(p.dir, p.name);
}

bool WriteAtomicBeneath(const std::string& root, std::string_view relative, std::string_view data, std::string* error) {
  AtomicFile f;
  // Each step runs only if the one before succeeded. On failure the destructor of `f` removes the
  // temporary, and the old target is untouched unless the rename was done.
  if (f.OpenBeneath(root, relative) && f.Write(data.data(), data.size()) && f.Commit()) return true;
  return Report(error, f.error());
}

namespace {
// Cuts a last line without its "\n" off (an earlier run died or hit a full disk mid-line).
// Returns the size of what stays, or -1.
off_t CutTornTail(int fd, const std::string& shown) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return -1;
  off_t size = st.st_size;
  if (size == 0) return 0;
  char last = 0;
  if (::pread(fd, &last, 1, size - 1) != 1) return -1;
  if (last == '\n') return size;
  off_t keep = 0;
  char buf[4096];
  // Searches backwards in blocks of up to 4096 bytes for the last newline. The final byte is known
  // not to be one, so the search ends before it. "ab\ncd" has size 5: the newline at offset 2
  // gives keep = 3, and 2 bytes are cut. With no newline at all keep stays 0 and the file is
  // emptied.
  for (off_t end = size - 1; end > 0;) {
    off_t from = end > static_cast<off_t>(sizeof buf) ? end - static_cast<off_t>(sizeof buf) : 0;
    ssize_t n = ::pread(fd, buf, static_cast<size_t>(end - from), from);
    // A short read means the file changed or failed underneath; nothing is cut on such evidence.
    if (n != end - from) return -1;
    const void* nl = ::memrchr(buf, '\n', static_cast<size_t>(n));
    if (nl) {
      keep = from + (static_cast<const char*>(nl) - buf) + 1;
      break;
    }
    end = from;
  }
  if (::ftruncate(fd, keep) != 0) return -1;
  log::Warning("Cut a torn last line (" + std::to_string(size - keep) + " bytes) off " + shown);
  return keep;
}
}  // namespace

// Adds `line` and a newline to the file, creating it and its folders if needed. A torn last line
// is cut off first, so the new line cannot be glued to its remains. The data is not synced to disk
// here.
bool AppendLineBeneath(const std::string& root, std::string_view relative, std::string_view line, std::string* error) {
  if (error) error->clear();
  Place p;
  std::string why;
  if (!Locate(root, relative, true, p, why)) return Report(error, why);
  // Read and write: the tail is read to repair it. Without blocking: a FIFO would wait here.
  int fd = ::openat(p.dir, p.name.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    int e = errno;
    return Report(error, "Refusing to append to " + p.shown + ": " +
                             (e == ELOOP ? std::string("it is a link") : e == ENXIO ? std::string("it is a FIFO") : Errno(e)));
  }
  struct stat st {};
  // A file with a second hard link is also reachable under another name, perhaps outside `root`,
  // so appending would change that one too.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
    ::close(fd);
    return Report(error, "Refusing to append to " + p.shown + ": it is " +
                             (S_ISREG(st.st_mode) ? std::string("a file with other hard links") : std::string(KindName(st.st_mode))));
  }
  // The size after the repair, and so the place to cut back to if the write below stops halfway.
  off_t start = CutTornTail(fd, p.shown);
  if (start < 0) {
    int e = errno;
    ::close(fd);
    return Report(error, "Could not append to " + p.shown + ": " + Errno(e));
  }
  // Line and newline go out in one buffer, normally in a single write, so that the text rarely
  // stands in the file without its end.
  std::string whole;
  whole.reserve(line.size() + 1);
  whole.append(line);
  whole.push_back('\n');
  const char* data = whole.data();
  size_t left = whole.size();
  while (left > 0) {
    ssize_t n = ::write(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      int e = n < 0 ? errno : EIO;
      // Whole or nothing: what part of the line got in comes off again.
      if (::ftruncate(fd, start) != 0) log::Error("Could not cut a partly written line off " + p.shown + ": " + Errno(errno));
      ::close(fd);
      return Report(error, "Could not append to " + p.shown + ": " + Errno(e));
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  ::close(fd);
  return true;
}

// False without an error text means there was nothing to delete. unlinkat takes away the name
// itself: a link is removed, not what it points to.
bool DeleteBeneath(const std::string& root, std::string_view relative, std::string* error) {
  if (error) error->clear();
  Place p;
  std::string why;
  if (!Locate(root, relative, false, p, why)) return p.missing ? false : Report(error, why);
  if (::unlinkat(p.dir, p.name.c_str(), 0) == 0) return true;
  if (errno == ENOENT) return false;
  return Report(error, "Could not delete " + p.shown + ": " + Errno(errno));
}

namespace {
// Empties the folder open at `fd` (links and files unlinked, folders entered without following
// links); false on the first failure.
bool EmptyFolder(int fd, int depth, std::string& why) {
  // Each level keeps a descriptor open and a stack frame in use, so the depth is bounded. Reaching
  // the limit counts as a failure, and what was deleted before stays deleted.
  if (depth > 64) return why = "folders nested too deep", false;
  // fdopendir takes over the descriptor it is given and closedir closes it, so a copy is handed in
  // and `fd` stays usable for the unlinkat calls. The copy shares its read position with `fd`,
  // which should therefore be freshly opened.
  int dup = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  DIR* d = dup >= 0 ? ::fdopendir(dup) : nullptr;
  if (!d) {
    if (dup >= 0) ::close(dup);
    return why = Errno(errno), false;
  }
  // All names are collected before the first delete, because removing entries while readdir is
  // running can upset the listing.
  std::vector<std::string> names;
  while (dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (n != "." && n != "..") names.push_back(std::move(n));
  }
  ::closedir(d);
  for (const std::string& n : names) {
    // Deleting as a file is tried first, which spares a stat per entry. An entry that vanished
    // meanwhile counts as done.
    if (::unlinkat(fd, n.c_str(), 0) == 0 || errno == ENOENT) continue;
    // EISDIR is Linux's answer to unlinking a folder and EPERM the one POSIX names; either leads
    // on to opening it as a folder. Other errors end the work.
    if (errno != EISDIR && errno != EPERM) return why = n + ": " + Errno(errno), false;
    int sub = ::openat(fd, n.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (sub < 0) return why = n + ": " + Errno(errno), false;
    bool ok = EmptyFolder(sub, depth + 1, why);
    ::close(sub);
    if (!ok) return false;
    if (::unlinkat(fd, n.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT) return why = n + ": " + Errno(errno), false;
  }
  return true;
}
}  // namespace

// Deletes a folder with all its contents. It is opened without following links, so a link to a
// folder is refused and its target kept. A failure partway leaves the tree partly deleted.
bool DeleteTreeBeneath(const std::string& root, std::string_view relative, std::string* error) {
  if (error) error->clear();
  Place p;
  std::string why;
  if (!Locate(root, relative, false, p, why)) return p.missing ? false : Report(error, why);
  int fd = ::openat(p.dir, p.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    int e = errno;
    if (e == ENOENT) return false;
    return Report(error, "Refusing to delete " + p.shown + ": " +
                             (e == ELOOP || e == ENOTDIR ? std::string("it is not a folder (a link?)") : Errno(e)));
  }
  bool ok = EmptyFolder(fd, 0, why);
  ::close(fd);
  // The folder itself goes last, as rmdir accepts only an empty one.
  if (ok && ::unlinkat(p.dir, p.name.c_str(), AT_REMOVEDIR) != 0) {
    ok = false;
    why = Errno(errno);
  }
  return ok ? true : Report(error, "Could not delete the folder " + p.shown + ": " + why);
}

// Moves a file or folder within `root`. False with an empty error means the source was missing or,
// without `replace`, that the target exists; errno is EEXIST in the second case.
bool RenameBeneath(const std::string& root, std::string_view from, std::string_view to, bool replace, std::string* error) {
  if (error) error->clear();
  Place a, b;
  std::string why;
  if (!Locate(root, from, false, a, why)) return a.missing ? false : Report(error, why);
  // Creates the folders leading to `to` before the rename is tried, so they can remain even if the
  // rename then fails.
  if (!Locate(root, to, true, b, why)) return Report(error, why);
  int rc = replace ? ::renameat(a.dir, a.name.c_str(), b.dir, b.name.c_str())
                   : ::renameat2(a.dir, a.name.c_str(), b.dir, b.name.c_str(), RENAME_NOREPLACE);
  if (rc == 0) return true;
  int e = errno;
  if (e == ENOENT) return false;
  if (e == EEXIST) {
    if (error) error->clear();
    errno = EEXIST;
    return false;
  }
  Report(error, "Could not rename " + a.shown + " to " + b.shown + ": " + Errno(e));
  // Set again because reporting may have changed errno since the rename.
  errno = e;
  return false;
}

// Anything that cannot be reached or is refused counts as None, without a log line.
EntryKind KindBeneath(const std::string& root, std::string_view relative) {
  std::vector<std::string> parts;
  std::string why;
  if (!SplitRelative(relative, parts, why)) return EntryKind::None;
  // Locate refuses an empty name, so the root itself has to be answered here.
  if (parts.empty()) return DirectoryExists(root) ? EntryKind::Folder : EntryKind::None;
  Place p;
  if (!Locate(root, relative, false, p, why)) return EntryKind::None;
  struct stat st {};
  // Links are not followed, so a link comes out as Other, whatever it points to.
  if (::fstatat(p.dir, p.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return EntryKind::None;
  if (S_ISREG(st.st_mode)) return EntryKind::File;
  if (S_ISDIR(st.st_mode)) return EntryKind::Folder;
  return EntryKind::Other;
}

bool IsTemporaryName(std::string_view name) {
  constexpr std::string_view kTag = ".tmp-";
  // The shortest match is 23 characters: a dot, a name of one character, the five of ".tmp-" and
  // sixteen digits. The check also keeps the substr positions below from wrapping around.
  if (name.size() < 1 + 1 + kTag.size() + 16 || name.front() != '.') return false;
  std::string_view hex = name.substr(name.size() - 16);
  if (name.substr(name.size() - 16 - kTag.size(), kTag.size()) != kTag) return false;
  return std::all_of(hex.begin(), hex.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

namespace {
// Returns how many files it removed in this folder and below. Unlike EmptyFolder it passes over
// whatever it cannot read or delete, and stops going down past depth 16.
int RemoveTemporariesIn(int fd, int depth) {
  if (depth > 16) return 0;
  int dup = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  DIR* d = dup >= 0 ? ::fdopendir(dup) : nullptr;
  if (!d) {
    if (dup >= 0) ::close(dup);
    return 0;
  }
  std::vector<std::string> temporaries, folders;
  while (dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    struct stat st {};
    if (::fstatat(fd, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    // The type comes before the name, so a folder that happens to be named like a temporary is
    // searched and not unlinked.
    if (S_ISDIR(st.st_mode))
      folders.push_back(std::move(n));
    else if (IsTemporaryName(n))
      temporaries.push_back(std::move(n));
  }
  ::closedir(d);
  int removed = 0;
  for (auto& n : temporaries) removed += ::unlinkat(fd, n.c_str(), 0) == 0;
  for (auto& n : folders) {
    int sub = ::openat(fd, n.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (sub < 0) continue;
    removed += RemoveTemporariesIn(sub, depth + 1);
    ::close(sub);
  }
  return removed;
}
}  // namespace

// Goes by name alone, so it would also take a temporary that is still being written. Call it
// before anything under `root` starts writing.
int RemoveStaleTemporaries(const std::string& root) {
  int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;
  int removed = RemoveTemporariesIn(fd, 0);
  ::close(fd);
  if (removed > 0)
    log::Info("Removed " + std::to_string(removed) + " temporary file" + (removed == 1 ? "" : "s") + " a stopped run left in " + root);
  return removed;
}

// Holds an exclusive lock on "instance.lock" in `folder` for as long as the descriptor stays open,
// so the system frees it when the process ends, however that happens. `held` becomes true only
// when someone else has the lock, which sets that case apart from other failures.
bool FolderLock::Acquire(const std::string& folder, std::string* error, bool* held) {
  // A lock already held is given up first, so a failed call leaves this object with none.
  Release();
  if (held) *held = false;
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  std::error_code ec;
  fs::create_directories(folder, ec);
  std::string path = (fs::path(folder) / "instance.lock").string();
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return fail("could not open " + path + ": " + Errno(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail("could not lock " + path + ": it is " + KindName(st.st_mode));
  }
  // LOCK_NB makes a taken lock answer EWOULDBLOCK at once where it would otherwise wait for the
  // other holder.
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
  // The lock file stays on disk. Were it deleted, one process could hold the old file while
  // another locks a new one of the same name.
  fd_ = -1;
}

// False also when `to` already exists; errno still tells the reason, as nothing runs after the
// call.
bool RenameNoReplace(const std::string& from, const std::string& to) {
  return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

// With `error` given the reason goes there and nothing is logged; without it the reason is logged.
bool WriteAtomic(const std::string& path, std::string_view data, std::string* error) {
  AtomicFile f;
  if (f.Open(path) && f.Write(data.data(), data.size()) && f.Commit()) return true;
  if (error)
    *error = f.error();
  else
    log::Error(f.error());
  return false;
}

// Leaves out a leading UTF-8 byte order mark, matching ReadText, which drops one on the way in.
bool WriteText(const std::string& path, std::string_view text) {
  if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF && static_cast<unsigned char>(text[1]) == 0xBB &&
      static_cast<unsigned char>(text[2]) == 0xBF)
    text.remove_prefix(3);
  return WriteAtomic(path, text);
}

bool WriteBytes(const std::string& path, std::span<const uint8_t> data) {
  return WriteAtomic(path, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

// These three queries follow links, so a dangling link does not exist for them. The error_code
// forms make a failed lookup false instead of an exception.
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
  // Asks whether the folder is there now, since create_directories also returns false when it
  // already existed.
  if (fs::is_directory(path, ec)) return true;
  log::Error("Could not create the folder " + path + (ec ? ": " + ec.message() : ""));
  return false;
}

// Looks at the name itself and not through links: a link is removed even if it dangles or leads to
// a folder. Real folders and missing names give false without a log line.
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
  // A link to a folder is not a folder to symlink_status, so it is refused and its target stays
  // whole.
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
  // Works through a queue of parts still to visit, with `out` holding the resolved route so far.
  // For /a/l/x with l pointing to ../b, `out` is /a when l is met; "..", "b" go in front of "x",
  // and the result is /b/x.
  std::deque<fs::path> todo(abs.begin(), abs.end());
  fs::path out = abs.root_path();
  if (!todo.empty() && todo.front() == abs.root_path()) todo.pop_front();
  int hops = 0;
  while (!todo.empty()) {
    fs::path part = todo.front();
    todo.pop_front();
    if (part.empty() || part == "." || part == "/") continue;
    if (part == "..") {
      // Applied to the route already resolved, so ".." after a link means the parent of the link's
      // target, as the kernel has it.
      out = out.parent_path();
      continue;
    }
    fs::path next = out / part;
    if (fs::is_symlink(fs::symlink_status(next, ec))) {
      // A loop of links would refill the queue for ever; after 40 links the path is given up.
      if (++hops > 40) return {};
      fs::path target = fs::read_symlink(next, ec);
      if (ec) return {};
      // An absolute target starts again at the root, while a relative one goes on from `out`, the
      // folder holding the link.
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

// Compares part by part and not as text, so /data2/x is not inside /data. A path counts as inside
// itself.
bool IsInside(const fs::path& inner, const fs::path& root) {
  auto r = root.begin(), i = inner.begin();
  for (; r != root.end(); ++r, ++i) {
    if (r->empty()) continue;  // a trailing separator
    if (i == inner.end() || *i != *r) return false;
  }
  return true;
}
}  // namespace

// Joins `name` to `root` and returns the path, or logs and returns an empty string when the name
// is refused. The spelling is checked first, then where existing links lead.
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
  // Rebuilt from the parts that count, so "a/./b" becomes a/b, and a name made only of dots and
  // slashes such as "./" is caught as empty.
  fs::path clean;
  for (auto& part : rel) {
    if (part == "..") return refuse("'..' component");
    if (part.empty() || part == ".") continue;
    clean /= part;
  }
  if (clean.empty()) return refuse("empty name");
  fs::path rootPath{std::string(root)};
  fs::path joined = rootPath / clean;
  // Both sides are resolved, since the root may itself lie behind a link and a comparison with the
  // unresolved root would then refuse every name.
  fs::path realRoot = ResolveLinks(rootPath), realJoined = ResolveLinks(joined);
  if (realRoot.empty() || realJoined.empty()) return refuse("symbolic link loop");
  // IsInside accepts the root itself, so a name whose links lead back to exactly the root needs
  // the separate test.
  if (realJoined == realRoot || !IsInside(realJoined, realRoot)) return refuse("symbolic link leads out of the folder");
  // Hands back the path as joined, not the resolved one. The links were followed at the time of
  // this call, so a link changed later is not covered.
  return joined.string();
}

}  // namespace engine::files
