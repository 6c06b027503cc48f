// The shell's one registration: the hooks the kit calls, the shell scenes, the pop-ups and the
// cross-promotion catalogues.
#include "crosspromo/CrossPromoBuilder.h"
#include "shell/AppServices.h"

namespace game {

void RegisterShellScenes();
void RegisterPopUps();

void RegisterShell() {
  InstallShellHooks();
  RegisterShellScenes();
  RegisterPopUps();
  AddAppWideBuilder(&CrossPromo::BuildCatalogueHandlers);
}

}  // namespace game
