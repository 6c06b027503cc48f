/*
 * Builds the shell's pop-ups in code. Small helpers place rectangles, texts, pictures and buttons;
 * Frame adds the canvas, touch blocker, panel and close button that the pop-ups share; one builder
 * per pop-up then lays out its content. Each builder stores the parts it makes in the fields of
 * the pop-up component that Frame hands back, so those fields tie layout to behaviour. Few taps
 * are wired here: RateUsPopUp, for one, attaches its own listeners in Start and passes over empty
 * fields, so a forgotten assignment gives a dead button rather than an error.
 */
#include "shell/popups/PopUpsBuilder.h"

#include "ads/UMPPrivacyButton.h"
#include "shell/features/ChristmasSnowHandler.h"
#include "shell/popups/DialogPopUps.h"
#include "shell/popups/MoreCookingAppsPopUp.h"
#include "services/core/AppSettings.h"
#include "shell/popups/ParentalGates.h"
#include "shell/popups/PopUpsManager.h"
#include "shell/popups/RateUsPopUp.h"
#include "common/UiBuild.h"
#include "engine/anim/anim.h"
#include "engine/render/art.h"
#include "engine/ui/ui_art.h"

namespace game::CookingScripts::PopUps {

namespace {
using namespace engine;

using namespace UiBuild;  // the palette

// Both anchors get the same point, so sizeDelta is the real size and pos is the pivot's offset
// from that point of the parent. With anchor {1, 0} and pos {-14, 14}, the box's centre lies 14
// units left of and 14 above the parent's bottom right corner.
RectTransform* Box(const char* name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                   Vector2 pivot = {0.5f, 0.5f}) {
  RectTransform* r = RectTransform::Create(name, parent);
  r->set_anchorMin(anchor);
  r->set_anchorMax(anchor);
  r->set_pivot(pivot);
  r->set_anchoredPosition(pos);
  r->set_sizeDelta(size);
  return r;
}

// Stretches over the whole parent: the anchors sit in opposite corners, so a zero sizeDelta means
// no difference from the parent's size.
RectTransform* Fill(const char* name, Transform* parent) {
  RectTransform* r = RectTransform::Create(name, parent);
  r->set_anchorMin({0, 0});
  r->set_anchorMax({1, 1});
  r->set_sizeDelta({0, 0});
  return r;
}

// Texts let taps through, so that a caption does not take the press from the button beneath it. A
// text that must be tapped has to switch raycastTarget back on, as the settings' version text
// does. Vertical overflow lets long text run past its box instead of being cut.
Text* Label(const char* name, Transform* parent, const std::string& text, float size, Color color, Vector2 pos,
            Vector2 box, TextAnchor align = TextAnchor::MiddleCenter) {
  auto* t = Box(name, parent, {0.5f, 0.5f}, pos, box)->gameObject()->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  t->alignment = align;
  t->raycastTarget = false;
  t->verticalOverflow = VerticalWrapMode::Overflow;
  return t;
}

Image* ArtImage(const char* name, Transform* parent, const char* key, Vector2 anchor, Vector2 pos, Vector2 size) {
  auto* image = Box(name, parent, anchor, pos, size)->gameObject()->AddComponent<Image>();
  SetArt(image, key);
  return image;
}

// A round art button (play, close, ...) that grows a little when pressed.
Button* ArtButton(const char* name, Transform* parent, const char* key, Vector2 anchor, Vector2 pos, float size) {
  Image* image = ArtImage(name, parent, key, anchor, pos, {size, size});
  auto* b = image->gameObject()->AddComponent<Button>();
  b->transition = Selectable::Transition::Scale;
  return b;
}

// A coloured pill with a label: the yes/no and text buttons of the pop-ups.
Button* PillButton(const char* name, Transform* parent, const std::string& text, Color color, Vector2 pos,
                   Vector2 size, Text** label = nullptr) {
  RectTransform* r = Box(name, parent, {0.5f, 0.5f}, pos, size);
  auto* image = r->gameObject()->AddComponent<Image>();
  // The pill drawing is white: the colour tints it.
  SetArt(image, "ui.pill");
  image->color = color;
  auto* b = r->gameObject()->AddComponent<Button>();
  b->transition = Selectable::Transition::Scale;
  // The letters follow the pill's height: 80 units high gives a font size of 36. They are white
  // unless the caller takes the text back through label and recolours it, as the settings' "Rate
  // us" button does.
  Text* t = Label("Label", r->transform(), text, size.y * 0.45f, Color::white(), {0, 0}, size);
  if (label) *label = t;
  return b;
}

// What a builder needs after Frame: the object that carries the pop-up component, and the panel on
// which the content is placed. Both are plain pointers into the object tree, so the struct owns
// nothing.
struct Shell {
  GameObject* object;
  RectTransform* panel;
};

// The common frame: own canvas (above the scenes), the dimming blocker, the panel with its frame
// and title, and the close button in the title band's right end.
template <class T>
Shell Frame(Transform* parent, const char* name, const std::string& title, T*& popup, Vector2 panelSize = {800, 560}) {
  // The pop-up component goes on this outer object, while everything visible hangs from a canvas
  // one level below it.
  GameObject* object = GameObject::Create(name, parent);
  RectTransform* canvasRect = RectTransform::Create("Canvas", object->transform());
  auto* canvas = canvasRect->gameObject()->AddComponent<engine::Canvas>();
  canvas->renderMode = RenderMode::ScreenSpaceOverlay;
  // Each frame gets this same order, so nothing here decides which of two open pop-ups lies on
  // top.
  canvas->set_sortingOrder(PopUp::POPUP_BASE_SORTING_ORDER);
  auto* scaler = canvasRect->gameObject()->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1280, 720};
  // Matching by height alone keeps 720 units from top to bottom whatever the screen's shape; only
  // the width in units varies. A screen twice as wide as it is high shows 1440 units across.
  scaler->matchWidthOrHeight = 1;
  canvasRect->gameObject()->AddComponent<GraphicRaycaster>();

