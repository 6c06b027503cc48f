/*
 * Both lines are drawn from one list of joined points: adding a point redraws the completed line
 * and scatters sparkles over the newest segment, while each update stretches the current line from
 * the last point to the pen. Fades run as tweens on the line colours alone and leave the points as
 * they are. Either line may be absent, and the rest still works.
 */
#include "templates/connect_the_dots/CTDPen.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/tween/tween.h"

namespace game::MavoBase::GameUtils::Connect_The_Dots::Scripts {

using MavoBase::GameUtils::Scripts::Basic::HoverAction::TimerHoverAction;

namespace {

engine::Color Clear(engine::Color c) { return {c.r, c.g, c.b, 0}; }

void FadeLine(engine::LineRenderer* line, engine::Color start, engine::Color end, float duration, float delay) {
  if (!line) return;
  engine::tween::To<engine::Color>(
      line, [line] { return line->startColor; }, [line](engine::Color c) { line->startColor = c; }, start, duration)
      .SetDelay(delay);
  engine::tween::To<engine::Color>(
      line, [line] { return line->endColor; }, [line](engine::Color c) { line->endColor = c; }, end, duration)
      .SetDelay(delay);
}

}  // namespace

void CTDPen::Awake() {
  Draggable::Awake();
  if (auto* line = currentLineRenderer.get()) line->set_positionCount(2);
  hoverAction = GetComponent<TimerHoverAction>();
}

// Until the first point is added there is nothing to start from, so the line is left alone.
// Indices 0 and 1 rely on the count of two set in Awake.
void CTDPen::Update() {
  auto* line = currentLineRenderer.get();
  if (!line || completedPositions.empty()) return;
  line->SetPosition(0, completedPositions.back());
  line->SetPosition(1, transform()->position());
}

void CTDPen::RendererInit(float initialDelay) {
  for (engine::LineRenderer* line : {completedLineRenderer.get(), currentLineRenderer.get()}) {
    if (!line) continue;
    // The present colours are the fade's targets, so they are read before being cleared; a call
    // halfway through a fade would take half-transparent colours as the final ones.
    engine::Color start = line->startColor, end = line->endColor;
    line->startColor = Clear(start);
    line->endColor = Clear(end);
    FadeLine(line, start, end, FadeSeconds, initialDelay);
  }
}

void CTDPen::FadeLines(float duration) {
  for (engine::LineRenderer* line : {completedLineRenderer.get(), currentLineRenderer.get()})
    if (line) FadeLine(line, Clear(line->startColor), Clear(line->endColor), duration, 0);
}

void CTDPen::AddCompletedPosition(engine::Vector3 position) {
  completedPositions.push_back(position);
  if (auto* line = completedLineRenderer.get()) {
    line->set_positionCount(static_cast<int>(completedPositions.size()));
    line->SetPositions(completedPositions);
  }
  // The first point has no segment yet. The newer point goes in as `pos1`, the earlier as `pos2`.
  if (completedPositions.size() >= 2)
    AddShineBetweenPositions(position, completedPositions[completedPositions.size() - 2]);
}

void CTDPen::DecreaseDistanceBetweenVectorsByPercentage(engine::Vector3& pos1, engine::Vector3& pos2, float percentage) {
  // Copies keep the second result from using the already moved first end. At 0.7 the ends pass
  // each other: 10 and 0 become 3 and 7, leaving the middle 40 percent.
  engine::Vector3 a = pos1, b = pos2;
  pos1 = a + (b - a) * percentage;
  pos2 = b + (a - b) * percentage;
}

std::vector<float> CTDPen::ShineFractions(float stretch) {
  if (stretch < 0.5f) return {};
  if (stretch <= 4.0f) return {engine::Random::Range(0.0f, 1.0f)};
  // Above 4 the count is at least 1, so the division is sound. A stretch of 10 gives 4 sparkles at
  // 0, 0.25, 0.5 and 0.75; the far end gets none.
  int n = static_cast<int>(std::floor(stretch / 2.5f));
  std::vector<float> out;
  for (int i = 0; i < n; ++i) out.push_back(static_cast<float>(i) / static_cast<float>(n));
  return out;
}

void CTDPen::AddShineBetweenPositions(engine::Vector3 pos1, engine::Vector3 pos2) {
  DecreaseDistanceBetweenVectorsByPercentage(pos1, pos2, 0.7f);
  if (_shineForLinerendererLst.empty()) return;
  engine::Vector3 d = pos1 - pos2;
  float stretch = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  engine::Transform* parent = transform()->parent();
  for (float f : ShineFractions(stretch)) {
    int pick = engine::Random::Range(0, static_cast<int>(_shineForLinerendererLst.size()));
    engine::Instantiate(_shineForLinerendererLst[static_cast<size_t>(pick)], pos2 + d * f, engine::Quat::identity(), parent);
  }
}

}  // namespace game::MavoBase::GameUtils::Connect_The_Dots::Scripts
