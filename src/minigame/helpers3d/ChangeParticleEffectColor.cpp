/*
 * Turns hex colours and gradient text into settings for the particle system on the same object.
 * The two text setters parse first and, if any part is malformed, leave both the stored value and
 * the particles as they were; otherwise they store the result and pass it to the particle system
 * if there is one. ChangeColors applies both stored values together.
 */
#include "minigame/helpers3d/ChangeParticleEffectColor.h"

#include <string>
#include <vector>

#include "engine/core/strings.h"
#include "engine/render/particle_system.h"

namespace game::MavoCore3d::Utils {

using namespace engine;

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The range test would also turn away NaN, since both comparisons are false for it.
bool ParseUnit(std::string_view s, float& out) { return TryParseFloat(s, out) && out >= 0 && out <= 1; }

}  // namespace

// Six digits leave alpha at its initial 1, eight set it too. "FF8000" gives 255/255, 128/255 and
// 0/255, about (1, 0.5, 0, 1).
std::optional<Color> ChangeParticleEffectColor::ParseHex(std::string_view hex) {
  if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
  float c[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < hex.size() / 2; ++i) {
    const int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return Color(c[0], c[1], c[2], c[3]);
}

Color ChangeParticleEffectColor::GetColorFromHex(std::string_view hex) {
  if (auto c = ParseHex(hex)) return *c;
  log::Error("Not a hex colour (RRGGBB or RRGGBBAA): \"" + std::string(hex) + "\"; using white");
  return Color::white();
}

// Splits at the first '-': "FF0000_0_0000FF_1-1_0_0_1" gives red at time 0 and blue at 1, then
// alpha 1 at time 0 and 0 at 1. One bad field rejects the whole text.
std::optional<Gradient> ChangeParticleEffectColor::ParseGradient(std::string_view text) {
  const size_t cut = text.find('-');
  if (cut == std::string_view::npos) return std::nullopt;
  const std::vector<std::string> colours = Split(text.substr(0, cut), '_');
  const std::vector<std::string> alphas = Split(text.substr(cut + 1), '_');
  // Each key takes two fields; the even count lets the loops below read i + 1 without passing the
  // end.
  if (colours.empty() || colours.size() % 2 != 0 || alphas.empty() || alphas.size() % 2 != 0) return std::nullopt;
  std::vector<GradientColorKey> ck;
  for (size_t i = 0; i < colours.size(); i += 2) {
    auto c = ParseHex(colours[i]);
    float t = 0;
    if (!c || !ParseUnit(colours[i + 1], t)) return std::nullopt;
    ck.emplace_back(*c, t);
  }
  std::vector<GradientAlphaKey> ak;
  for (size_t i = 0; i < alphas.size(); i += 2) {
    float a = 0, t = 0;
    if (!ParseUnit(alphas[i], a) || !ParseUnit(alphas[i + 1], t)) return std::nullopt;
    ak.emplace_back(a, t);
  }
  return Gradient(std::move(ck), std::move(ak));
}

void ChangeParticleEffectColor::ChangeColors() {
  auto* ps = GetComponent<ParticleSystem>();
  if (!ps) {
    log::Warning("ChangeParticleEffectColor on " + gameObject()->name() + " has no particle system");
    return;
  }
  ps->main.startColor = StartColor;
  ps->colorOverLifetime.enabled = true;
  ps->colorOverLifetime.color = ColorOverLifetime;
}

void ChangeParticleEffectColor::ChangeStartColor(std::string_view hex) {
  auto c = ParseHex(hex);
  if (!c) {
    log::Error("ChangeStartColor on " + gameObject()->name() + ": not a hex colour \"" + std::string(hex) +
               "\"; colour kept");
    return;
  }
  // Stored even when the object has no particle system, so a later ChangeColors can still apply
  // it.
  StartColor = *c;
  if (auto* ps = GetComponent<ParticleSystem>()) ps->main.startColor = StartColor;
}

void ChangeParticleEffectColor::ChangeColorOverLifetime(std::string_view text) {
  auto g = ParseGradient(text);
  if (!g) {
    log::Error("ChangeColorOverLifetime on " + gameObject()->name() + ": not a gradient \"" + std::string(text) +
               "\" (colour_time..-alpha_time..); gradient kept");
    return;
  }
  ColorOverLifetime = *g;
  if (auto* ps = GetComponent<ParticleSystem>()) {
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color = ColorOverLifetime;
  }
}

}  // namespace game::MavoCore3d::Utils