  // Fully transparent, but its image still takes the taps that would otherwise reach the scene. It
  // must be created before the panel: later siblings are drawn and hit first, so the panel's own
  // buttons win over it.
  RectTransform* blocker = Fill("TouchBlocker", canvasRect->transform());
  blocker->gameObject()->AddComponent<Image>()->color = Color(0, 0, 0, 0);
  auto* blockerButton = blocker->gameObject()->AddComponent<Button>();
  // The button covers the whole screen, so a press must not show any visible reaction.
  blockerButton->transition = Selectable::Transition::None;

  RectTransform* panel = Box("Panel", canvasRect->transform(), {0.5f, 0.5f}, {0, 0}, panelSize);
  auto* frame = panel->gameObject()->AddComponent<Image>();
  SetArt(frame, "ui.popup_frame");
  // The frame's red title band runs from 40 to 104 units below the top of an 800 x 560 frame;
  // its butter ribbon, where the title goes, from 4 to 108.
  float scale = panelSize.y / 560;
  // The band's middle is (40 + 104) / 2 = 72 units down at full size. A 480 high panel has scale
  // 0.857, which puts it about 62 units below the top.
  float bandY = panelSize.y / 2 - 72 * scale;
  Label("Title", panel->transform(), title, 40, kCocoa, {0, panelSize.y / 2 - 56 * scale}, {520 * scale, 90 * scale});

  // The close button's own area sits one band higher, so that the spot the grown-up pop-ups give
  // it, (-50, -175) from that area's top right, is the band's right end.
  RectTransform* closeArea = Fill("CloseArea", panel->transform());
  // For a 560 high panel the shift is 175 - 72 = 103 units up. The button sits 175 below the
  // shifted area's top, so it ends 72 below the panel's top, level with the band's middle.
  closeArea->set_anchoredPosition({0, 175 - (panelSize.y / 2 - bandY)});
  Button* close = ArtButton("CloseButton", closeArea->transform(), "button.close", {1, 1}, {-50, -175}, 110);

