#pragma once
#include <string>

namespace engine {
// Writes the frame the render system drew last as a PNG (temp file, then rename). False with a
// reason when there are no pixels to read (no GL backend), its folder does not exist or the file
// cannot be written.
bool SaveScreenPng(const std::string& file, std::string& error);
}  // namespace engine
