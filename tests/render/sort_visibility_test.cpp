/*
 * Builds small sprite scenes, steps the harness so that a frame is rendered, then checks what that
 * frame recorded: the order of draw items, the camera passes, the geometry and the visibility
 * messages. The scene tests share the fixture's harness and main camera, and mostly read results
 * through DrawOrder, which turns the last frame's items into object names. Changes to the scene
 * show up there only after the next step, so edits, steps and expectations alternate. The later
 * tests plug their own contributor or backend into RenderSystem and take it out again at the end.
 */
#include <functional>

#include "render_fixture.h"

using namespace engine;
using rendertest::RenderScene;
using Names = std::vector<std::string>;

namespace {
// Counts the visibility messages an object gets.
class VisibilityProbe : public Behaviour {
 public:
  // Kept in order of arrival, so a test can tell a repeated message from a missing one.
  std::vector<std::string> events;
  void OnBecameVisible() override { events.push_back("visible"); }
  void OnBecameInvisible() override { events.push_back("invisible"); }
};
}  // namespace

using SortAndVisibility = RenderScene;

TEST_F(SortAndVisibility, RenderListSortsByLayerThenOrderThenDistance) {
  struct Row {
    const char* name;
    const char* layer;
    int order;
    // The camera stands at z = -10, so a smaller z is nearer: z = 3 is 13 units away and z = -1 is
    // 9.
    float z;
  };
  // Listed in creation order; the expected draw order is below.
  const Row rows[] = {
      {"ui", "UI", 0, 0},
      {"default-near", "Default", 0, -1},
      {"background", "Background", 50, 0},
      {"default-far", "Default", 0, 3},
      {"default-order2", "Default", 2, 5},
      {"overlay", "Overlay", -10, 0},
      {"midground", "Midground", 0, 0},
      {"foreground", "Foreground", -3, 0},
      {"selection", "Selection", 0, 0},
      {"default-order-1", "Default", -1, -5},
      {"unknown-layer", "NoSuchLayer", 1, 0},
      {"tie-first", "Midground", 7, 0},
      {"tie-second", "Midground", 7, 0},
  };
  for (const auto& r : rows) AddSprite(r.name, {0, 0, r.z}, r.layer, r.order);
  h.Step();
  // The layer decides before the order: "background" comes first despite its 50 and "overlay" last
  // despite its -10. Within Default the order decides before the distance, so "default-order-1"
  // comes first though it is nearest, and "default-order2" last though it is farthest. Only the
  // two sprites at order 0 are split by distance, far before near. The two ties keep the order
  // they were made in.
  EXPECT_EQ(DrawOrder(), (Names{"background", "default-order-1", "default-far", "default-near", "unknown-layer",
                                "default-order2", "midground", "tie-first", "tie-second", "foreground", "selection",
                                "ui", "overlay"}));
  // A layer name that does not exist is logged and the sprite sorts as Default; its order 1 puts
  // "unknown-layer" between the order 0 sprites and the order 2 one.
  EXPECT_TRUE(h.LogContains("Sorting layer 'NoSuchLayer' does not exist"));
}

TEST_F(SortAndVisibility, SortingGroupSortsItsChildrenAsOneUnit) {
  auto* group = GameObject::Create("group");
  auto* sg = group->AddComponent<SortingGroup>();
  sg->set_sortingLayerName("Default");
  // The group takes one place among the outside sprites, at Default 5, which lies between their 4
  // and 6.
  sg->sortingOrder = 5;
  AddSprite("outside-4", {0, 0, 0}, "Default", 4);
  AddSprite("outside-6", {0, 0, 0}, "Default", 6);
  // Inside the group their own high/low orders only matter among themselves.
  AddSprite("inner-100", {0, 0, 0}, "Overlay", 100, group->transform());
  // On its own this sprite would draw before both outside ones; in the group it can only come
  // before its sibling.
  AddSprite("inner-minus", {0, 0, 0}, "Background", -100, group->transform());
  h.Step();
  EXPECT_EQ(DrawOrder(), (Names{"outside-4", "inner-minus", "inner-100", "outside-6"}));
  // Child 0 is "inner-100", the first one parented to the group. Its effective values are the
  // group's, not the Overlay and 100 it was given itself.
  auto* inner = group->transform()->GetChild(0)->GetComponent<SpriteRenderer>();
  EXPECT_EQ(inner->effectiveSortingOrder(), 5);
  EXPECT_EQ(inner->effectiveSortingLayerValue(), SortingLayer::GetLayerValueFromName("Default"));
  // A disabled group lets its children sort on their own again.
  sg->set_enabled(false);
  h.Step();
  // With their own values back, the children end up at the two ends: Background -100 first and
  // Overlay 100 last.
  EXPECT_EQ(DrawOrder(), (Names{"inner-minus", "outside-4", "outside-6", "inner-100"}));
}