  // The component exists before its fields are filled, so nothing that runs during AddComponent
  // can count on them. The caller gets it back through popup and fills in the fields of its own
  // type.
  popup = object->AddComponent<T>();
  popup->CanvasRectTransform = canvasRect;
  popup->PanelRectTransform = panel;
  popup->TouchBlocker = blockerButton;
  popup->CloseButton = close;
  return {object, panel};
}

void BuildSettings(Transform* root) {
  SettingsPopUp* p = nullptr;
  Shell s = Frame(root, "SettingsPopUp", "Settings", p);
  // The off picture is the toggle's body and carries the caption; the on picture is a child of the
  // same size laid over it, which the toggle shows or hides as its graphic. The on picture ignores
  // taps so that they land on the body.
  auto toggle = [&](const char* name, const char* onKey, const char* offKey, const char* text, float x) {
    Image* off = ArtImage(name, s.panel->transform(), offKey, {0.5f, 0.5f}, {x, 40}, {150, 150});
    Image* on = ArtImage("On", off->transform(), onKey, {0.5f, 0.5f}, {0, 0}, {150, 150});
    on->raycastTarget = false;
    auto* t = off->gameObject()->AddComponent<Toggle>();
    t->transition = Selectable::Transition::Scale;
    t->graphic = on;
    // Sets the starting look without calling listeners, so building the pop-up does not count as
    // the player changing a setting.
    t->SetIsOnWithoutNotify(true);
    Label("Caption", off->transform(), text, 30, kCocoa, {0, -105}, {220, 40});
    return t;
  };
  p->_musicToggle = toggle("MusicToggle", "button.music_on", "button.music_off", "Music", -240);
  p->_sfxToggle = toggle("SfxToggle", "button.sound_on", "button.sound_off", "Sounds", 0);

  // The seasonal snow: its picture flips between the two looks; the handler sits on the
  // always-active root so that the snow follows it while the pop-up is closed.
  Button* snow = ArtButton("SnowButton", s.panel->transform(), "button.snow_off", {0.5f, 0.5f}, {240, 40}, 150);
  Label("Caption", snow->transform(), "Snow", 30, kCocoa, {0, -105}, {220, 40});
  auto* snowHandler = root->gameObject()->AddComponent<DarazerIzod::FeatureAndModules::ChristmasSnowHandler>();
  auto* snowImage = snow->GetComponent<Image>();
  // SetArt is used here to get at two sprites through one image. The button already shows the off
  // picture, so that sprite is saved first; the on picture is then set and saved, and the off one
  // put back. Saving the off sprite after the second SetArt would store the on picture twice.
  snowHandler->snowDisabledSprite = snowImage->sprite;
  SetArt(snowImage, "button.snow_on");
  snowHandler->snowEnabledSprite = snowImage->sprite;
  snowImage->sprite = snowHandler->snowDisabledSprite;
  snowHandler->snowButton = snow;

  Text* rateLabel = nullptr;
  p->_rateUsButton = PillButton("RateUsButton", s.panel->transform(), "Rate us", kButter, {-200, -150}, {240, 80}, &rateLabel);
  // Replaces the white that PillButton gives its label.
  rateLabel->color = kCocoa;
  p->_feedBackButton = PillButton("FeedBackButton", s.panel->transform(), "Feedback", kSky, {60, -150}, {240, 80});
  // A parent who answered the consent form can change the answer here; the button shows itself
  // only where privacy options apply.
  Button* privacy = ArtButton("PrivacyButton", s.panel->transform(), "button.privacy", {0.5f, 0.5f}, {270, -150}, 100);
  privacy->gameObject()->AddComponent<ZizuVazUdivaz::Modules::Ads::Scripts::UMPPrivacyButton>();
  p->_versionText = Label("VersionText", s.panel->transform(), "Version:", 22, kCocoa, {0, -225}, {400, 34});
  // Label switched taps off; without this line the button added next would have nothing to be
  // pressed on.
  p->_versionText->raycastTarget = true;
  p->_versionText->gameObject()->AddComponent<Button>()->onClick.AddListener(
      Action::Bind(p, &SettingsPopUp::ShowVersionCode));
  p->_versionCodeText = Label("VersionCodeText", s.panel->transform(), "Build 81", 22, kCocoa, {260, -225}, {200, 34});
  p->_versionCodeText->gameObject()->SetActive(false);
}

// Snow over every scene, under the pop-ups; it follows the settings' snow switch.
void BuildSnow(Transform* root) {
  GameObject* object = GameObject::Create("Snow", root);
  RectTransform* canvasRect = RectTransform::Create("Canvas", object->transform());
  auto* canvas = canvasRect->gameObject()->AddComponent<engine::Canvas>();
  canvas->renderMode = RenderMode::ScreenSpaceOverlay;
  canvas->set_sortingOrder(PopUp::POPUP_BASE_SORTING_ORDER - 1);
  auto* scaler = canvasRect->gameObject()->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1280, 720};
  scaler->matchWidthOrHeight = 1;
  auto* fall = canvasRect->gameObject()->AddComponent<DarazerIzod::FeatureAndModules::SnowFall>();
  // Multiplying the index by a large step and keeping the remainder scatters the flakes without
  // random numbers. x stays within -700 to 699 and y within -400 to 399, a little past the edges
  // of a 1280 x 720 view. Flake 4 gets x = 1556 % 1400 - 700 = -544 and y = 1028 % 800 - 400 =
  // -172.
  for (int i = 0; i < 28; ++i) {
    // A fixed scatter: the same sky every run.
    const float x = static_cast<float>((i * 389) % 1400) - 700, y = static_cast<float>((i * 257) % 800) - 400;
    // Sizes run from 18 to 37 units; flake 4 gets 18 + 28 % 20 = 26.
    const float size = 18.0f + static_cast<float>((i * 7) % 20);
    Image* flake = ArtImage("Flake", canvasRect->transform(), "icon.snowflake", {0.5f, 0.5f}, {x, y}, {size, size});
    // The snow lies over the scenes, so a flake that took taps would block the buttons under it.
    flake->raycastTarget = false;
    // The first number grows with the flake's size and the other two depend on its index, so
    // neighbours do not move as one block. Flake 4, 26 units wide, gets 79, 36 and 4.
    fall->flakes.push_back({flake->rectTransform(), 40.0f + size * 1.5f, 12.0f + static_cast<float>(i % 5) * 6,
                            static_cast<float>(i)});
  }
  canvasRect->gameObject()->AddComponent<DarazerIzod::FeatureAndModules::ChristmasSnowObject>();
}

