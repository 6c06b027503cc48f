#pragma once
// The preview videos the catalogue asks for, read from its game records: one per record that sets
// `UseVideoClip`, named by its `VideoClipName` (the button plays "GameVideos/<name>.mp4").
#include <string>
#include <vector>

namespace previews {

// The preview names of the records ("*.json", in name order) in `recordsFolder`, in that order,
// each name once. A record that cannot be read, or whose name is no plain file stem, is left out
// with a log line; a missing folder gives none.
std::vector<std::string> FromRecords(const std::string& recordsFolder);

}  // namespace previews