TEST_F(SortAndVisibility, SortKeyAnswersWhoIsInFront) {
  auto* back = AddSprite("back", {0, 0, 0}, "Default", 1);
  auto* front = AddSprite("front", {0, 0, 0}, "Foreground", 0);
  auto* nearer = AddSprite("nearer", {0, 0, -2}, "Default", 1);
  // DrawsBefore compares the renderers as they are now, so no frame has to be run first.
  // Foreground beats Default here although its order is lower, 0 against 1.
  EXPECT_TRUE(Renderer::DrawsBefore(*back, *front));
  EXPECT_FALSE(Renderer::DrawsBefore(*front, *back));
  // Same layer and order, so distance decides: "back" is 10 units from the camera and "nearer" is
  // 8, and the farther one draws first.
  EXPECT_TRUE(Renderer::DrawsBefore(*back, *nearer, camera));
  EXPECT_TRUE(Renderer::DrawsBefore(*back, *nearer));  // without a camera: smaller z is nearer
}

TEST_F(SortAndVisibility, CullingMaskAndViewDecideWhatACameraLists) {
  AddSprite("in-view", {0, 0, 0});
  AddSprite("off-screen", {20, 0, 0});
  auto* fx = AddSprite("effects-layer", {1, 0, 0});
  fx->gameObject()->set_layer(8);
  // The mask has one bit per object layer: this one clears bit 8 and keeps the rest, while the
  // second camera's mask has bit 8 alone. The two cameras therefore never list the same sprite.
  camera->cullingMask = ~(1 << 8);
  auto* fxCamGo = GameObject::Create("fx cam");
  fxCamGo->transform()->set_position({0, 0, -10});
  auto* fxCam = fxCamGo->AddComponent<Camera>();
  fxCam->orthographic = true;
  fxCam->depth = 5;
  fxCam->cullingMask = 1 << 8;
  h.Step();
  // "off-screen" is missing because of its position, not its layer: the view reaches 5 * 800 / 600
  // = 6.67 units to each side and the sprite is at x = 20.
  EXPECT_EQ(DrawOrder(), (Names{"in-view"}));
  EXPECT_EQ(DrawOrder(fxCam), (Names{"effects-layer"}));
  const auto& passes = RenderSystem::Get()->frame().passes;
  ASSERT_EQ(passes.size(), 2u);
  EXPECT_EQ(passes[0].camera, camera);  // lower depth first
  EXPECT_EQ(passes[1].camera, fxCam);
}

TEST_F(SortAndVisibility, DrawItemsCarryWorldGeometry) {
  auto* sr = AddSprite("s", {2, 1, 0});
  // A 1x1 sprite scaled by (2, 3) around (2, 1) covers x from 1 to 3 and y from -0.5 to 2.5; the
  // corner checked below is taken from these numbers.
  sr->gameObject()->transform()->set_localScale({2, 3, 1});
  sr->set_color({1, 0, 0, 0.5f});
  sr->flipX = true;
  h.Step();
  const RenderFrame& f = RenderSystem::Get()->frame();
  const DrawItem& d = f.PassFor(camera)->items.at(0);
  // A sprite is one quad: two triangles, six indices.
  ASSERT_EQ(d.indexCount, 6u);
  EXPECT_EQ(d.texture, sr->sprite()->texture().get());
  // Vertices and indices are shared by the whole frame, so an item's geometry is reached through
  // its firstIndex and then through the index stored there.
  const RenderVertex& first = f.vertices[f.indices[d.firstIndex]];
  // Lower-left corner, mirrored by flipX: it lands on the right.
  EXPECT_FLOAT_EQ(first.position.x, 3);
  EXPECT_FLOAT_EQ(first.position.y, -0.5f);
  // The flip moves the corner and leaves its uv alone: the texture's left edge is now drawn on the
  // right, at x = 3.
  EXPECT_FLOAT_EQ(first.uv.x, 0);
  EXPECT_EQ(first.color, Color(1, 0, 0, 0.5f));
  // Bounds follow the scale and stay positive under the flip.
  Bounds b = sr->bounds();
  EXPECT_FLOAT_EQ(b.size().x, 2);
  EXPECT_FLOAT_EQ(b.size().y, 3);
}

