// The shell's one registration: the hooks the kit calls, the shell scenes and the pop-ups.
#include "shell/AppServices.h"

namespace game {

void RegisterShellScenes();
void RegisterPopUps();

void RegisterShell() {
  InstallShellHooks();
  RegisterShellScenes();
  RegisterPopUps();
}

}  // namespace game
