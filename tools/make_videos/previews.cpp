#include "tools/make_videos/previews.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"

namespace previews {
namespace fs = std::filesystem;

namespace {
// The stem becomes a file name under GameVideos/: nothing that walks out of it or hides.
bool PlainStem(const std::string& name) {
  if (name.empty() || name.front() == '.') return false;
  return std::none_of(name.begin(), name.end(), [](char c) { return c == '/' || c == '\\' || c == '\0'; });
}
}  // namespace

std::vector<std::string> FromRecords(const std::string& recordsFolder) {
  std::vector<fs::path> records;
  std::error_code ec;
  for (auto it = fs::directory_iterator(recordsFolder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code fileEc;
    if (it->path().extension() == ".json" && it->is_regular_file(fileEc)) records.push_back(it->path());
  }
  std::sort(records.begin(), records.end());
  std::vector<std::string> names;
  for (const fs::path& record : records) {
    const std::string shown = record.filename().string();
    auto text = engine::files::ReadText(record.string());
    nlohmann::json doc;
    try {
      if (!text) throw engine::json::ParseError("it cannot be read");
      doc = engine::json::ParseObject(*text);
    } catch (const std::exception& e) {
      engine::log::Error("Game record " + shown + " is skipped: " + e.what());
      continue;
    }
    auto use = doc.find("UseVideoClip");
    if (use == doc.end() || !use->is_boolean() || !use->get<bool>()) continue;
    auto clip = doc.find("VideoClipName");
    std::string name = clip != doc.end() && clip->is_string() ? clip->get<std::string>() : std::string();
    if (!PlainStem(name)) {
      engine::log::Error("Game record " + shown + " sets UseVideoClip but its VideoClipName '" + name +
                         "' is no file stem; no preview made for it");
      continue;
    }
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  return names;
}

}  // namespace previews
