#pragma once
// Undo and redo of painting on RGBA bytes: every recorded state keeps the changed rectangle as it
// was before and after.
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "engine/render/texture.h"

namespace engine::paint {

class PaintHistory {
 public:
  // Oldest states are dropped beyond this many.
  explicit PaintHistory(int maxStates = 20) : maxStates_(maxStates < 1 ? 1 : maxStates) {}

  // Call before changing pixels; keeps the picture as it stands when no change is open yet.
  void BeginChange(std::span<const uint8_t> pixels);
  // Widens the open change by a rectangle just painted.
  void Touch(const RectInt& r) { open_ = open_.Union(r); }
  bool hasOpenChange() const { return opened_; }
  // Closes the open change as one state when recording; while recording is off the change stays
  // open, so a later commit takes it in with whatever follows. False when nothing was recorded.
  bool Commit(std::span<const uint8_t> pixels, int width);

  void EnableRecording() { recording_ = true; }
  void DisableRecording() { recording_ = false; }
  bool recording() const { return recording_; }

  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  // Put the pixels back (an unrecorded open change stays as painted); return the rectangle changed (empty when there was nothing to do).
  RectInt Undo(std::span<uint8_t> pixels, int width);
  RectInt Redo(std::span<uint8_t> pixels, int width);
  void Clear();

 private:
  struct State {
    RectInt rect;
    std::vector<uint8_t> before, after;
  };
  void DropOpenChange();
  static std::vector<uint8_t> Crop(std::span<const uint8_t> pixels, int width, const RectInt& r);
  static void Paste(std::span<uint8_t> pixels, int width, const RectInt& r, const std::vector<uint8_t>& block);

  int maxStates_;
  bool recording_ = true;
  bool opened_ = false;
  RectInt open_;
  std::vector<uint8_t> base_;  // the whole picture when the open change began
  std::deque<State> undo_, redo_;
};

}  // namespace engine::paint
