/*
 * Turns PNG or JPEG bytes into 8-bit RGBA pixels and writes pixels back out as PNG. Decode picks a
 * decoder by the leading bytes; each decoder checks the size from the header before pixel memory
 * is allocated, fills the buffer top row first, and Decode then flips it once for both. PNG errors
 * come back as return values, while libjpeg errors jump back into DecodeJpegRows, which cleans up
 * and reports them as text.
 */
#include "engine/render/image_codec.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

namespace engine::image {

namespace {
// A small file may claim a huge picture: cap the pixels too (64 M, 256 MB decoded).
constexpr int64_t kMaxPixels = int64_t(1) << 26;

// Each side is held to an int limit before the product is taken, so w * h cannot overflow 64 bits.
// 8192 x 8192 is exactly the pixel cap and passes; 16384 x 8192 fails even if maxSide allows it.
bool SizeAllowed(int64_t w, int64_t h, int maxSide) {
  return w > 0 && h > 0 && w <= maxSide && h <= maxSide && w * h <= kMaxPixels;
}

std::string SizeText(int64_t w, int64_t h) {
  return "image size " + std::to_string(w) + "x" + std::to_string(h) + " is not supported";
}

// Decoders hand rows top first; textures keep the bottom row first.
void FlipRows(std::vector<uint8_t>& px, size_t row, size_t rows) {
  std::vector<uint8_t> tmp(row);
  // Swaps rows from both ends inwards; with 5 rows it swaps 0 with 4 and 1 with 3, and the middle
  // one stays.
  for (size_t y = 0; y < rows / 2; ++y) {
    uint8_t* a = px.data() + row * y;
    uint8_t* b = px.data() + row * (rows - 1 - y);
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
}

bool DecodePng(std::span<const uint8_t> bytes, int maxSide, Decoded& d, std::string& error) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) {
    error = std::string("corrupt image (") + img.message + ")";
    return false;
  }
  if (!SizeAllowed(img.width, img.height, maxSide)) {
    // A successful begin leaves reader state attached to img, so leaving before the finish call
    // has to free it.
    png_image_free(&img);
    error = SizeText(img.width, img.height);
    return false;
  }
  // Must be set between begin and finish: libpng then converts grey, palette or 16-bit files to
  // four bytes per pixel, which the buffer size below counts on.
  img.format = PNG_FORMAT_RGBA;
  size_t row = static_cast<size_t>(img.width) * 4;
  d.width = static_cast<int>(img.width);
  d.height = static_cast<int>(img.height);
  d.rgba.resize(row * img.height);
  if (!png_image_finish_read(&img, nullptr, d.rgba.data(), static_cast<png_int_32>(row), nullptr)) {
    error = std::string("corrupt image (") + img.message + ")";
    png_image_free(&img);
    return false;
  }
  return true;
}

// mgr has to stay the first member: the callbacks get only a pointer to it and cast that back to
// the whole struct.
struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// libjpeg requires error_exit not to return, and its default one ends the process. This one saves
// the message and jumps to the setjmp in DecodeJpegRows.
[[noreturn]] void JpegFail(j_common_ptr c) {
  auto* e = reinterpret_cast<JpegError*>(c->err);
  c->err->format_message(c, e->message);
  std::longjmp(e->jump, 1);
}

void JpegQuiet(j_common_ptr, int) {}  // damaged-data warnings: the picture still decodes

// A progressive file can hold thousands of tiny scans, each a full pass over the picture.
void JpegProgress(j_common_ptr c) {
  auto* d = reinterpret_cast<j_decompress_ptr>(c);
  if (d->input_scan_number > 500) {
    auto* e = reinterpret_cast<JpegError*>(c->err);
    std::snprintf(e->message, sizeof e->message, "more than 500 scans");
    std::longjmp(e->jump, 1);
  }
}

// Kept free of objects with destructors: an error leaves through longjmp.
bool DecodeJpegRows(const uint8_t* data, size_t size, int maxSide, jpeg_decompress_struct& cinfo, JpegError& err,
                    uint8_t* (*alloc)(void*, int, int, int), void* ctx, char* why) {
  jpeg_progress_mgr progress;
  progress.progress_monitor = JpegProgress;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JpegFail;
  err.mgr.emit_message = JpegQuiet;
  err.message[0] = 0;
  // Armed before the first libjpeg call that can fail. It returns 0 now, and 1 when JpegFail or
  // JpegProgress jumps back here.
  if (setjmp(err.jump)) {
    std::snprintf(why, JMSG_LENGTH_MAX, "corrupt image (%s)", err.message);
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  // The memory limit and the progress hook go in after the create call, which sets up cinfo.mem
  // and clears the other fields except err.
  cinfo.mem->max_memory_to_use = 512L * 1024 * 1024;
  cinfo.progress = &progress;
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&cinfo, TRUE);
  if (!SizeAllowed(cinfo.image_width, cinfo.image_height, maxSide)) {
    std::snprintf(why, JMSG_LENGTH_MAX, "image size %ux%u is not supported", cinfo.image_width, cinfo.image_height);
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  // libjpeg does not convert CMYK or YCCK to RGB, so those come out as CMYK and are converted at
  // the end. Both output formats take four bytes per pixel, so the row size is the same.
  bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  jpeg_start_decompress(&cinfo);
  // The pixel vector belongs to the caller and is reached through a plain function pointer, which
  // keeps it out of the frame that longjmp may abandon.
  uint8_t* px = alloc(ctx, static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height),
                      cinfo.output_components);
  size_t row = static_cast<size_t>(cinfo.output_width) * 4;
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW dest = px + row * cinfo.output_scanline;
    jpeg_read_scanlines(&cinfo, &dest, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  // With inverted inks 255 means no ink, so each colour is its ink times k over 255: 200 with k =
  // 128 gives 100. Alpha becomes opaque.
  if (cmyk) {  // Adobe writes the inks inverted
    size_t n = row / 4 * cinfo.output_height;
    for (size_t i = 0; i < n; ++i) {
      uint8_t* p = px + 4 * i;
      int k = p[3];
      p[0] = static_cast<uint8_t>(p[0] * k / 255);
      p[1] = static_cast<uint8_t>(p[1] * k / 255);
      p[2] = static_cast<uint8_t>(p[2] * k / 255);
      p[3] = 255;
    }
  }
  return true;
}

bool DecodeJpeg(std::span<const uint8_t> bytes, int maxSide, Decoded& d, std::string& error) {
  jpeg_decompress_struct cinfo;
  JpegError err;
  char why[JMSG_LENGTH_MAX + 32] = {};
  auto alloc = [](void* ctx, int w, int h, int) -> uint8_t* {
    auto* out = static_cast<Decoded*>(ctx);
    out->width = w;
    out->height = h;
    out->rgba.assign(static_cast<size_t>(w) * 4 * static_cast<size_t>(h), 0);
    return out->rgba.data();
  };
  if (!DecodeJpegRows(bytes.data(), bytes.size(), maxSide, cinfo, err, alloc, &d, why)) {
    error = why;
    return false;
  }
  return true;
}
}  // namespace

std::optional<Decoded> Decode(std::span<const uint8_t> bytes, int maxSide, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<Decoded> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (bytes.empty()) return fail("no data");
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) return fail("data too large");
  static const uint8_t pngSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Decoded d;
  std::string why;
  bool ok = false;
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), pngSig, 8) == 0)
    ok = DecodePng(bytes, maxSide, d, why);
  else if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
    ok = DecodeJpeg(bytes, maxSide, d, why);
  else
    return fail("not a PNG or JPG image");
  // A decoder may have sized or partly filled d before failing; it is dropped here and the caller
  // gets only the reason.
  if (!ok) return fail(why);
  FlipRows(d.rgba, static_cast<size_t>(d.width) * 4, static_cast<size_t>(d.height));
  return d;
}

std::vector<uint8_t> EncodePng(const uint8_t* pixels, int width, int height, int channels) {
  std::vector<uint8_t> out;
  if (!pixels || width <= 0 || height <= 0 || (channels != 1 && channels != 4)) return out;
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(width);
  img.height = static_cast<png_uint_32>(height);
  img.format = channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_GRAY;
  // A negative stride writes the bottom row (first in memory) last.
  auto stride = -static_cast<png_int_32>(width * channels);
  // The first call has no buffer and only reports the size needed; the second writes into it and
  // sets size to the bytes used, to which out is then trimmed.
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&img, nullptr, &size, 0, pixels, stride, nullptr)) return out;
  out.resize(size);
  if (!png_image_write_to_memory(&img, out.data(), &size, 0, pixels, stride, nullptr)) return {};
  out.resize(size);
  return out;
}

}  // namespace engine::image
