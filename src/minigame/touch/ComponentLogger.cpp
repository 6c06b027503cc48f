/*
 * Forwards each message to the engine log at info level.
 */
#include "minigame/touch/ComponentLogger.h"

namespace game::MavoBase::GameUtils::Scripts {

void ComponentLogger::Log(const std::string& message) { engine::log::Info(message); }

}  // namespace game::MavoBase::GameUtils::Scripts
