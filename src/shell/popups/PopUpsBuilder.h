#pragma once
// Builds the persistent PopUpsManager object with every pop-up of the shell beneath it, laid out
// for 1280x720 with the shell's art.
namespace game::CookingScripts::PopUps {
void BuildPopUps();
}
