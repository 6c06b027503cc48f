/*
 * Gives the pie steps their sound relay and their rolling pin. The audio player finds its step
 * among the parents when it wakes and passes sound keys on to it. LoadRollingPin retags the board,
 * fills in a HoldToActTool and hands it to the recipe kit, which runs it from there.
 */
#include "games/pies/BlueberryPieGameBase.h"

#include "minigame/touch/basic/Container.h"

namespace game::BlueberryPieGame {

void BlueberryPieGameAudioPlayer::Awake() {
  RegisterMessage("PlaySound", static_cast<void (BlueberryPieGameAudioPlayer::*)(const std::string&)>(
                                   &BlueberryPieGameAudioPlayer::PlaySound));
  _blueberryPieGameBase = GetComponentInParent<BlueberryPieGameBase>(true);
}

void BlueberryPieGameAudioPlayer::PlaySound(const std::string& key) {
  if (_blueberryPieGameBase) _blueberryPieGameBase->PlaySound(key);
}

void BlueberryPieGameBase::SetBoardTag(engine::Transform* board, const char* tag) {
  using MavoBase::GameUtils::Scripts::Basic::Container;
  // A null board or one without a Container is passed over silently, and its tag stays as it was.
  if (auto* c = board ? board->GetComponent<Container>() : nullptr) c->tagToCompare = tag;
}

void BlueberryPieGameBase::LoadRollingPin(engine::Transform* board, engine::Transform* rollingPin,
                                          engine::Transform* dough, engine::AudioSource* loopAudio, bool* hasInput,
                                          int rollingState, float threshold,
                                          std::function<bool(float normalizedTime)> onExit) {
  // The board has to carry the same tag as the tool below.
  SetBoardTag(board, "Rolling_Pin");
  HoldToActTool tool;
  tool.tool = rollingPin;
  tool.tag = "Rolling_Pin";
  tool.stateHash = rollingState;
  tool.threshold = threshold;
  tool.loopAudio = loopAudio;
  // Handed on as a pointer, so the caller's flag must live as long as the tool does.
  tool.hasInput = hasInput;
  tool.rolledItem = dough;
  tool.onExit = std::move(onExit);
  LoadHoldToActTool(std::move(tool));
}

}  // namespace game::BlueberryPieGame
