#pragma once
// The chocolate-chip cookies: a mould shape picked for each of six cookies (kept in the slot of
// the cookie being made), one texture for all, the mould shadows, and the decoration painted on
// them with a tint and a brush pattern.
#include <array>
#include <memory>
#include <vector>

#include "drawing/coloring/BrushSetter.h"
#include "minigame/recipe_choices/ChoiceShows.h"
#include "minigame/touch/Counter.h"
#include "engine/core/core.h"
#include "engine/kits/paint/paint_manager.h"
#include "engine/render/sprite_renderer.h"

namespace game {

// The mask switches come with the choice holders' base.
class ChocolateChipCookiesManager : public RecipeChoices::ChoiceHolder {
 public:
  static constexpr int CookieCount = 6;

  engine::Ref<MavoBase::GameUtils::Scripts::Counter> _counter;
  // Each group's children are the shadow variants in choice order.
  std::vector<engine::Ref<engine::GameObject>> _moldShadows;
  engine::Ref<engine::GameObject> _parentCookieTexture;
  // In each tray cookie, children 2 and up are the shape variants.
  std::vector<engine::Ref<engine::GameObject>> _cookiesOnTray;
  std::vector<engine::Ref<engine::GameObject>> _readyCookies;
  std::vector<engine::Color> _colors;
  int _colorIndex = 0;
  engine::Ref<engine::paint::PaintManager> _currentPaintManager;
  engine::Ref<MavoBase::GameTemplates::Coloring::BrushSetter> _currentBrushSetter;

  static inline int _firstCookieIndex = 0, _secondCookieIndex = 0, _thirdCookieIndex = 0, _fourthCookieIndex = 0,
                    _fifthCookieIndex = 0, _sixthCookieIndex = 0;
  static inline int _cookieTextureIndex = 0;
  // The six shape picks by slot.
  static inline std::array<int, CookieCount> ArrayIndex{};

  void SetCookieIndex(int index);
  void EnableCookieObjects(engine::Transform* parent);
  void EnableBlankObjects(engine::Transform* parent) { EnableCookieObjects(parent); }
  void EnableCookiesOnTray();
  void EnableReadyCookies();
  void SelectCookie(engine::Transform* parent);
  void SetCookieTextureIndex(int i);
  void DebuggingTextureIndex();
  void EnableCookieTexture();
  void EnableMoldShadows(int index);
  void SetColorIndex(int i) { _colorIndex = i; }
  void SwitchColor(engine::SpriteRenderer* renderer);
  void SetBrushTexture(const engine::Sprite* sprite);
  void ClearPaintedTexture();

 private:
  int CounterValue() const { return _counter ? _counter->currValue : 0; }
  static int& NamedPick(int slot);
};

}  // namespace game
