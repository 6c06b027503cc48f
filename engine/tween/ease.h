#pragma once
// Easing curves: map linear progress t in [0, 1] to eased progress (0 -> 0, 1 -> 1; Back and
// Elastic overshoot in between).
#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
  // The Flash curves are the Quad curves of the same direction.
  InFlash, OutFlash, InOutFlash,
};

// Used by every tween that names no curve (sequences excepted: their timeline is linear).
inline constexpr Ease kDefaultEase = Ease::OutQuad;

float EvaluateEase(Ease ease, float t);

// "OutBack" etc.
std::string_view EaseName(Ease ease);
// Matches a curve name ignoring case, spaces, '-' and '_' ("OutBack", "out-back", "OUT_BACK").
std::optional<Ease> TryParseEase(std::string_view text);
// As TryParseEase; unknown text gives the default ease and one log line.
Ease ParseEase(std::string_view text);

}  // namespace engine
