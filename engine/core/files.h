#pragma once
// Whole-file reads and atomic writes, folders, and the one guard for paths built from outside
// data (catalogue entries, sprite names, ids, a URL's file name).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::files {
// UTF-8 text; a leading byte-order mark is dropped. Only regular files are read: a FIFO or a
// device is refused with a log line instead of blocking for ever.
std::optional<std::string> ReadText(const std::string& path);
std::optional<std::vector<uint8_t>> ReadBytes(const std::string& path);
// Writes to a new temporary file with a unique name in the same folder (created exclusively,
// never through a link), syncs it, then renames it over `path`; creates the folder first. False
// on any failure, leaving the old file untouched: logged, or only put in `error` when given.
bool WriteAtomic(const std::string& path, std::string_view data, std::string* error = nullptr);
// UTF-8 text written without a byte-order mark (a leading one in `text` is dropped); atomic.
bool WriteText(const std::string& path, std::string_view text);
bool WriteBytes(const std::string& path, std::span<const uint8_t> data);

// A file written whole before it appears under its name. The data goes to a temporary file
// created beside the target (O_CREAT|O_EXCL|O_NOFOLLOW, unique name), and Commit syncs it and
// renames it into place; a file never committed is removed. Folders are given as a path or as an
// open folder descriptor (see OpenFolderBeneath), which the writer duplicates.
class AtomicFile {
 public:
  AtomicFile() = default;
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Creates the folder of `path` when missing.
  bool Open(const std::string& path);
  bool OpenIn(int folderFd, const std::string& name);
  // `relative` beneath `root` (see ReadTextBeneath); missing folders are created.
  bool OpenBeneath(const std::string& root, std::string_view relative);
  bool Write(const void* data, size_t size);
  // Replaces whatever is at the name (a link there is replaced, not followed).
  bool Commit();
  // Only when nothing is at the name; false with `exists()` set otherwise (the data stays
  // ready for another CommitAs).
  bool CommitAs(const std::string& name, bool replace);
  void Discard();
  bool isOpen() const { return fd_ >= 0; }
  bool exists() const { return exists_; }
  const std::string& error() const { return error_; }

 private:
  bool Fail(std::string why);
  std::string Shown(const std::string& name) const;
  int dirFd_ = -1;
  int fd_ = -1;
  std::string shownDir_, name_, tmpName_, error_;
  bool synced_ = false, exists_ = false, failed_ = false;
};

// Opens `relative` (a "/"-separated path without "..") under the folder `root` without following
// a link anywhere below the root, even one planted after a path check: openat2 with
// RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS where the kernel has it, else one component at a time
// with O_NOFOLLOW; missing folders are created when `create`. The root itself may be a link (the
// user's choice). -1 with `error` set on failure; the caller closes the descriptor.
int OpenFolderBeneath(const std::string& root, std::string_view relative, bool create, std::string* error);

// --- Files beneath a folder ----------------------------------------------------------------------
// The one way to touch what the app keeps under its data folder. Anyone who can write there can
// plant links, swap folders mid-save or leave a FIFO where a file should be, so every folder of
// `relative` is opened through OpenFolderBeneath and the file is read, written, renamed or
// removed relative to that descriptor: nothing is checked by name and opened by path later.
// `relative` is "/"-separated and refused when empty, absolute, with "..", NUL or a backslash.
// Only regular files are read or appended to (opened without blocking, then checked). Failures
// return false or nothing, with `error` set when given, else one log line; a file that is simply
// not there is no error (nothing logged, `error` left empty).

std::optional<std::string> ReadTextBeneath(const std::string& root, std::string_view relative,
                                           std::string* error = nullptr);
std::optional<std::vector<uint8_t>> ReadBytesBeneath(const std::string& root, std::string_view relative,
                                                     std::string* error = nullptr);
// As WriteAtomic; missing folders of the route are created.
bool WriteAtomicBeneath(const std::string& root, std::string_view relative, std::string_view data,
                        std::string* error = nullptr);
// Appends `line` and a "\n" whole or not at all: a write that fails part-way (full disk, file-size
// limit) is cut back off. A torn last line left by an earlier run is cut off first. Refuses a
// file with other hard links (appending would write into the other name's file).
bool AppendLineBeneath(const std::string& root, std::string_view relative, std::string_view line,
                       std::string* error = nullptr);
// True when a file (or a link, which is removed, never followed) was deleted.
bool DeleteBeneath(const std::string& root, std::string_view relative, std::string* error = nullptr);
// Deletes a folder and everything in it; links inside are removed, never followed. True when a
// folder was deleted.
bool DeleteTreeBeneath(const std::string& root, std::string_view relative, std::string* error = nullptr);
// Renames within the root; unless `replace`, false (and nothing changes) when `to` is taken.
bool RenameBeneath(const std::string& root, std::string_view from, std::string_view to, bool replace,
                   std::string* error = nullptr);
// What is at `relative` without following a link there or on the way.
enum class EntryKind { None, File, Folder, Other };
EntryKind KindBeneath(const std::string& root, std::string_view relative);
// Removes the temporary files a killed run left behind (AtomicFile's names) anywhere below
// `root`, without entering links; call while holding the folder's FolderLock. How many went.
int RemoveStaleTemporaries(const std::string& root);
// True for AtomicFile's temporary names (".<name>.tmp-<16 hex digits>").
bool IsTemporaryName(std::string_view name);

// An exclusive lock (flock) on a lock file inside a folder, held until destroyed or released: one
// app instance per data folder. Acquire fails at once, without waiting, while another holds it.
class FolderLock {
 public:
  FolderLock() = default;
  ~FolderLock() { Release(); }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  // Creates the folder when missing. On failure `error` says why; `held` tells another holds it.
  bool Acquire(const std::string& folder, std::string* error = nullptr, bool* held = nullptr);
  void Release();
  bool locked() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Renames `from` to `to` unless something is already at `to`; false then (nothing replaced).
bool RenameNoReplace(const std::string& from, const std::string& to);

bool Exists(const std::string& path);  // a file or a folder
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// Creates the folder with all missing parents; true when it exists afterwards.
bool CreateDirectories(const std::string& path);
// True when a file was deleted (false, and nothing changes, when there was none).
bool DeleteFile(const std::string& path);
// Deletes the folder with everything inside (links are removed, never followed); true when a
// folder was deleted.
bool DeleteDirectory(const std::string& path);

// Joins `name`, taken from outside data, to `root`. Refuses (empty result and an error line)
// an empty name, a NUL byte, a backslash, an absolute path, a ".." component, and a path whose
// existing symbolic links lead out of `root`. Sub-folders ("PombleStore/3/icon.png") are fine.
std::string SafePath(std::string_view root, std::string_view name);
}  // namespace engine::files
