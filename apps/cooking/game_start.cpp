#include "apps/cooking/game_start.h"

#include "engine/core/log.h"

namespace cooking {

bool StartGame(const std::string& name) {
  // The game catalogue fills this in: find the record named `name` and choose it.
  engine::log::Error("--game " + name + ": the app has no game catalogue yet");
  return false;
}

}  // namespace cooking
