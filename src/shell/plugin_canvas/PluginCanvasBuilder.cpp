/*
 * Builds the plugin canvas entirely in code: a root that survives scene changes, a full-size
 * background, and the dialog and settings panels above it. Small helpers make captions, pills,
 * switches and framed panels, and the two Build functions combine them and fill in the public
 * fields of the handlers. BuildPluginCanvas keeps the results in file-level references and uses
 * g_handler to tell whether the work is done. The panels are created inactive and then parked off
 * screen through CommonCanvasHandler::InitPanel.
 */
#include "shell/plugin_canvas/PluginCanvasBuilder.h"

#include "common/UIEffects.h"
#include "common/UiBuild.h"
#include "shell/AppServices.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_art.h"

namespace game::ZizuVazUdivaz {

namespace {
using namespace engine;

using namespace UiBuild;

// Below the touch blocker (32000), above every pop-up.
constexpr int kCommonCanvasOrder = 31000;

// Only g_handler is tested before building; the other two are set in the same pass.
Ref<CommonCanvasHandler> g_handler;
Ref<PopUpDialogHandler> g_dialog;
Ref<SettingsHandler> g_settings;

Text* Caption(const char* name, Transform* parent, const std::string& text, float size, Color color, Vector2 pos,
              Vector2 box, bool bold = false) {
  auto* t = Centred(name, parent, pos, box)->gameObject()->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  t->alignment = TextAnchor::MiddleCenter;
  // Labels ignore raycasts, so a tap on the text reaches the button or toggle beneath it.
  t->raycastTarget = false;
  t->verticalOverflow = VerticalWrapMode::Overflow;  // Andika runs tall
  if (bold) t->font = Font::Load(Font::kBoldName);
  return t;
}

// A big coloured pill with a white label and a soft shadow.
Button* Pill(const char* name, Transform* parent, const std::string& text, Color color, Vector2 pos, Vector2 size) {
  RectTransform* r = Centred(name, parent, pos, size);
  auto* image = r->gameObject()->AddComponent<Image>();
  SetArt(image, "ui.pill");
  image->color = color;
  auto* b = r->gameObject()->AddComponent<Button>();
  b->transition = Selectable::Transition::Scale;
  r->gameObject()->AddComponent<UISoftShadowEffect>();
  // The label size follows the pill's height: a pill 84 high gets text of about 37.8.
  Caption("Label", r->transform(), text, size.y * 0.45f, Color::white(), {0, 0}, size, true);
  return b;
}

// A panel in the pop-up frame with its title in the frame's ribbon. The frame is a child: the
// canvas handler clears the colour of a moving panel's own image.
RectTransform* Framed(const char* name, Transform* parent, Vector2 size, Text** title) {
  RectTransform* panel = Centred(name, parent, {0, 0}, size);
  RectTransform* frame = RectTransform::Create("Frame", panel->transform());
  // Anchors at opposite corners with a zero sizeDelta make the frame fill the panel at whatever
  // size the panel has.
  frame->set_anchorMin({0, 0});
  frame->set_anchorMax({1, 1});
  frame->set_sizeDelta({0, 0});
  SetArt(frame->gameObject()->AddComponent<Image>(), "ui.popup_frame");
  // The title's place and box are laid out for a panel 560 high and scaled from there. At 560 the
  // title sits at y 224 in a 520 by 90 box; at 480 the scale is about 0.857, giving y 192 and
  // roughly 446 by 77.
  float scale = size.y / 560;
  *title = Caption("Title", panel->transform(), "", 40, kCocoa, {0, size.y / 2 - 56 * scale}, {520 * scale, 90 * scale}, true);
  panel->gameObject()->SetActive(false);
  return panel;
}

// The texts are left empty here because PopUpDialogHandler fills them for each message. The
// component sits on the panel object itself, which lets BuildPluginCanvas fetch the panel's
// RectTransform from it.
PopUpDialogHandler* BuildDialog(Transform* canvas) {
  Text* title = nullptr;
  RectTransform* panel = Framed("PopUpDialog", canvas, {760, 480}, &title);
  auto* dialog = panel->gameObject()->AddComponent<PopUpDialogHandler>();
  dialog->popUpDailog = panel->gameObject();
  dialog->titleField = title;
  dialog->messageField = Caption("MessageField", panel->transform(), "", 34, kCocoa, {0, 20}, {640, 200});
  dialog->positiveBtn = Pill("PositiveBtn", panel->transform(), "", kLettuce, {150, -150}, {240, 84});
  dialog->negativeBtn = Pill("NegativeBtn", panel->transform(), "", kTomato, {-150, -150}, {240, 84});
  return dialog;
}

// A switch drawn as its "off" picture with the "on" picture over it while on.
Toggle* Switch(const char* name, Transform* parent, const char* onKey, const char* offKey, const char* text, float x) {
  RectTransform* r = Centred(name, parent, {x, 50}, {150, 150});
  SetArt(r->gameObject()->AddComponent<Image>(), offKey);
  RectTransform* onRect = Centred("On", r->transform(), {0, 0}, {150, 150});
  auto* on = onRect->gameObject()->AddComponent<Image>();
  SetArt(on, onKey);
  on->raycastTarget = false;
  auto* t = r->gameObject()->AddComponent<Toggle>();
  t->transition = Selectable::Transition::Scale;
  // The toggle shows or hides only this graphic, so the "off" picture stays underneath and appears
  // when the switch is off.
  t->graphic = on;
  // A starting value only; SettingsHandler::RefreshSettings replaces it with the saved state.
  t->SetIsOnWithoutNotify(true);
  Caption("Caption", r->transform(), text, 30, kCocoa, {0, -105}, {220, 44}, true);
  return t;
}

SettingsHandler* BuildSettings(Transform* canvas) {
  Text* title = nullptr;
  RectTransform* panel = Framed("SettingsPanel", canvas, {800, 560}, &title);
  title->text = "Settings";
  auto* settings = panel->gameObject()->AddComponent<SettingsHandler>();
  settings->_settingsPanel = panel->gameObject();
  settings->_musicToggle = Switch("MusicToggle", panel->transform(), "button.music_on", "button.music_off", "Music", -150);
  settings->_sfxToggle = Switch("SfxToggle", panel->transform(), "button.sound_on", "button.sound_off", "Sounds", 150);
  settings->_rateUsButton = Pill("RateUsButton", panel->transform(), "Rate us", kButter, {-150, -150}, {240, 84});
  // Pill makes white labels; this one is recoloured to stand out on the light button.
  settings->_rateUsButton->GetComponentInChildren<Text>(true)->color = kCocoa;
  settings->_feedBackButton = Pill("FeedBackButton", panel->transform(), "Feedback", kSky, {150, -150}, {240, 84});
  // These two clicks are bound here, while the toggles and the close button are bound in
  // SettingsHandler::Start. Binding one in both places would run its handler twice per tap.
  settings->_rateUsButton->onClick.AddListener(settings, [settings] { settings->OnRateUsClicked(); });
  settings->_feedBackButton->onClick.AddListener(settings, [settings] { settings->OnSupportClicked(); });
  settings->_versionText = Caption("VersionText", panel->transform(), "Version " + Application::version(), 22, kCocoa,
                                   {0, -228}, {400, 34});
  // Placed inside the top right corner: on the 800 by 560 panel it covers x 285 to 395 and y 157
  // to 267, measured from the centre.
  RectTransform* close = Centred("CloseButton", panel->transform(), {340, 212}, {110, 110});
  SetArt(close->gameObject()->AddComponent<Image>(), "button.close");
  settings->_closeButton = close->gameObject()->AddComponent<Button>();
  settings->_closeButton->transition = Selectable::Transition::Scale;
  return settings;
}
}  // namespace

// Later calls skip the building and return the stored objects.
PluginCanvas BuildPluginCanvas() {
  if (!g_handler) {
    RectTransform* canvasRect = RectTransform::Create("CommonCanvas");
    GameObject* root = canvasRect->gameObject();
    DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceOverlay;
    canvas->set_sortingOrder(kCommonCanvasOrder);
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 720};
    // A match of 1 scales by height alone, so the canvas is always 720 units high and only its
    // width varies. A screen 1440 pixels high gets a scale of 2.
    scaler->matchWidthOrHeight = 1;
    root->AddComponent<GraphicRaycaster>();

    // Created before the panels, so as an earlier sibling it is drawn behind them.
    RectTransform* back = RectTransform::Create("BackgroundPanel", canvasRect->transform());
    back->set_anchorMin({0, 0});
    back->set_anchorMax({1, 1});
    back->set_sizeDelta({0, 0});
    back->gameObject()->AddComponent<Image>()->color = Color(0, 0, 0, 0);
    // CommonCanvasHandler needs both an Image and a Button on this object: it fades the one and
    // puts the tap action on the other.
    back->gameObject()->AddComponent<Button>()->transition = Selectable::Transition::None;

    auto* handler = root->AddComponent<CommonCanvasHandler>();
    handler->commonCanvas = canvas;
    // Must be set before the handler's Start runs, since Start takes the background button from
    // it.
    handler->backgroundPanel = back->gameObject();
    g_handler = handler;
    g_dialog = BuildDialog(canvasRect->transform());
    g_settings = BuildSettings(canvasRect->transform());
    // Framed leaves panels at (0, 0), which is where Show ends, so without this step the first
    // Show request would be taken as already done. At y -1500 even the 560-high panel has its top
    // at -1220, far below the canvas edge at -360.
    handler->InitPanel(g_dialog->GetComponent<RectTransform>());
    handler->InitPanel(g_settings->GetComponent<RectTransform>());
  }
  return {g_handler.get(), g_dialog.get(), g_settings.get()};
}

}  // namespace game::ZizuVazUdivaz

namespace game {
void RegisterPluginCanvas() {
  // The lambda discards the returned struct, as only the building matters at this point.
  AddAppWideBuilder([] { ZizuVazUdivaz::BuildPluginCanvas(); });
}
}  // namespace game
