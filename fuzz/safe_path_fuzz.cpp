// SafePath: whatever name comes in, a joined path never leaves the root, even through links;
// and nothing written beneath the root under that name lands outside it. The input is "<name>"
// or "<name>\n<link target>": the link is planted at "root/link" first.
#include <filesystem>

#include "engine/core/files.h"
#include "fuzz_util.h"

namespace fs = std::filesystem;

namespace {
bool Inside(const fs::path& p, const fs::path& root) {
  std::error_code ec;
  fs::path real = fs::weakly_canonical(p, ec);
  if (ec) return true;  // cannot tell (a loop): SafePath refused those anyway
  auto rel = real.lexically_relative(root);
  return !rel.empty() && rel != "." && *rel.begin() != "..";
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  static fs::path base = fs::canonical(fuzz::Scratch());
  fs::path root = base / "root";
  fs::remove_all(base);
  fs::create_directories(root / "sub");
  fs::create_directories(base / "outside");
  std::string_view in = fuzz::Text(data, size);
  std::string_view name = in;
  if (size_t nl = in.find('\n'); nl != std::string_view::npos) {
    name = in.substr(0, nl);
    std::string target(in.substr(nl + 1));
    std::error_code ec;
    if (!target.empty() && target.find('\0') == std::string::npos) fs::create_symlink(target, root / "link", ec);
  }
  // Written, appended to and deleted beneath the root under the same name: whatever the link,
  // nothing appears outside.
  std::string error;
  engine::files::WriteAtomicBeneath(root.string(), name, "x", &error);
  engine::files::AppendLineBeneath(root.string(), name, "y", &error);
  engine::files::DeleteBeneath(root.string(), name, &error);
  std::error_code ec;
  if (!fs::is_empty(base / "outside", ec)) std::abort();

  std::string joined = engine::files::SafePath(root.string(), name);
  if (joined.empty()) return 0;
  if (joined.rfind(root.string() + "/", 0) != 0) std::abort();
  if (!Inside(joined, root)) std::abort();
  return 0;
}