void BuildQuit(Transform* root) {
  ApplicationQuitPopUp* p = nullptr;
  Shell s = Frame(root, "ApplicationQuitPopUp", "Leaving?", p, {760, 480});
  // The frame keeps its proportions: in a 760 x 480 box it is drawn 686 wide, so everything
  // stays within 320 of the middle.
  ArtImage("Chef", s.panel->transform(), "character.chef", {0.5f, 0.5f}, {-220, -20}, {160, 210});
  Label("Message", s.panel->transform(), "Do you want to leave the kitchen?", 36, kCocoa, {80, 40}, {440, 160});
  p->_yesButton = PillButton("YesButton", s.panel->transform(), "Yes", kTomato, {-20, -130}, {210, 80});
  // The close button is the "no" answer; a big one under the message too.
  Button* no = PillButton("NoButton", s.panel->transform(), "No", kLettuce, {205, -130}, {210, 80});
  // Only "No" gets its action here; "Yes" is handed over through _yesButton without a listener.
  no->onClick.AddListener(p, [p] { p->Hide(); });
}

void BuildDialog(Transform* root) {
  DialogBoxPopUp* p = nullptr;
  // Title and message start empty because one box serves several notices: PopUpsManager uses it
  // for connection trouble, internal errors and screenshot results, and passes the words when it
  // shows it.
  Shell s = Frame(root, "DialogBoxPopUp", "", p, {760, 480});
  p->_messageText = Label("MessageText", s.panel->transform(), "", 34, kCocoa, {0, 30}, {640, 200});
  Text* positive = nullptr;
  p->PositiveButton = PillButton("PositiveButton", s.panel->transform(), "Yes", kLettuce, {150, -140}, {240, 80}, &positive);
  p->PositiveMessageText_ = positive;
  // The close button doubles as the negative (or only) answer, with a label under it.
  p->NegativeMessageText_ = Label("NegativeMessageText", p->CloseButton->transform(), "OK", 26, kCocoa, {0, -80}, {200, 36});
}

