/*
 * Holds what the picture loaders share: framing the boxes, loading one sprite by address and
 * drawing distinct random indexes. Start reads the manager's column lists, which MatchingMiniGame
 * fills in its Awake. The derived loaders call PickDifferent to choose addresses and then
 * LoadSprite for each choice.
 */
#include "templates/matching/MatchingGameTypeLoader.h"

#include <random>
#include <set>

#include "templates/matching/MatchingGameBox.h"
#include "templates/matching/MatchingMiniGame.h"
#include "engine/kits/asset_catalogue.h"
#include "engine/render/art.h"

namespace game::MavoBase::GameTemplates::Matching::Scripts {

void MatchingGameTypeLoader::Start() {
  auto* manager = MatchingMiniGame::Instance();
  if (!manager) return;
  for (size_t i = 0; i < manager->LeftColumnBoxes.size(); ++i) {
    for (auto* box : {manager->LeftColumnBoxes[i].get(),
                      i < manager->RightColumnBoxes.size() ? manager->RightColumnBoxes[i].get() : nullptr})
      if (box && box->boxSpriteRenderer) box->boxSpriteRenderer->set_sprite(_boxBGSprite);
  }
}

// The address is taken by value because the coroutine suspends and the caller's string might
// change meanwhile. `out` is a reference and must outlive the load.
engine::Routine MatchingGameTypeLoader::LoadSprite(std::string address, std::shared_ptr<engine::Sprite>& out) {
  // Cleared up front, so a load that fails leaves null for the caller to test.
  out = nullptr;
  if (engine::Art::Has(address)) {
    // Rasterised on the main thread; still handed over a frame later, like a catalogue load.
    co_await engine::WaitNextFrame();
    // Fitted inside the frame with a margin.
    engine::Vector2 room{1.6f, 1.6f};
    if (_boxBGSprite) {
      engine::Vector3 frame = _boxBGSprite->bounds().size();
      // A frame of 2 by 2 units leaves 1.6 by 1.6 for the picture.
      room = {frame.x * 0.8f, frame.y * 0.8f};
    }
    out = engine::Art::GetFitted(address, room);
    co_return;
  }
  engine::AssetHandle handle = engine::AssetCatalogue::LoadAsset(address);
  co_await handle;
  if (handle.Status() == engine::AssetStatus::Succeeded)
    if (auto* sprite = handle.Result<engine::Sprite>()) out = engine::Sprite::Create(sprite->texture(), sprite->rect(), sprite->normalizedPivot(), sprite->pixelsPerUnit());
}

std::vector<int> MatchingGameTypeLoader::PickDifferent(int count, int size, std::string& error) {
  // Without this test the redraw loop below would never end once all indexes were used. The text
  // goes back through `error`, and the caller logs it.
  if (size < count) {
    error = "Count is greater than the number of sprites";
    return {};
  }
  std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<int> pick(0, size - 1);
  std::set<int> used;
  std::vector<int> out;
  for (int i = 0; i < count; ++i) {
    int k = pick(random);
    while (used.count(k)) k = pick(random);
    used.insert(k);
    out.push_back(k);
  }
  return out;
}

}  // namespace game::MavoBase::GameTemplates::Matching::Scripts
