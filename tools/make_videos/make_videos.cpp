// Makes the app's videos from its own art: builds a small scene of art catalogue drawings and
// shapes, draws it offscreen with the app's OpenGL backend frame by frame, and encodes the frames
// with engine/video's writer.
//
//   make_videos splash FILE              the splash intro (1280 x 720, 8.5 s, with a jingle)
//   make_videos preview NAME FILE        a looping 256 x 256 preview for the game button NAME
//   make_videos still FILE SECONDS PNG   the frame of a video at SECONDS, as a PNG (to look at)
//   make_videos list FOLDER              the preview names the game records in FOLDER ask for
//
// Every picture is computed from the frame time (no randomness beyond a seed made from NAME),
// so a run gives the same video again. scripts/make_videos.sh makes one preview for every name
// the records list, beside the records.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/platform/platform.h"
#include "engine/render/art.h"
#include "engine/render/camera.h"
#include "engine/render/image_codec.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/ease.h"
#include "engine/ui/ui.h"
#include "engine/video/video_decoder.h"
#include "engine/video/video_writer.h"
#include "tools/make_videos/previews.h"

using namespace engine;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kFps = 30;

// --- shapes: white with soft edges, tinted by their renderers ---

using Inside = std::function<bool(float x, float y)>;  // x, y in -1..1

// Samples each pixel at 16 points in a 4 x 4 grid and stores the share inside as alpha, which
// softens the edge: 8 hits give 8 * 255 / 16 = 127. The colour stays white, so a renderer's tint
// shows unchanged.
std::shared_ptr<Sprite> MakeShape(const Inside& inside, int size = 128) {
  auto tex = Texture2D::Create(size, size);
  std::vector<Color32> px(static_cast<size_t>(size) * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
          float u = ((x + (sx + 0.5f) / 4.0f) / size) * 2.0f - 1.0f;
          float v = ((y + (sy + 0.5f) / 4.0f) / size) * 2.0f - 1.0f;
          hits += inside(u, v) ? 1 : 0;
        }
      px[static_cast<size_t>(y) * size + x] = Color32(255, 255, 255, static_cast<uint8_t>(hits * 255 / 16));
    }
  tex->SetPixels32(px);
  tex->Apply();
  return Sprite::Create(tex, Rect(0, 0, static_cast<float>(size), static_cast<float>(size)), {0.5f, 0.5f}, size);
}

struct Shapes {
  std::shared_ptr<Sprite> circle = MakeShape([](float x, float y) { return x * x + y * y <= 0.96f; }, 256);
  std::shared_ptr<Sprite> star = MakeShape([](float x, float y) {
    float a = std::atan2(y, x) + static_cast<float>(kPi / 2);
    float r = std::sqrt(x * x + y * y);
    // Position within one fifth of a turn, from 0 to 1. Adding 8 pi, which is 20 whole fifths,
    // makes the angle positive for fmod without shifting the pattern. The edge below is then 0.98
    // at a tip (k = 0 or 1) and 0.45 in the notch between (k = 0.5).
    float k = std::fmod(a + static_cast<float>(8 * kPi), static_cast<float>(2 * kPi / 5)) /
              static_cast<float>(2 * kPi / 5);
    float edge = 0.45f + 0.53f * std::abs(1.0f - 2.0f * k);
    return r <= edge;
  });
  std::shared_ptr<Sprite> heart = MakeShape([](float x, float y) {
    // The scale and shift fit the heart curve inside the square; the expression below is zero on
    // the outline and negative within it.
    float X = x * 1.15f, Y = y * 1.15f + 0.15f;
    float q = X * X + Y * Y - 0.6f;
    return q * q * q - X * X * Y * Y * Y <= 0.0f;
  });
  std::shared_ptr<Sprite> rounded = MakeShape([](float x, float y) {
    // Distance beyond an inner square of half size 0.6. Allowing 0.35 of it rounds the corners and
    // puts the sides at 0.95, just short of the texture's border.
    float dx = std::max(std::abs(x) - 0.6f, 0.0f), dy = std::max(std::abs(y) - 0.6f, 0.0f);
    return dx * dx + dy * dy <= 0.35f * 0.35f;
  });
};

