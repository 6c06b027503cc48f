#pragma once
// The common right, wrong and pick sounds, each at most once a frame: a move that two pieces
// answer (both cards of a pair) is heard once.
namespace game::MavoBase::GameTemplates::UtilityScripts::FeedbackSounds {

void Right();
void Wrong();
void Pick();

}  // namespace game::MavoBase::GameTemplates::UtilityScripts::FeedbackSounds
