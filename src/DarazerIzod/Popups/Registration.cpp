// The pop-ups live under the app-wide PopUpsManager object, built with the first scene.
#include "DarazerIzod/Popups/PopUpsBuilder.h"
#include "ZizuVazUdivaz/AppServices.h"

namespace game {
void RegisterPopUps() { AddAppWideBuilder(&CookingScripts::PopUps::BuildPopUps); }
}  // namespace game