Color Hex(uint32_t rgb) {
  return Color(((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1.0f);
}

// Both scenes pick from these with % 8, so that number has to change along with the length of the
// list.
const uint32_t kPalette[] = {0xFF5A5F, 0xFFB400, 0x00A699, 0x7B61FF, 0xFF8A00, 0x3DB8F5, 0x8CD211, 0xFF66B3};

// Plain pointers into a GameObject made by Add or AddArt. An Item owns nothing and frees nothing,
// so it is of use only while that object lives.
struct Item {
  Transform* t = nullptr;
  SpriteRenderer* r = nullptr;
};

Item Add(const std::shared_ptr<Sprite>& sprite, Color color, int order, float size) {
  auto* go = GameObject::Create("Shape");
  auto* r = go->AddComponent<SpriteRenderer>();
  r->set_sprite(sprite);
  r->set_color(color);
  r->sortingOrder = order;
  go->transform()->set_localScale({size, size, 1});
  return {go->transform(), r};
}

// A drawing of the art catalogue, `height` world units tall at scale 1.
Item AddArt(const std::string& key, float height, int order, Vector2 pivot = {0.5f, 0.5f}) {
  auto* go = GameObject::Create(key);
  auto* r = go->AddComponent<SpriteRenderer>();
  r->set_sprite(Art::Get(key, height, pivot));
  r->sortingOrder = order;
  return {go->transform(), r};
}

// Sets the whole pose outright instead of adding to the last one, so a frame depends on its time
// alone and no error builds up from frame to frame.
void Place(const Item& it, float x, float y, float size, float angle = 0.0f) {
  it.t->set_position({x, y, 0});
  it.t->set_localScale({size, size, 1});
  it.t->set_localEulerAngles({0, 0, angle});
}

Camera* MakeCamera(Color background, float halfHeight) {
  auto* go = GameObject::Create("Main Camera");
  go->set_tag("MainCamera");
  go->transform()->set_position({0, 0, -10});
  auto* camera = go->AddComponent<Camera>();
  camera->orthographic = true;
  camera->orthographicSize = halfHeight;
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = background;
  return camera;
}

// The clamp lets callers pass any progress: before the start it holds the curve's first value,
// after the end its last. In between, OutBack runs past 1 before settling, so sizes and positions
// driven by it overshoot.
float OutBack(float p) { return EvaluateEase(Ease::OutBack, std::clamp(p, 0.0f, 1.0f)); }
float OutBounce(float p) { return EvaluateEase(Ease::OutBounce, std::clamp(p, 0.0f, 1.0f)); }

// 32-bit FNV-1a, which gives the same value on every run and platform, as std::hash need not.
// Reading unsigned char keeps bytes above 127 from being sign-extended, and the multiplication is
// meant to wrap.
uint32_t Hash(const std::string& s) {
  uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

// --- the splash: the chef waves, fruit drops onto a plate, the logo pops up, confetti all along ---

struct Splash {
  static constexpr double kSeconds = 8.5;
  Shapes shapes;
  std::vector<Item> confetti;
  Item background, plate, chef, logo;
  struct Fruit {
    Item body;
    float x, y, start;
  };
  std::vector<Fruit> fruits;
  std::vector<Item> sparkles;

  // Creates every object once; At only moves them afterwards. The camera comes first because the
  // width of the view is worked out from its aspect.
  Splash() {
    Camera* camera = MakeCamera(Hex(0xF7A531), 3.6f);
    const float viewH = 7.2f, viewW = viewH * camera->aspect();
    // Takes the larger of the two heights so that the drawing covers the view both ways. A view
    // 12.8 wide and 7.2 tall needs a square drawing to be 12.8 tall, while one with an aspect of 2
    // needs 7.2.
    background = AddArt("background.splash", std::max(viewH, viewW / Art::Aspect("background.splash")), -30);
    for (int i = 0; i < 46; ++i) {
      // Shape repeats every 3 pieces and colour every 8, so a pairing comes back only after 24.
      const auto& s = i % 3 == 0 ? shapes.star : i % 3 == 1 ? shapes.circle : shapes.heart;
      confetti.push_back(Add(s, Hex(kPalette[i % 8]), -5, 0.2f));
    }
    plate = AddArt("utensil.plate", 4.2f, 0);
    chef = AddArt("character.chef", 3.4f, 6, {0.5f, 0.0f});
    const struct {
      const char* key;
      float x, y, size;
    } kFruits[] = {
        {"ingredient.apples", -1.25f, -1.7f, 1.25f}, {"ingredient.orange", 0.05f, -1.45f, 1.25f},
        {"ingredient.lemon", 1.3f, -1.75f, 1.05f},   {"ingredient.berries", -0.55f, -2.3f, 0.9f},
        {"ingredient.cherries", 0.75f, -2.35f, 0.95f},
    };
    // The fruits start at 0.9, 1.35, 1.8, 2.25 and 2.7 s. Jingle repeats the 0.9 and 0.45 for its
    // bounce notes, so a change here has to be made there too.
    float start = 0.9f;
    for (auto& f : kFruits) {
      fruits.push_back({AddArt(f.key, f.size, 3), f.x, f.y, start});
      start += 0.45f;
    }
    logo = AddArt("app.logo", viewH * 0.42f, 8);
    for (int i = 0; i < 10; ++i) sparkles.push_back(AddArt("icon.star", 0.8f, 10));
  }

  // Poses the whole scene for one moment, using nothing left over from earlier calls, so times may
  // come in any order.
  void At(double time) {
    float t = static_cast<float>(time);
    Place(background, 0, 0, 1.0f + 0.02f * std::sin(t * 0.8f), t * 1.5f);
    for (size_t i = 0; i < confetti.size(); ++i) {
      float k = static_cast<float>(i);
      // Remainders of multiples of the index scatter the pieces while staying the same on every
      // run. Piece 10 falls at 0.6 + fmod(1.73, 0.7) = 0.93 units a second, around x = -6.2 +
      // fmod(27.1, 12.4) = -3.9.
      float speed = 0.6f + std::fmod(k * 0.173f, 0.7f);
      float x = -6.2f + std::fmod(k * 2.71f, 12.4f) + 0.3f * std::sin(t * 1.3f + k);
      // Falls from 4.2 to -4.2 and starts over. Both lie outside the view, which ends at 3.6
      // either way, so the jump back is out of sight. The offset by index has pieces spread over
      // the height from the first frame.
      float y = 4.2f - std::fmod(t * speed + k * 0.61f, 8.4f);
      Place(confetti[i], x, y, 0.16f + std::fmod(k * 0.13f, 0.18f), t * (40.0f + k * 3.0f));
    }
    Place(plate, 0, -2.0f, OutBack(t / 0.8f));
    // The chef slides in from the left and waves (a sway about its feet).
    float in = OutBack((t - 0.3f) / 0.9f);
    Place(chef, -7.5f + 3.2f * in, -3.6f, 1.0f, 6.0f * std::sin(t * 4.0f) * (t > 1.2f ? 1.0f : 0.0f));
    for (auto& f : fruits) {
      float p = (t - f.start) / 0.9f;
      // Until its start a fruit waits at 6, above the view. It then drops 5.5 units onto its own
      // resting height, where the bounce curve ends.
      float y = p <= 0 ? 6.0f : f.y + (1.0f - OutBounce(p)) * 5.5f;
      // The ripple begins at sine 0 and its strength shrinks to nothing at p = 1.2, so the size
      // leaves 1 and returns to it without a jump.
      float squash = p > 0 && p < 1.2f ? 1.0f + 0.06f * std::sin(p * 12.0f) * (1.2f - p) : 1.0f;
      float wobble = t > f.start + 1.0f ? 4.0f * std::sin((t - f.start) * 2.2f) : 0.0f;
      Place(f.body, f.x, y, squash, wobble);
    }
    float pop = OutBack((t - 3.4f) / 0.7f);
    // The pop ends at 3.4 + 0.7 = 4.1 s. Breathing and tilt count from that moment, so both begin
    // at zero and carry on smoothly from the settled logo.
    float breathe = t > 4.1f ? 1.0f + 0.03f * std::sin((t - 4.1f) * 3.0f) : 1.0f;
    Place(logo, 0.9f, 1.25f, pop * breathe, t > 4.1f ? 2.0f * std::sin((t - 4.1f) * 1.5f) : 0.0f);
    for (size_t i = 0; i < sparkles.size(); ++i) {
      float k = static_cast<float>(i);
      // Each star has its own offset in the cycle. The phase jumps from 1 back to 0, but the sine
      // is zero at both ends, so the size passes through 0.25 there without a visible step.
      float phase = std::fmod(t * 0.9f + k * 0.37f, 1.0f);
      float on = t > 4.2f ? std::sin(phase * static_cast<float>(kPi)) : 0.0f;
      float a = k / sparkles.size() * static_cast<float>(2 * kPi);
      Place(sparkles[i], 0.9f + 3.9f * std::cos(a), 1.25f + 1.7f * std::sin(a), 0.25f + 0.75f * on, t * 60.0f);
    }
  }

  // A short rising jingle under the pop of the title, then a soft chord.
  static std::vector<int16_t> Jingle(int rate) {
    // One mono sample per step for the whole video: 8.5 s at 44100 Hz is 374850 samples. It needs
    // no scene or renderer, so main can call it before either exists.
    std::vector<float> mix(static_cast<size_t>(kSeconds * rate), 0.0f);
    auto note = [&](double start, double len, double freq, double amp) {
      size_t a = static_cast<size_t>(start * rate), n = static_cast<size_t>(len * rate);
      for (size_t i = 0; i < n && a + i < mix.size(); ++i) {
        double s = static_cast<double>(i) / rate;
        // A 10 ms rise avoids a click at the start of the note, then the sound decays to about 5%
        // after one second.
        double env = std::min(1.0, s / 0.01) * std::exp(-s * 3.0);
        double w = std::sin(2 * kPi * freq * s) + 0.3 * std::sin(4 * kPi * freq * s);
        mix[a + i] += static_cast<float>(amp * env * w);
      }
    };
    // One bounce per fruit, then the title.
    const double bounces[] = {523.25, 587.33, 659.25, 698.46, 783.99};
    // The extra 0.33 s puts the note on the fruit's first touch: the usual bounce curve lands at 1
    // / 2.75 of its run, and 0.9 / 2.75 is about 0.33. The third fruit starts at 1.8 s and sounds
    // at 2.13 s.
    for (int i = 0; i < 5; ++i) note(0.9 + 0.45 * i + 0.33, 0.35, bounces[i], 0.18);
    const double chord[] = {523.25, 659.25, 783.99, 1046.5};
    // Starts just after the logo begins its pop at 3.4 s, with the notes 0.06 s apart so that the
    // chord is rolled.
    for (int i = 0; i < 4; ++i) note(3.45 + 0.06 * i, 2.6, chord[i], 0.12);
    for (int i = 0; i < 3; ++i) note(5.6 + 0.5 * i, 0.5, chord[3 - i], 0.06);
    std::vector<int16_t> pcm(mix.size());
    // Notes overlap and add up, so the sum is clamped before the conversion; a value beyond the
    // range of int16_t would not survive the cast.
    for (size_t i = 0; i < mix.size(); ++i)
      pcm[i] = static_cast<int16_t>(std::clamp(mix[i], -1.0f, 1.0f) * 32000.0f);
    return pcm;
  }
};

// --- a preview: a bowl that ingredients hop into, or a cupcake under falling sprinkles; both
// loop seamlessly (every motion turns a whole number of times per loop) ---

struct Preview {
  // Sets the length of the loop for both the motion and the number of frames Render is asked for,
  // so the two can't drift apart.
  static constexpr double kSeconds = 3.0;
  Shapes shapes;
  uint32_t seed;
  bool baking;
  Item hero, shine;
  std::vector<Item> hoppers, sprinkles, stars;

  // The name alone decides the scene: its hash picks colours and parts of it pick the drawings.
  // The search is case-sensitive, and baking wins over the other kinds, so a name with both "Bake"
  // and "Pie" gets the cupcake.
  explicit Preview(const std::string& name)
      : seed(Hash(name)), baking(name.find("Bak") != std::string::npos || name.find("Cake") != std::string::npos) {
    Color bg = Hex(kPalette[seed % 8]);
    // Mixes 60% white into the palette colour, so a channel of 0.35 becomes 0.74 and the drawings
    // stand out against a pale ground.
    bg = Color(0.6f + bg.r * 0.4f, 0.6f + bg.g * 0.4f, 0.6f + bg.b * 0.4f, 1.0f);
    MakeCamera(bg, 1.28f);
    shine = Add(shapes.circle, Color(1, 1, 1, 0.35f), -10, 2.0f);
    for (int i = 0; i < 6; ++i) stars.push_back(AddArt("icon.star", 0.32f, -5));
    if (baking) {
      hero = AddArt("food.cupcake", 1.5f, 2, {0.5f, 0.0f});
      for (int i = 0; i < 14; ++i) sprinkles.push_back(Add(shapes.rounded, Hex(kPalette[(seed + i) % 8]), 4, 0.06f));
    } else {
      // Pies: their fruit hops into the pie of the game; the popcorn machine's corn into a
      // bucket of popcorn, the ice-cream kitchen's milk and juice into its bowl; other games
      // fill a bowl with fruit.
      const bool pie = name.find("Pie") != std::string::npos, apple = name.find("Apple") != std::string::npos;
      const bool popcorn = name.find("Popcorn") != std::string::npos, iceCream = name.find("IceCream") != std::string::npos;
      std::vector<const char*> keys = {"ingredient.apples", "ingredient.orange", "ingredient.lemon"};
      if (pie) keys = apple ? std::vector<const char*>{"ingredient.apples", "ingredient.sugar", "ingredient.apples"}
                            : std::vector<const char*>{"ingredient.blueberries", "ingredient.lime", "ingredient.blueberries"};
      if (popcorn) keys = {"ingredient.corn", "ingredient.corn", "ingredient.corn"};
      if (iceCream) keys = {"ingredient.milk", "container.juice_box", "ingredient.water"};
      for (const char* k : keys) hoppers.push_back(AddArt(k, 0.6f, 1));
      hero = pie       ? AddArt(apple ? "pie.baked_apple_circle" : "pie.baked_blueberry_circle", 1.3f, 5, {0.5f, 0.0f})
             : popcorn ? AddArt("food.popcorn", 1.35f, 5, {0.5f, 0.0f})
                       : AddArt("utensil.bowl", 1.35f, 5, {0.5f, 0.0f});
    }
  }

  void At(double time) {
    const float T = static_cast<float>(kSeconds);
    // Time wraps at the loop's length, so 3.0 s gives the pose of 0 s. For the loop to close, each
    // motion below must complete whole cycles in that time: the stars' 120 degrees a second make
    // one full turn in 3 s.
    float t = static_cast<float>(std::fmod(time, kSeconds));
    float w = static_cast<float>(2 * kPi) * t / T;  // one turn per loop
    Place(shine, 0, 0.1f, 2.0f + 0.15f * std::sin(w * 2));
    for (size_t i = 0; i < stars.size(); ++i) {
      float k = static_cast<float>(i);
      float a = w + k * static_cast<float>(2 * kPi) / stars.size();
      Place(stars[i], 0.95f * std::cos(a), 0.55f + 0.4f * std::sin(a), 0.7f + 0.3f * std::sin(w * 3 + k), -t * 120.0f);
    }
    if (baking) {
      // A squash and stretch on each of two hops per loop.
      float hop = std::abs(std::sin(w));
      hero.t->set_position({0, -1.05f + 0.25f * hop, 0});
      // On the ground (hop 0) the cupcake is 1.06 wide and 0.94 tall, and at the top of the hop it
      // has its true shape. Its pivot is at the bottom, so squashing keeps the base in place.
      hero.t->set_localScale({1.0f + 0.06f * (1 - hop), 1.0f - 0.06f * (1 - hop), 1});
      for (size_t i = 0; i < sprinkles.size(); ++i) {
        float k = static_cast<float>(i);
        // Progress of this sprinkle's own fall, offset so that the 14 are evenly spaced in time.
        // Each makes one fall and one extra turn per loop, which brings it back to its first pose.
        float p = std::fmod(t / T + k / sprinkles.size(), 1.0f);
        sprinkles[i].t->set_position({-0.9f + std::fmod(k * 0.53f, 1.8f), 1.4f - p * 2.0f, 0});
        sprinkles[i].t->set_localScale({0.05f, 0.12f, 1});
        sprinkles[i].t->set_localEulerAngles({0, 0, k * 47.0f + p * 360.0f});
      }
    } else {
      hero.t->set_position({0, -1.2f, 0});
      hero.t->set_localEulerAngles({0, 0, 3.0f * std::sin(w * 3)});
      for (size_t i = 0; i < hoppers.size(); ++i) {
        float k = static_cast<float>(i);
        // Three hoppers run a third of a loop apart, so one sets off every second.
        float p = std::fmod(t / T + k / hoppers.size(), 1.0f);
        // Up from the side, over the rim and down into the bowl; hidden inside it for the rest.
        float arc = std::min(p / 0.6f, 1.0f);
        float x = (i % 2 ? 1.0f : -1.0f) * (1.1f - 1.1f * arc);
        // The sine lifts the item and the last term lowers its landing: it starts at -0.55, is at
        // 0.4 halfway and ends at -1.05, behind the front drawing, which has the higher sorting
        // order.
        float y = -0.55f + 1.2f * std::sin(arc * static_cast<float>(kPi)) - 0.5f * arc;
        // Size 0 hides the item for the last 40% of its cycle, so its return to the side is not
        // seen.
        Place(hoppers[i], x, y, p < 0.6f ? 1.0f : 0.0f, p * 360.0f);
      }
    }
  }
};

// Runs the whole job: offscreen platform, runtime, renderer, then one pose, tick and read-back per
// frame. `at` is first called when all of these exist, so it may create the scene then. Returns 0
// on success, or 1 after printing the reason.
int Render(const std::string& file, int width, int height, double seconds, bool looping,
           const std::function<void(double)>& at, std::vector<int16_t> sound, int soundRate) {
  PlatformOptions options;
  options.offscreen = true;
  options.width = width;
  options.height = height;
  options.resizable = false;
  options.vsync = false;
  std::string error;
  auto platform = Platform::Create(options, error);
  if (!platform || !platform->hasGL()) {
    std::fprintf(stderr, "make_videos: no offscreen OpenGL: %s\n", error.c_str());
    return 1;
  }
  Runtime runtime;
  platform->AttachRenderer();
  video::WriterOptions wo;
  wo.width = width;
  wo.height = height;
  wo.frameRate = kFps;
  wo.quality = looping ? 26 : 24;
  wo.sound = std::move(sound);
  wo.soundChannels = 1;
  wo.soundFrequency = soundRate;
  video::VideoWriter writer;
  if (!writer.Open(file, wo, error)) {
    std::fprintf(stderr, "make_videos: %s\n", error.c_str());
    return 1;
  }
  // The splash comes to 255 frames and a preview to 90. A preview's last frame is at 89/30 s, one
  // step before the pose of frame 0 would come round again, so no pose is shown twice at the join.
  const int frames = static_cast<int>(std::lround(seconds * kFps));
  std::vector<Color32> pixels;
  for (int i = 0; i < frames; ++i) {
    // The pose has to be set before the tick that draws it, and the read-back has to follow that
    // tick; otherwise the picture would lag behind its time.
    at(static_cast<double>(i) / kFps);
    platform->PumpEvents();
    // A fixed step instead of the clock, so the result doesn't depend on how long a frame takes to
    // draw or encode.
    runtime.Tick(1.0 / kFps);
    RenderSystem::Get()->backend().ReadScreen({0, 0, width, height}, pixels);
    // The writer gets only a bare pointer, so a buffer of another size has to be caught before it
    // is handed over.
    if (static_cast<int>(pixels.size()) != width * height) {
      std::fprintf(stderr, "make_videos: the screen is not %d x %d\n", width, height);
      return 1;
    }
    if (!writer.AddFrame(reinterpret_cast<const uint8_t*>(pixels.data()), error)) {
      std::fprintf(stderr, "make_videos: %s\n", error.c_str());
      return 1;
    }
  }
  if (!writer.Finish(error)) {
    std::fprintf(stderr, "make_videos: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s: %d frames, %dx%d, %s\n", file.c_str(), frames, width, height, writer.codecName().c_str());
  return 0;
}

int Still(const std::string& file, double seconds, const std::string& png) {
  video::VideoDecoder dec;
  std::string error;
  if (!dec.Open(file, error)) {
    std::fprintf(stderr, "make_videos: %s\n", error.c_str());
    return 1;
  }
  // Rounds down to a frame number: 2.5 s at 30 frames a second is frame 75.
  const int64_t want = static_cast<int64_t>(seconds * dec.info().frameRate);
  std::vector<uint8_t> rgba;
  int64_t index = -1;
  // Decodes from the beginning up to the wanted frame. Starting at -1 makes even 0 seconds read
  // one frame, while a time far enough below zero reads none and ends in the error below. The loop
  // also stops when no further frame comes.
  while (index < want) {
    if (dec.Next(rgba, index, error) != video::VideoDecoder::Result::Frame) break;
  }
  if (rgba.empty()) {
    std::fprintf(stderr, "make_videos: no frame at %.2f s: %s\n", seconds, error.c_str());
    return 1;
  }
  auto bytes = image::EncodePng(rgba.data(), dec.outputWidth(), dec.outputHeight(), 4);
  if (bytes.empty() ||
      !files::WriteAtomic(png, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
    std::fprintf(stderr, "make_videos: cannot write %s\n", png.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "splash") {
    // std::function needs a callable that can be copied, which a captured unique_ptr would
    // prevent. The shared_ptr around it lets all copies of the callable use one and the same
    // scene.
    auto splash = std::make_shared<std::unique_ptr<Splash>>();
    const int rate = 44100;
    return Render(args[1], 1280, 720, Splash::kSeconds, false,
                  [splash](double t) {
                    // Built on the first frame, not here in main, because the scene's objects and
                    // textures need the runtime and renderer that Render sets up.
                    if (!*splash) *splash = std::make_unique<Splash>();
                    (*splash)->At(t);
                  },
                  Splash::Jingle(rate), rate);
  }
  if (args.size() == 3 && args[0] == "preview") {
    auto preview = std::make_shared<std::unique_ptr<Preview>>();
    std::string name = args[1];
    return Render(args[2], 256, 256, Preview::kSeconds, true,
                  [preview, name](double t) {
                    // Made late for the same reason as the splash. The name is captured by value,
                    // so the callable doesn't depend on main's local.
                    if (!*preview) *preview = std::make_unique<Preview>(name);
                    (*preview)->At(t);
                  },
                  {}, 44100);
  }
  // atof gives 0 for text that is not a number, which asks for the first frame.
  if (args.size() == 4 && args[0] == "still") return Still(args[1], std::atof(args[2].c_str()), args[3]);
  if (args.size() == 2 && args[0] == "list") {
    for (const std::string& name : previews::FromRecords(args[1])) std::printf("%s\n", name.c_str());
    return 0;
  }
  // Reached when the mode is unknown or has the wrong number of arguments. Code 2 tells a wrong
  // call apart from work that failed, which returns 1.
  std::fprintf(stderr, "usage: make_videos splash FILE | preview NAME FILE | still FILE SECONDS PNG | list FOLDER\n");
  return 2;
}