TEST_F(SortAndVisibility, VisibilityMessagesFollowTheCameraView) {
  auto* sr = AddSprite("dish", {0, 0, 0});
  auto* probe = sr->gameObject()->AddComponent<VisibilityProbe>();
  // Visibility is worked out when a frame is rendered, so a new sprite is not visible yet even
  // though it stands in view.
  EXPECT_FALSE(sr->isVisible());
  h.Step();
  EXPECT_TRUE(sr->isVisible());
  EXPECT_EQ(probe->events, (Names{"visible"}));
  h.Step(3);
  EXPECT_EQ(probe->events.size(), 1u);  // no repeats while it stays in view
  sr->transform()->set_position({30, 0, 0});
  h.Step();
  EXPECT_FALSE(sr->isVisible());
  EXPECT_EQ(probe->events, (Names{"visible", "invisible"}));
  // Partly in view counts as visible.
  sr->transform()->set_position({5 * 800.0f / 600.0f + 0.4f, 0, 0});
  // The view's right edge is at 6.67 and the sprite's centre at 7.07. Being one unit wide, it
  // starts at 6.57, so a strip of 0.1 is still inside.
  h.Step();
  EXPECT_EQ(probe->events.back(), "visible");
}

TEST_F(SortAndVisibility, DisablingOrDeactivatingAVisibleRendererSendsInvisible) {
  auto* sr = AddSprite("kernel", {0, 0, 0});
  auto* probe = sr->gameObject()->AddComponent<VisibilityProbe>();
  h.Step();
  sr->set_enabled(false);
  h.Step();
  // Only the renderer was disabled; the probe beside it is still enabled and hears about it.
  EXPECT_EQ(probe->events, (Names{"visible", "invisible"}));
  sr->set_enabled(true);
  h.Step();
  sr->gameObject()->SetActive(false);
  h.Step();
  // This time the probe's own object was inactive, and the message has to reach it all the same.
  EXPECT_EQ(probe->events, (Names{"visible", "invisible", "visible", "invisible"}));
  sr->gameObject()->SetActive(true);
  h.Step();
  EXPECT_EQ(probe->events.back(), "visible");
  // No camera at all: nothing is visible.
  camera->set_enabled(false);
  h.Step();
  EXPECT_EQ(probe->events.back(), "invisible");
  EXPECT_FALSE(sr->isVisible());
}

TEST_F(SortAndVisibility, HandlersMayDestroyAndCreateRenderers) {
  auto* a = AddSprite("a", {0, 0, 0});
  auto* b = AddSprite("b", {0, 0, 0});
  struct Killer : Behaviour {
    Ref<GameObject> victim;
    void OnBecameVisible() override {
      // The other sprite is destroyed at once, while visibility messages are being sent out, so
      // the sender has to cope with a renderer vanishing under it. The Ref tests false once its
      // object is gone.
      if (victim) DestroyImmediate(victim.get());
      auto* go = GameObject::Create("spawned");
      // Adds a renderer to the system during the same round of messages.
      go->AddComponent<SpriteRenderer>()->set_sprite(rendertest::UnitSprite());
    }
  };
  a->gameObject()->AddComponent<Killer>()->victim = b->gameObject();
  auto* bProbe = b->gameObject()->AddComponent<VisibilityProbe>();
  (void)bProbe;
  // The first step makes "a" visible and runs the handler; the second renders a frame that
  // includes what it spawned. As "a" stays in view its handler does not run again, so there is one
  // "spawned" and not two.
  h.Step();
  h.Step();
  EXPECT_EQ(DrawOrder(), (Names{"a", "spawned"}));
}

