/*
 * Records edits to an RGBA picture as before and after blocks of one rectangle, so a small stroke
 * costs memory for its area and not for the whole picture. BeginChange copies the full picture,
 * Touch widens the open change, and Commit cuts both blocks out of that copy and the current
 * pixels. Undo and Redo paste a block and move the state to the other stack; they need the row
 * width it was committed with.
 */
#include "engine/kits/paint/history.h"

#include <cstring>

namespace engine::paint {

void PaintHistory::BeginChange(std::span<const uint8_t> pixels) {
  // Later calls keep the first copy; a fresh one would put earlier stamps into the before block.
  if (opened_) return;
  base_.assign(pixels.begin(), pixels.end());
  open_ = {};
  opened_ = true;
}

std::vector<uint8_t> PaintHistory::Crop(std::span<const uint8_t> pixels, int width, const RectInt& r) {
  std::vector<uint8_t> out(static_cast<size_t>(r.width) * r.height * 4);
  for (int y = 0; y < r.height; ++y)
    std::memcpy(out.data() + static_cast<size_t>(y) * r.width * 4,
                pixels.data() + (static_cast<size_t>(r.y + y) * width + r.x) * 4, static_cast<size_t>(r.width) * 4);
  return out;
}

void PaintHistory::Paste(std::span<uint8_t> pixels, int width, const RectInt& r, const std::vector<uint8_t>& block) {
  for (int y = 0; y < r.height; ++y)
    std::memcpy(pixels.data() + (static_cast<size_t>(r.y + y) * width + r.x) * 4,
                block.data() + static_cast<size_t>(y) * r.width * 4, static_cast<size_t>(r.width) * 4);
}

bool PaintHistory::Commit(std::span<const uint8_t> pixels, int width) {
  if (!opened_ || !recording_) return false;
  opened_ = false;
  const int height = width > 0 ? static_cast<int>(pixels.size() / 4 / width) : 0;
  // Touch does not clip, so this cut keeps Crop's row copies inside the buffer.
  const RectInt r = open_.Intersect({0, 0, width, height});
  if (r.empty() || base_.size() != pixels.size()) {
    base_.clear();
    return false;
  }
  State s{r, Crop(base_, width, r), Crop(pixels, width, r)};
  base_.clear();
  undo_.push_back(std::move(s));
  while (static_cast<int>(undo_.size()) > maxStates_) undo_.pop_front();
  // Undone states no longer fit once the picture has moved on from the point they follow.
  redo_.clear();
  return true;
}

RectInt PaintHistory::Undo(std::span<uint8_t> pixels, int width) {
  DropOpenChange();
  if (undo_.empty()) return {};
  State s = std::move(undo_.back());
  undo_.pop_back();
  Paste(pixels, width, s.rect, s.before);
  const RectInt r = s.rect;
  redo_.push_back(std::move(s));
  return r;
}

RectInt PaintHistory::Redo(std::span<uint8_t> pixels, int width) {
  DropOpenChange();
  if (redo_.empty()) return {};
  State s = std::move(redo_.back());
  redo_.pop_back();
  Paste(pixels, width, s.rect, s.after);
  const RectInt r = s.rect;
  undo_.push_back(std::move(s));
  return r;
}

void PaintHistory::DropOpenChange() {
  opened_ = false;
  open_ = {};
  base_.clear();
}

void PaintHistory::Clear() {
  undo_.clear();
  redo_.clear();
  base_.clear();
  opened_ = false;
  open_ = {};
}

}  // namespace engine::paint
