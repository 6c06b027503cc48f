#pragma once
// PNG/JPG decoding (libpng, libjpeg-turbo) and PNG encoding. Pixels are bottom row first, as textures hold them.
// Safe to call from worker threads (no shared state).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine::image {

struct Decoded {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4, bottom row first
};

// Refuses images with a side above `maxSide`; on failure `error` says why.
std::optional<Decoded> Decode(std::span<const uint8_t> bytes, int maxSide, std::string* error = nullptr);

// `channels` 1 (grey) or 4 (RGBA); rows bottom first. Empty on failure.
std::vector<uint8_t> EncodePng(const uint8_t* pixels, int width, int height, int channels);

}  // namespace engine::image