// Equal keys draw in creation order, kept as renderers come and go between frames (holes
// left by many destroyed ones are closed, a renderer made while its object was built later
// still sorts by when it was made).
TEST_F(SortAndVisibility, EqualKeysKeepCreationOrderAsRenderersComeAndGo) {
  std::vector<SpriteRenderer*> made;
  for (int i = 0; i < 200; ++i) made.push_back(AddSprite("s" + std::to_string(i), {0, 0, 0}));
  h.Step();
  ASSERT_EQ(DrawOrder().size(), 200u);
  // Every odd one goes, and three more come.
  for (int i = 1; i < 200; i += 2) DestroyImmediate(made[static_cast<size_t>(i)]->gameObject());
  // Made right after the destruction, before a frame has run, so it joins while the gaps are still
  // fresh. The next two come after a frame.
  AddSprite("late1", {0, 0, 0});
  h.Step();
  AddSprite("late2", {0, 0, 0});
  AddSprite("late3", {0, 0, 0});
  h.Step();
  Names expected;
  for (int i = 0; i < 200; i += 2) expected.push_back("s" + std::to_string(i));
  expected.insert(expected.end(), {"late1", "late2", "late3"});
  EXPECT_EQ(DrawOrder(), expected);
  // 100 even sprites are left of the 200, plus the three late ones: the destroyed ones no longer
  // take up entries.
  EXPECT_EQ(RenderSystem::Get()->renderers().size(), 103u);
  // Moving the first one in front of the others by distance still sorts it.
  made[0]->transform()->set_position({0, 0, -1});
  h.Step();
  // At z = -1 it is 9 units away against 10 for the rest, so the sprite made first now draws last.
  EXPECT_EQ(DrawOrder().back(), "s0");
}

TEST_F(SortAndVisibility, MissingSpriteOrDeadTextureDrawsNothing) {
  auto* sr = AddSprite("s", {0, 0, 0});
  auto* probe = sr->gameObject()->AddComponent<VisibilityProbe>();
  auto tex = sr->sprite()->texture();
  h.Step();
  // The local shared_ptr keeps the C++ object in memory after it is destroyed for the engine,
  // which lets the checks below still ask it for its size and pixels.
  Destroy(tex.get());
  h.Step();  // destroyed at this frame's end, before rendering
  EXPECT_TRUE(DrawOrder().empty());
  // A sprite with nothing to draw counts as out of view, although its renderer is enabled and has
  // not moved.
  EXPECT_EQ(probe->events, (Names{"visible", "invisible"}));
  EXPECT_EQ(tex->width(), 0);
  EXPECT_EQ(tex->GetPixel(0, 0), Color::clear());
  sr->set_sprite(nullptr);
  h.Step();
  EXPECT_TRUE(DrawOrder().empty());
}

TEST_F(SortAndVisibility, RendererMaterialIsAnOwnCopyOfTheShared) {
  auto* a = AddSprite("a", {0, 0, 0});
  auto* b = AddSprite("b", {0, 0, 0});
  auto shared = Material::Create("Custom/Line");
  shared->SetFloat("_Tiling", 2);
  a->set_sharedMaterial(shared);
  b->set_sharedMaterial(shared);
  // Asking for material() gives this renderer a copy and makes it draw with that from then on;
  // sharedMaterial() on the other sprite still gives the common one.
  auto own = a->material();
  EXPECT_NE(own, shared);
  EXPECT_EQ(a->material(), own);  // made once
  EXPECT_EQ(own->GetFloat("_Tiling"), 2);
  own->SetFloat("_FillingValue", 0.5f);
  own->set_color(Color::red());
  // Writes to the copy stay in the copy. The values it started with, such as _Tiling, came from
  // the shared material.
  EXPECT_FALSE(shared->HasProperty("_FillingValue"));
  EXPECT_EQ(b->sharedMaterial()->color(), Color::white());
  EXPECT_EQ(own->name(), "Custom/Line (Instance)");
  h.Step();
  const auto& items = RenderSystem::Get()->frame().PassFor(camera)->items;
  // Both sprites have equal keys, so item 0 is "a" and item 1 is "b", in creation order.
  EXPECT_EQ(items[0].material, own.get());
  EXPECT_EQ(items[1].material, shared.get());
}

