#pragma once
// The round of "Food Stickers": every sticker that stays on the page sparkles; one let go off
// the page is gone with the wrong sound. Five stickers on, the check lights up and ends the
// round. The page button turns between the kitchen and the picnic.
#include <optional>
#include <vector>

#include "minigame/MiniGame.h"
#include "templates/helpers/BadgeButton.h"
#include "templates/sticker_book/StickerBookGameHandler.h"
#include "templates/sticker_book/StickerBookSpawnable.h"
#include "engine/render/particle_system.h"

namespace game::StickerKitchen {

class StickerKitchenRound : public engine::Behaviour {
 public:
  engine::Ref<MavoBase::GameTemplates::DragAndDropStickersGame::Scripts::StickerBookGameHandler> handler;
  std::vector<engine::Ref<engine::GameObject>> pages;
  engine::Ref<MavoBase::GameTemplates::UtilityScripts::ReadyButton> doneButton;
  engine::Ref<engine::ParticleSystem> sparkle;
  static constexpr int StickersBeforeDone = 5;
  static constexpr float EndDelaySeconds = 1.5f;

  void Awake() override;
  // A strip item began a sticker.
  void OnStickerStarted(MavoBase::GameTemplates::DragAndDropStickersGame::Scripts::StickerBookSpawnable* item);
  // The drag of a new sticker ended and the place check ran: a sticker kept or shrunk, or gone.
  void OnStickerDropped(MavoBase::GameTemplates::DragAndDropStickersGame::Scripts::StickerBookSpawnable* item);
  void OnPlaced();
  void OnTurnPage();
  void OnDone();
  // The drag the idle hand shows (from a strip item onto the page), or the tap on the lit check.
  std::optional<std::pair<engine::Vector3, engine::Vector3>> NextGesture() const;
  int Placed() const { return _placed; }
  int Lost() const { return _lost; }
  int Page() const { return _page; }
  bool Finished() const { return _finished; }

 private:
  engine::Ref<MavoBase::Core::Scripts::MiniGame> _miniGame;
  int _placed = 0;
  int _lost = 0;
  int _page = 0;
  engine::Ref<engine::GameObject> _sticker;
  bool _placedThisDrag = false;
  bool _finished = false;
};

}  // namespace game::StickerKitchen
