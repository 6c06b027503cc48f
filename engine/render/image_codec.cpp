// Built with warnings off: stb's sources are not ours.
#include "engine/render/image_codec.h"

#include <cstring>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 65536
#include <stb/stb_image.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace engine::image {

std::optional<Decoded> Decode(std::span<const uint8_t> bytes, int maxSide, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<Decoded> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (bytes.empty()) return fail("no data");
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) return fail("data too large");
  int len = static_cast<int>(bytes.size());
  int w = 0, h = 0, comp = 0;
  if (!stbi_info_from_memory(bytes.data(), len, &w, &h, &comp)) {
    const char* r = stbi_failure_reason();
    return fail(std::string("not a PNG or JPG image (") + (r ? r : "unknown") + ")");
  }
  // A small file may claim a huge picture: cap the pixels too (64 M, 256 MB decoded).
  if (w <= 0 || h <= 0 || w > maxSide || h > maxSide || static_cast<int64_t>(w) * h > (int64_t(1) << 26))
    return fail("image size " + std::to_string(w) + "x" + std::to_string(h) + " is not supported");
  unsigned char* px = stbi_load_from_memory(bytes.data(), len, &w, &h, &comp, 4);
  if (!px) {
    const char* r = stbi_failure_reason();
    return fail(std::string("corrupt image (") + (r ? r : "unknown") + ")");
  }
  Decoded d;
  d.width = w;
  d.height = h;
  size_t row = static_cast<size_t>(w) * 4;
  d.rgba.resize(row * static_cast<size_t>(h));
  // stb gives the top row first; textures keep the bottom row first.
  for (int y = 0; y < h; ++y) std::memcpy(d.rgba.data() + row * y, px + row * (h - 1 - y), row);
  stbi_image_free(px);
  return d;
}

namespace {
void Append(void* ctx, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(ctx);
  auto* p = static_cast<uint8_t*>(data);
  out->insert(out->end(), p, p + size);
}
}  // namespace

std::vector<uint8_t> EncodePng(const uint8_t* pixels, int width, int height, int channels) {
  std::vector<uint8_t> out;
  if (!pixels || width <= 0 || height <= 0 || (channels != 1 && channels != 4)) return out;
  size_t row = static_cast<size_t>(width) * channels;
  std::vector<uint8_t> flipped(row * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) std::memcpy(flipped.data() + row * y, pixels + row * (height - 1 - y), row);
  if (!stbi_write_png_to_func(Append, &out, width, height, channels, flipped.data(), static_cast<int>(row)))
    out.clear();
  return out;
}

}  // namespace engine::image
