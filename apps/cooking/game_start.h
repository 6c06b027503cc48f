#pragma once
// `--game NAME`: starts a catalogue game as if the child had chosen it, for testing one game
// quickly. The app calls StartGame once, when the start-up services are up.
#include <string>

namespace cooking {

// Chooses the catalogue record named `name` (`GameDataManager.LoadGame`); false with a log line
// when there is no such record.
bool StartGame(const std::string& name);
// `--scene NAME`: loads the registered scene `name`; false with a log line when there is none.
bool StartScene(const std::string& name);

}  // namespace cooking