void BuildNewGames(Transform* root) {
  NewGamesPopUp* p = nullptr;
  Shell s = Frame(root, "NewGamesPopUp", "New games!", p);
  ArtImage("Star", s.panel->transform(), "icon.new", {0.5f, 0.5f}, {0, 40}, {200, 200});
  Text* label = nullptr;
  p->_actionButton = PillButton("ActionButton", s.panel->transform(), "Let's play!", kLettuce, {0, -170}, {240, 80}, &label);
  p->_actionBtnText = label;
}

void BuildParentalGate(Transform* root) {
  ParentalGatePopUp* p = nullptr;
  Shell s = Frame(root, "ParentalGatePopUp", "Ask a grown-up", p, {900, 640});
  Transform* panel = s.panel->transform();
  Label("Prompt", panel, "Grown-ups: type the year you were born", 28, kCocoa, {0, 150}, {760, 44});
  for (int i = 0; i < 4; ++i) {
    // Four slots, 90 units apart and centred on the panel: x is -135, -45, 45 and 135. They are
    // added from left to right, so the index in _inputTexts is the digit's position.
    Image* slot = ArtImage("Slot", panel, "ui.badge", {0.5f, 0.5f}, {-135.0f + 90 * i, 75}, {80, 80});
    slot->raycastTarget = false;
    // ResetColor can be read at this point because Frame has already created the component.
    p->_inputTexts.emplace_back(Label("Digit", slot->transform(), "_", 46, p->ResetColor, {0, 0}, {80, 80}));
  }
  RectTransform* keys = Box("ButtonPanel", panel, {0.5f, 0.5f}, {0, -130}, {820, 260});
  p->_buttonPanel = keys->gameObject();
  for (int i = 0; i < 10; ++i) {
    // Two rows of five keys. Key 7 falls in column 7 % 5 = 2, so x = -300 + 260 = -40, and in the
    // lower row at y = -50. Columns are 130 apart and rows 110, which leaves gaps of 30 and 10
    // around keys 100 wide.
    float x = -300.0f + 130 * static_cast<float>(i % 5);
    float y = i < 5 ? 60.0f : -50.0f;
    Button* key = ArtButton("Key", keys->transform(), "ui.badge", {0.5f, 0.5f}, {x, y}, 100);
    // The key's text is left blank in this builder; the label child is there for the digit.
    Label("Label", key->transform(), "", 48, kCocoa, {0, 0}, {100, 100});
    p->_inputButtons.emplace_back(key);
  }
  // Right of the last column, and at y = 5 exactly halfway between the rows at 60 and -50.
  p->_backSpaceButton = ArtButton("BackSpaceButton", keys->transform(), "button.back", {0.5f, 0.5f}, {360, 5}, 100);
  // The tick is a sibling of the key panel, not its child, so hiding _buttonPanel does not hide
  // the tick as well. It covers part of the same area and therefore starts inactive.
  RectTransform* tick = Box("Tick", panel, {0.5f, 0.5f}, {0, -120}, {220, 220});
  SetArt(tick->gameObject()->AddComponent<Image>(), "icon.check");
  p->_tickAnimation = tick->gameObject()->AddComponent<Animator>();
  tick->gameObject()->SetActive(false);
}

