#pragma once
#include <string>

namespace engine {
// Writes the frame the render system built last as a PNG (temp file, then rename), drawn now
// when that frame skipped the screen. False with a reason when there are no pixels to read (no
// GL backend), its folder does not exist or the file cannot be written.
bool SaveScreenPng(const std::string& file, std::string& error);
}  // namespace engine
