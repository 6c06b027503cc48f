// The pop-ups live under the app-wide PopUpsManager object, built with the first scene.
#include "shell/popups/PopUpsBuilder.h"
#include "shell/AppServices.h"

namespace game {
void RegisterPopUps() { AddAppWideBuilder(&CookingScripts::PopUps::BuildPopUps); }
}  // namespace game
