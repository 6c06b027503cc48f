#pragma once
// Writes messages from events wired in scene data to the log.
#include <string>

#include "engine/core/core.h"

namespace game::MavoBase::GameUtils::Scripts {

class ComponentLogger : public engine::Behaviour {
 public:
  void Log(const std::string& message);
};

}  // namespace game::MavoBase::GameUtils::Scripts