TEST(MaterialProperties, ByNameAndKind) {
  test::Harness h;
  Material m("Custom/Mask");
  auto tex = Texture2D::Create(2, 2);
  m.SetTexture("_MaskTex", tex);
  m.SetInt("_Mode", 3);
  m.SetVector("_ShineLocation", {1, 2, 3, 4});
  m.SetColor("_Tint", {0.5f, 0.5f, 0.5f, 1});
  EXPECT_EQ(m.GetTexture("_MaskTex"), tex);
  EXPECT_EQ(m.GetInt("_Mode"), 3);
  // Ints and floats read as each other, while a name that was never set reads as 0.
  EXPECT_EQ(m.GetFloat("_Mode"), 3.0f);
  EXPECT_EQ(m.GetVector("_ShineLocation"), Vector4(1, 2, 3, 4));
  EXPECT_EQ(m.GetColor("_Tint"), Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(m.GetFloat("_Missing"), 0.0f);
  EXPECT_EQ(m.GetTexture("_Tint"), nullptr);  // another kind reads as none
  EXPECT_EQ(m.color(), Color::white());
  // A write raises the version, so a change can be noticed by comparing numbers instead of
  // properties.
  uint64_t v = m.version();
  m.SetFloat("_BlurIntensity", 1);
  EXPECT_GT(m.version(), v);
}

TEST_F(SortAndVisibility, ContributorsAddItemsSortedWithRenderersAndAnOverlay) {
  // What a canvas does: a camera item on the "UI" layer and a screen-space overlay quad.
  struct Canvas : RenderContributor {
    void AddCameraItems(const Camera&, RenderFrame& frame, std::vector<DrawItem>& items) override {
      RenderVertex q[4] = {{{0, 0, 0}}, {{1, 0, 0}}, {{1, 1, 0}}, {{0, 1, 0}}};
      DrawItem d;
      // AddQuad stores the four corners in the frame and returns where their six indices begin.
      d.firstIndex = frame.AddQuad(q);
      d.indexCount = 6;
      // One level of the key is in use, and only its layer is set. That is enough to place the
      // item between the Default and the Overlay sprite.
      d.key.count = 1;
      d.key.levels[0].layer = SortingLayer::GetLayerValueFromName("UI");
      items.push_back(d);
    }
    // Overlay corners are given in screen pixels rather than world units, and the item needs no
    // sort key here.
    void AddOverlayItems(RenderFrame& frame, std::vector<DrawItem>& overlay) override {
      RenderVertex q[4] = {{{0, 0, 0}}, {{100, 0, 0}}, {{100, 50, 0}}, {{0, 50, 0}}};
      DrawItem d;
      d.firstIndex = frame.AddQuad(q);
      d.indexCount = 6;
      overlay.push_back(d);
    }
  } canvas;
  RenderSystem::Get()->AddContributor(&canvas);
  AddSprite("overlay-sprite", {0, 0, 0}, "Overlay");
  AddSprite("default-sprite", {0, 0, 0}, "Default");
  h.Step();
  // The canvas item has no renderer behind it, so DrawOrder lists it as "?".
  EXPECT_EQ(DrawOrder(), (Names{"default-sprite", "?", "overlay-sprite"}));
  const RenderFrame& f = RenderSystem::Get()->frame();
  ASSERT_EQ(f.overlay.size(), 1u);
  // The third index of the quad leads to its third corner, (100, 50).
  EXPECT_EQ(f.vertices[f.indices[f.overlay[0].firstIndex + 2]].position, Vector3(100, 50, 0));
  RenderSystem::Get()->RemoveContributor(&canvas);
  h.Step();
  EXPECT_TRUE(RenderSystem::Get()->frame().overlay.empty());
}

TEST_F(SortAndVisibility, BackendGetsScreenPassesAndTheOverlay) {
  struct Recording : RenderBackend {
    // Points to a list owned by the test, because the system takes ownership of the backend and
    // the calls must be readable from outside.
    std::vector<std::string>* calls;
    explicit Recording(std::vector<std::string>* c) : calls(c) {}
    const char* name() const override { return "recording"; }
    void BeginFrame(const RenderFrame&) override { calls->push_back("begin"); }
    void DrawPass(const RenderFrame&, const CameraPass& p) override {
      // The number is how many items the pass holds, so the log also shows that the sprite reached
      // the main camera.
      calls->push_back("pass " + p.camera->gameObject()->name() + " " + std::to_string(p.items.size()));
    }
    void DrawOverlay(const RenderFrame&) override { calls->push_back("overlay"); }
    void EndFrame(const RenderFrame&) override { calls->push_back("end"); }
  };
  std::vector<std::string> calls;
  RenderSystem::Get()->SetBackend(std::make_unique<Recording>(&calls));
  EXPECT_STREQ(RenderSystem::Get()->backend().name(), "recording");
  AddSprite("s", {0, 0, 0});
  auto* offscreen = GameObject::Create("offscreen")->AddComponent<Camera>();
  offscreen->targetTexture = RenderTexture::Create(8, 8);
  h.Step();
  // The render-texture camera is drawn on the CPU, not by the backend.
  EXPECT_EQ(calls, (Names{"begin", "pass Main Camera 1", "overlay", "end"}));
  // A camera marked to draw over the overlay comes after it, whatever its depth; a lower-depth
  // camera without the mark keeps its place before the main one.
  auto* feedback = GameObject::Create("feedback")->AddComponent<Camera>();
  feedback->depth = -5;
  feedback->drawOverOverlay = true;
  GameObject::Create("early")->AddComponent<Camera>()->depth = -10;
  calls.clear();
  h.Step();
  EXPECT_EQ(calls, (Names{"begin", "pass early 0", "pass Main Camera 1", "overlay", "pass feedback 0", "end"}));
  // The recorder writes into the local list, so it is replaced before that list goes away. Passing
  // null brings back the built-in "null" backend.
  RenderSystem::Get()->SetBackend(nullptr);
  EXPECT_STREQ(RenderSystem::Get()->backend().name(), "null");
}

// Frames that skip the screen still draw render textures (game code reads them back) and still
// tell renderers what they see; whoever reads the screen gets it drawn from the scene as it is,
// render textures left alone (a target that keeps its strokes must not get them twice).
TEST_F(SortAndVisibility, SkippedScreenDrawsTargetsAndIsDrawnWhenRead) {
  struct Recording : RenderBackend {
    std::vector<std::string>* calls;
    explicit Recording(std::vector<std::string>* c) : calls(c) {}
    const char* name() const override { return "recording"; }
    // With true, passes of cameras that have a render texture come to this backend too, which is
    // how "pass paint" gets into the log.
    bool DrawsTargetPasses() const override { return true; }
    void BeginFrame(const RenderFrame&) override { calls->push_back("begin"); }
    void DrawPass(const RenderFrame&, const CameraPass& p) override {
      calls->push_back("pass " + p.camera->gameObject()->name());
    }
    void DrawOverlay(const RenderFrame&) override { calls->push_back("overlay"); }
    void EndFrame(const RenderFrame&) override { calls->push_back("end"); }
  };
  std::vector<std::string> calls;
  RenderSystem* rs = RenderSystem::Get();
  rs->SetBackend(std::make_unique<Recording>(&calls));
  rs->SetDrawsScreen(false);
  SpriteRenderer* sprite = AddSprite("s", {0, 0, 0});
  h.Step();
  // Nothing drawn into a texture: the backend is not even started.
  EXPECT_EQ(calls, Names{});
  EXPECT_FALSE(rs->screenDrawn());
  // Visibility does not depend on the screen being drawn.
  EXPECT_TRUE(sprite->isVisible());

  auto* paint = GameObject::Create("paint")->AddComponent<Camera>();
  paint->targetTexture = RenderTexture::Create(8, 8);
  calls.clear();
  h.Step();
  EXPECT_EQ(calls, (Names{"begin", "pass paint", "end"}));

  // What a late screen draw must produce: the main camera and the overlay, without "pass paint".
  const Names screen = {"begin", "pass Main Camera", "overlay", "end"};
  struct Read {
    const char* what;
    std::function<void()> read;
    // DrawScreenNow draws again on each call, while ReadPixels draws only if the frame's screen
    // has not been drawn yet, so its second read adds nothing.
    Names again;  // what reading the same frame once more draws
  };
  const Read reads[] = {
      {"DrawScreenNow", [&] { rs->DrawScreenNow(); }, screen},
      {"ReadPixels of the screen", [] { Texture2D::Create(4, 4)->ReadPixels(Rect(0, 0, 4, 4), 0, 0, false); }, {}},
  };
  for (const Read& r : reads) {
    SCOPED_TRACE(r.what);
    // A new frame leaves the screen undrawn again, so each way of reading starts from the same
    // state. The step itself logs the paint pass, which is why the list is cleared after it.
    h.Step();
    calls.clear();
    r.read();
    EXPECT_EQ(calls, screen);
    EXPECT_TRUE(rs->screenDrawn());
    calls.clear();
    r.read();
    EXPECT_EQ(calls, r.again);
  }

  rs->SetDrawsScreen(true);
  calls.clear();
  h.Step();
  // With the screen back on, both cameras go through one begin and end, and the overlay follows
  // their passes.
  EXPECT_EQ(calls, (Names{"begin", "pass Main Camera", "pass paint", "overlay", "end"}));
  rs->SetBackend(nullptr);
}
