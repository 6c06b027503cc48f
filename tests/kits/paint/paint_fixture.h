#pragma once
// Small pictures drawn as text: the first line is the top row; '.' is a white texel, '#' a line,
// ' ' transparent. Texture rows run bottom-up, so the text is flipped on the way in.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace painttest {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  std::vector<uint8_t> Valid() const {
    std::vector<uint8_t> v(rgba.size() / 4);
    for (size_t i = 0; i < v.size(); ++i) v[i] = rgba[i * 4] == 255 && rgba[i * 4 + 3] == 255;
    return v;
  }
  engine::Color32 At(int x, int y) const {
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
};

inline Picture Draw(const std::vector<std::string>& rows) {
  Picture p;
  p.height = static_cast<int>(rows.size());
  p.width = p.height ? static_cast<int>(rows[0].size()) : 0;
  p.rgba.assign(static_cast<size_t>(p.width) * p.height * 4, 0);
  for (int r = 0; r < p.height; ++r) {
    const int y = p.height - 1 - r;
    for (int x = 0; x < p.width; ++x) {
      uint8_t* t = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
      const char c = rows[r][x];
      if (c == '.') t[0] = t[1] = t[2] = t[3] = 255;
      if (c == '#') t[3] = 255;
    }
  }
  return p;
}

}  // namespace painttest
