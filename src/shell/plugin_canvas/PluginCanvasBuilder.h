#pragma once
// The plugin's common canvas with its message dialog and settings panel, built once by the first
// scene and kept for the run. Both panels wait off screen until scene data slides them in.
#include "shell/plugin_canvas/CommonCanvasHandler.h"
#include "shell/plugin_canvas/PopUpDialogHandler.h"
#include "shell/plugin_canvas/SettingsHandler.h"

namespace game::ZizuVazUdivaz {

// What the builder made (null members before the first scene).
struct PluginCanvas {
  CommonCanvasHandler* handler = nullptr;
  PopUpDialogHandler* dialog = nullptr;
  SettingsHandler* settings = nullptr;
};
// Builds it (once; later calls give the same objects).
PluginCanvas BuildPluginCanvas();

}  // namespace game::ZizuVazUdivaz