void BuildHoldGate(Transform* root) {
  EasyParentalGateHandler* p = nullptr;
  Shell s = Frame(root, "EasyParentalGateHandler", "Ask a grown-up", p);
  Transform* panel = s.panel->transform();
  Label("Prompt", panel, "Grown-ups: hold the button until the bar is full", 28, kCocoa, {0, 130}, {700, 80});
  RectTransform* bar = Box("ProgressBar", panel, {0.5f, 0.5f}, {0, 40}, {560, 44});
  bar->gameObject()->AddComponent<Image>()->color = Color(0.663f, 0.702f, 0.741f, 1);
  // Anchor and pivot are both on the left edge, so scaling x makes the fill grow rightwards from
  // the bar's start. Around a central pivot it would spread both ways. At a scale of 0.5 it covers
  // 280 of the 560 units.
  RectTransform* fill = Box("Fill", bar->transform(), {0, 0.5f}, {0, 0}, {560, 44}, {0, 0.5f});
  fill->gameObject()->AddComponent<Image>()->color = kLettuce;
  fill->transform()->set_localScale({0, 1, 1});
  // The hold state sweeps the fill across; the gate plays it by hand at the held share.
  auto clip = std::make_shared<AnimationClip>("Hold");
  // The curve finds its target by name, relative to the object with the animator: "Fill" has to
  // stay the name of the bar's direct child. The scale runs from 0 to 1 over one second of clip
  // time, so the clip's time equals the share filled.
  clip->SetCurve<Transform>("Fill", "localScale.x", AnimationCurve::Linear(0, 0, 1, 1));
  auto controller = std::make_shared<AnimatorController>();
  controller->AddLayer("Base Layer");
  // The state takes its name from the gate's own field, so both sides keep using one string.
  controller->AddState(p->_holdAnimationName, clip);
  auto* animator = bar->gameObject()->AddComponent<Animator>();
  animator->set_runtimeAnimatorController(controller);
  p->_progressBarAnimator = animator;
  Button* hold = ArtButton("HoldButton", panel, "button.play", {0.5f, 0.5f}, {0, -120}, 150);
  auto* trigger = hold->gameObject()->AddComponent<EventTrigger>();
  // Press and release both have to be reported: with the release missing, the gate would go on
  // believing that the button is held.
  trigger->Add(EventTriggerType::PointerDown).AddListener(p, [p](PointerEventData*) { p->set_IsHeld(true); });
  trigger->Add(EventTriggerType::PointerUp).AddListener(p, [p](PointerEventData*) { p->set_IsHeld(false); });
}

void BuildRateUs(Transform* root) {
  RateUsPopUp* p = nullptr;
  Shell s = Frame(root, "RateUsPopUp", "Do you like our games?", p);
  Transform* panel = s.panel->transform();
  for (int i = 0; i < 5; ++i) {
    float x = -240.0f + 120 * i;
    // Each rating star is a pair: a faint one that is always there and takes the taps, and a
    // bright child on top that starts hidden and ignores them. Both go in from left to right, so
    // one index fits _starButtons and _stars alike.
    Image* dim = ArtImage("StarButton", panel, "icon.star", {0.5f, 0.5f}, {x, 50}, {110, 110});
    dim->color = Color(1, 1, 1, 0.3f);
    p->_starButtons[i] = dim->gameObject()->AddComponent<Button>();
    p->_starButtons[i]->transition = Selectable::Transition::Scale;
    Image* lit = ArtImage("Star", dim->transform(), "icon.star", {0.5f, 0.5f}, {0, 0}, {110, 110});
    lit->raycastTarget = false;
    lit->gameObject()->SetActive(false);
    p->_stars.emplace_back(lit);
  }
  Text* rateLabel = nullptr;
  p->_rateUsButton = PillButton("RateUsButton", panel, "Rate", kLettuce, {150, -150}, {240, 80}, &rateLabel);
  p->_feedbackButton = PillButton("FeedbackButton", panel, "Feedback", kSky, {-150, -150}, {240, 80});
  p->_audioSource = s.object->AddComponent<AudioSource>();
  // Otherwise the rating sound could play as soon as the object wakes, before a star is tapped.
  p->_audioSource->playOnAwake = false;
  p->_audioSource->clip = AudioClip::Load("Audio/right_feedback");
  // The close button starts at zero size, the state RateUsPopUp::Hide also returns it to; the star
  // animation is given the button each time the pop-up shows.
  p->CloseButton->transform()->set_localScale({0, 0, 0});
}
}  // namespace

// The maker's other cooking apps, each with its picture and a badge saying "open" or "get it".
void BuildMoreCookingApps(Transform* root) {
  MoreCookingAppsPopUp* p = nullptr;
  Shell s = Frame(root, "MoreCookingAppsPopUp", "More cooking fun!", p);
  // The id feeds both the link scheme and the store package name, so changing it changes how the
  // app is opened and where it is fetched from.
  struct App {
    const char* name;
    const char* art;
    const char* id;
  };
  const App apps[] = {{"PizzaApp", "food.pizza", "pizza"},
                      {"CupcakeApp", "food.cupcake", "cupcake"},
                      {"BurgerApp", "food.burger", "burger"},
                      {"IceCreamApp", "food.ice_cream", "icecream"}};
  const std::string& store = AppSettings::Current().storeBaseUrl;
  p->_openSprite = Art::GetPixels("crosspromo.open", {128, 128});
  p->_downloadSprite = Art::GetPixels("crosspromo.download", {128, 128});
  // Tiles are 170 wide and 190 apart, leaving gaps of 20: x is -285, -95, 95 and 285. A fifth app
  // would land at 475, outside the 800 wide panel, so the start and step must change with the
  // list.
  float x = -285;
  for (const App& app : apps) {
    Image* tile = ArtImage(app.name, s.panel->transform(), "crosspromo.tile", {0.5f, 0.5f}, {x, -30}, {170, 170});
    Button* button = tile->gameObject()->AddComponent<Button>();
    button->transition = Selectable::Transition::Scale;
    Image* picture = ArtImage("Picture", tile->transform(), app.art, {0.5f, 0.5f}, {0, 6}, {132, 132});
    picture->raycastTarget = false;
    // The badge is pinned to the tile's bottom right corner. It gets no sprite here; the pop-up
    // holds the two candidates in _openSprite and _downloadSprite.
    Image* status = Box("Status", tile->transform(), {1, 0}, {-14, 14}, {72, 72})->gameObject()->AddComponent<Image>();
    status->raycastTarget = false;
    MoreCookingAppsPopUp::AppSetupData data;
    data.AndroidUrlScheme = std::string("cooking") + app.id + "://open";
    // No store address is set in the packaged settings: then the tap opens nothing.
    if (!store.empty()) data.PlayStoreUrl = store + "/store/apps/details?id=org.cooking." + app.id;
    data.Button = button;
    data.AvailabilityStatusImage = status;
    p->_appSetupData.push_back(std::move(data));
    x += 190;
  }
}

// A second call finds the manager and leaves at once, so the pop-ups are not doubled. The manager
// is added to the root before any pop-up is built, and the pop-ups hang from that root, so they
// live as long as it does.
void BuildPopUps() {
  if (PopUpsManager::InstanceIfExists()) return;
  GameObject* root = GameObject::Create("PopUpsManager");
  root->AddComponent<PopUpsManager>();
  BuildSettings(root->transform());
  BuildSnow(root->transform());
  BuildQuit(root->transform());
  BuildDialog(root->transform());
  BuildNewGames(root->transform());
  BuildParentalGate(root->transform());
  BuildHoldGate(root->transform());
  BuildRateUs(root->transform());
  BuildMoreCookingApps(root->transform());
}

}  // namespace game::CookingScripts::PopUps
