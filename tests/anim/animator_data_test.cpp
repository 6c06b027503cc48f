// Controllers and clips read from JSON: what the file says is what plays, and bad data is left
// out with a line naming the place.
#include <filesystem>
#include <fstream>

#include "engine/core/application.h"
#include "engine/render/art.h"
#include "engine/render/sprite_renderer.h"
#include "fixture.h"

using namespace animtest;
namespace fs = std::filesystem;

namespace {

// Counts its own state entries; the settings come from the data.
struct Marker : StateMachineBehaviour {
  // The three settings cover a string, a number and a list. Their keys in the JSON are the names
  // passed in JsonFields, and a key that is not among them is reported, as the "lable" case below
  // shows.
  std::string label;
  int frame = 0;
  std::vector<int> frames;
  int enters = 0;
  void JsonFields(auto& f) { f("label", label)("frame", frame)("frames", frames); }
  void OnStateEnter(Animator*, const AnimatorStateInfo&, int) override { ++enters; }
};

// Two states: "01_Bowl_Enter" (1 s: the bowl slides in from x -8, an event at 0.5 s) goes on by
// itself to "02_Idle" (looping); the trigger "Mix" leads from the idle to "03_Mix".
constexpr const char* kStep = R"({
  "name": "Step",
  "parameters": [{"name": "Mix", "type": "Trigger"}, {"name": "Speed", "type": "Float", "default": 2}],
  "clips": {
    "BowlEnter": {
      "length": 1,
      "curves": [
        {"path": "Bowl", "property": "localPosition", "keys": [[0, -8, 0, 0], [1, 0, 1, 0]]},
        {"path": "Bowl", "property": "localScale.x", "interpolation": "step", "keys": [[0, 1], [0.5, 2]]}
      ],
      "events": [{"time": 0.5, "function": "PlaySound", "string": "Pop"}]
    },
    "Idle": {"length": 0.5, "loop": true,
             "curves": [{"path": "Bowl", "property": "localEulerAngles.z", "keys": [[0, 0], [0.25, 10], [0.5, 0]]}]}
  },
  "default": "01_Bowl_Enter",
  "states": [
    {"name": "01_Bowl_Enter", "clip": "BowlEnter",
     "transitions": [{"to": "02_Idle", "exitTime": 1}],
     "behaviours": [{"type": "Marker", "label": "enter", "frame": 30, "frames": [1, 2]}]},
    {"name": "02_Idle", "clip": "Idle", "transitions": [{"to": "03_Mix", "conditions": [{"parameter": "Mix"}]}]},
    {"name": "03_Mix", "speed": 0.5,
     "clip": {"frameRate": 8, "length": 8,
              "curves": [{"path": "Bowl", "component": "SpriteRenderer", "property": "color",
                          "keys": [[0, 1, 1, 1], [8, 1, 0, 0, 0.5]]}]}}
  ]
})";

class AnimatorData_ : public ::testing::Test {
 protected:
  // The type name has to be registered before any text is parsed, since "Marker" in the data is
  // looked up by that name.
  AnimatorData_() : h(Sixteenth()) { AnimatorData::RegisterBehaviour<Marker>("Marker"); }

  // An animated root with a "Bowl" child carrying a sprite renderer and an event receiver.
  Animator* Make(std::shared_ptr<AnimatorController> ctl) {
    // Curves find their target by its path below the animated root, so the child has to be called
    // "Bowl" and be in place before the controller is set. The receiver sits on the root, next to
    // the Animator whose clip events it records.
    auto* root = GameObject::Create("Root");
    bowl = GameObject::Create("Bowl");
    bowl->transform()->SetParent(root->transform());
    bowl->AddComponent<SpriteRenderer>();
    receiver = root->AddComponent<EventReceiver>();
    receiver->Listen("PlaySound");
    auto* a = root->AddComponent<Animator>();
    a->set_runtimeAnimatorController(std::move(ctl));
    return a;
  }
  test::Harness h;
  GameObject* bowl = nullptr;
  EventReceiver* receiver = nullptr;
};

// Follows one bowl through all three states. A step lasts 1/16 s, which a float holds exactly, so
// sampled times such as 0.25 s and 0.5 s land right on the values expected.
TEST_F(AnimatorData_, StatesClipsTransitionsAndEventsPlayAsWritten) {
  auto ctl = AnimatorData::Parse(kStep, "step.json");
  EXPECT_EQ(ctl->name(), "Step");
  ASSERT_EQ(ctl->parameters().size(), 2u);
  EXPECT_EQ(ctl->parameters()[1].defaultFloat, 2.0f);
  auto* a = Make(ctl);
  h.Step(1);  // enters the default state at its start
  EXPECT_TRUE(In(a, "01_Bowl_Enter"));
  EXPECT_FLOAT_EQ(bowl->transform()->localPosition().x, -8.0f);
  // A quarter of the way from (-8, 0, 0) to (0, 1, 0) gives x = -8 + 0.25 * 8 = -6 and y = 0.25.
  h.Step(4);  // 0.25 s: linear between the keys, the step key not yet reached
  EXPECT_FLOAT_EQ(bowl->transform()->localPosition().x, -6.0f);
  EXPECT_FLOAT_EQ(bowl->transform()->localPosition().y, 0.25f);
  EXPECT_FLOAT_EQ(bowl->transform()->localScale().x, 1.0f);
  EXPECT_TRUE(receiver->got.empty());
  // The step curve jumps from 1 to 2 at this key with nothing in between, and the event at the
  // same time has fired exactly once.
  h.Step(4);  // 0.5 s
  EXPECT_FLOAT_EQ(bowl->transform()->localScale().x, 2.0f);
  ASSERT_EQ(receiver->got.size(), 1u);
  // Just the first 18 characters are compared, up to the space after "Pop"; what the receiver
  // records after that is left open.
  EXPECT_EQ(receiver->got[0].substr(0, 18), "PlaySound 0 0 Pop ");
  // Eight more steps bring the clip to its full 1 s, where exitTime 1 lets the transition go
  // without any condition.
  h.Step(8);  // the exit time leads on
  EXPECT_TRUE(In(a, "02_Idle"));
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).loop);
  a->SetTrigger("Mix");
  h.Step(2);
  ASSERT_TRUE(In(a, "03_Mix"));
  // Frames at 8 a second: 1 s of clip, played at half speed.
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).length, 2.0f);
  // 16 steps are 1 s, half of the 2 s the state lasts. The window from 0.4 to 0.6 allows for the
  // state having been entered at some point during the two steps before.
  h.Step(16);
  float t = Now(a);
  ASSERT_GT(t, 0.4f);
  ASSERT_LT(t, 0.6f);
  // The expected colour is worked out from the time actually reached, so it holds whichever step
  // the state began on. At t = 0.5, green would be 0.5 and alpha 0.75.
  auto c = bowl->GetComponent<SpriteRenderer>()->color();
  EXPECT_NEAR(c.g, 1 - t, 1e-4);
  EXPECT_NEAR(c.a, 1 - 0.5f * t, 1e-4);  // the first key's alpha defaults to 1
}

TEST_F(AnimatorData_, BehavioursAttachFromTheirSettings) {
  auto ctl = AnimatorData::Parse(kStep, "step.json");
  auto* a = Make(ctl);
  // No step has run yet: the behaviour is there with its settings as soon as the controller is
  // set. The two steps below then count a single entry, not one per frame.
  auto* m = a->GetBehaviour<Marker>();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->label, "enter");
  EXPECT_EQ(m->frame, 30);
  EXPECT_EQ(m->frames, (std::vector<int>{1, 2}));
  h.Step(2);
  EXPECT_EQ(m->enters, 1);
}

TEST_F(AnimatorData_, SpriteSwapsTakeArtKeys) {
  // The pictures and the catalogue that maps keys to them are written first, so that the keys in
  // the clip can be resolved.
  fs::path dir = fs::path(h.dataDir()) / "art";
  fs::create_directories(dir);
  for (const char* n : {"a", "b"}) {
    std::ofstream(dir / (std::string(n) + ".svg"))
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10" fill="red"/></svg>)";
  }
  std::ofstream(dir / "art.json") << R"({"art": {"t.a": "a.svg", "t.b": "b.svg"}})";
  Art::SetCatalogueFile((dir / "art.json").string());
  auto ctl = AnimatorData::Parse(R"({"states": [{"name": "S", "clip": {"length": 1, "curves": [
      {"path": "Bowl", "property": "sprite", "height": 2, "keys": [[0, "t.a"], [0.5, "t.b"]]}]}}]})",
                                 "sprites.json");
  auto* a = Make(ctl);
  auto* r = bowl->GetComponent<SpriteRenderer>();
  h.Step(1);
  ASSERT_NE(r->sprite(), nullptr);
  auto first = r->sprite();
  // The "height" of the curve sets the size in world units: the 10x10 picture comes out 2 units
  // high.
  EXPECT_NEAR(first->bounds().size().y, 2.0f, 0.05f);
  // Eight steps after the first frame is 0.5 s, the time of the second key. Both pictures look the
  // same, so the test compares the sprite objects and not their content.
  h.Step(8);
  ASSERT_NE(r->sprite(), nullptr);
  EXPECT_NE(r->sprite(), first);
  EXPECT_FALSE(h.LogContains("unknown"));
  (void)a;
  // The catalogue file is a static setting that would otherwise go on pointing into this test's
  // data folder.
  Art::SetCatalogueFile("");
}

struct BadCase {
  const char* name;
  const char* text;
  const char* logged;  // a piece of the log line
};
// GoogleTest prints a parameter through this function, so a failure names the case instead of
// dumping the struct's bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadData : public AnimatorData_, public ::testing::WithParamInterface<BadCase> {};

// Parse has to return a usable controller whatever the text was. Text that is not JSON leaves no
// states at all, which is why the last check is conditional; in the other cases "S" must still
// play.
TEST_P(BadData, IsLeftOutWithALineAndTheRestStillPlays) {
  auto ctl = AnimatorData::Parse(GetParam().text, "bad.json");
  EXPECT_TRUE(h.LogContains(GetParam().logged)) << GetParam().logged;
  EXPECT_TRUE(h.LogContains("bad.json"));
  auto* a = Make(ctl);
  h.Step(2);  // nothing throws; a state that was read plays
  if (ctl->layer(0).states().size() > 0) {
    EXPECT_TRUE(In(a, "S"));
  }
}

// Some cases also pin down what is kept. With the unknown parameter, dropping just the condition
// would leave an unconditional transition to "U", and the check for "S" would catch it. With the
// unknown default, play has to begin in "S", the one state there is.
INSTANTIATE_TEST_SUITE_P(
    AnimatorData_, BadData,
    ::testing::Values(
        BadCase{"NotJson", "{\"states\": [", "not a JSON object"},
        BadCase{"UnknownClip", R"({"states": [{"name": "S", "clip": "Nope"}]})", "no clip named \"Nope\""},
        BadCase{"UnknownState", R"({"states": [{"name": "S", "transitions": [{"to": "T"}]}]})", "no state \"T\""},
        BadCase{"UnknownParameter",
                R"({"states": [{"name": "S"}, {"name": "U"}], "default": "S",
                    "anyState": [{"to": "U", "conditions": [{"parameter": "Go"}]}]})",
                "no parameter \"Go\""},
        BadCase{"UnknownProperty",
                R"({"states": [{"name": "S", "clip": {"curves": [{"property": "wobble", "keys": [[0, 1]]}]}}]})",
                "nothing animatable named \"wobble\""},
        BadCase{"WrongKeyWidth",
                R"({"states": [{"name": "S", "clip": {"curves": [{"property": "localPosition", "keys": [[0, 1]]}]}}]})",
                "a key is [time, 3 number(s)]"},
        BadCase{"UnknownBehaviour", R"({"states": [{"name": "S", "behaviours": [{"type": "Nobody"}]}]})",
                "no behaviour type \"Nobody\""},
        BadCase{"UnknownBehaviourField", R"({"states": [{"name": "S", "behaviours": [{"type": "Marker", "lable": "x"}]}]})",
                "Marker has no field \"lable\""},
        BadCase{"WrongFieldType", R"({"states": [{"name": "S", "speed": "fast"}]})", "\"speed\" has the wrong type"},
        BadCase{"DuplicateState", R"({"states": [{"name": "S"}, {"name": "S"}]})", "a second state named \"S\""},
        BadCase{"UnknownDefault", R"({"states": [{"name": "S"}], "default": "Z"})", "the default state \"Z\""}),
    [](const auto& info) { return std::string(info.param.name); });

// The assets path and the controller cache outlive a single test. The cache is therefore emptied
// before loading, so nothing read from another folder is returned, and again at the end, when the
// old path is put back.
TEST_F(AnimatorData_, LoadReadsTheAssetsFolderOnceAndRefusesPathsOutOfIt) {
  std::string old = Application::assetsPath();
  fs::path assets = fs::path(h.dataDir()) / "assets";
  fs::create_directories(assets / "Animators");
  std::ofstream(assets / "Animators" / "Step.json") << kStep;
  Application::SetAssetsPath(assets.string());
  AnimatorData::ClearCache();
  auto one = AnimatorData::Load("Animators/Step");
  // The same pointer comes back, so users of one path share a single controller.
  EXPECT_EQ(one, AnimatorData::Load("Animators/Step"));
  EXPECT_EQ(one->layer(0).states().size(), 3u);

  // A missing file, like the refused path below, gives an empty controller and a log line, never
  // null, so callers can use the result without a check.
  auto missing = AnimatorData::Load("Animators/Missing");
  ASSERT_NE(missing, nullptr);
  EXPECT_TRUE(missing->layer(0).states().empty());
  EXPECT_TRUE(h.LogContains("no file"));

  auto out = AnimatorData::Load("../secret");
  ASSERT_NE(out, nullptr);
  EXPECT_TRUE(out->layer(0).states().empty());
  EXPECT_TRUE(h.LogContains("refused the path"));
  AnimatorData::ClearCache();
  Application::SetAssetsPath(old);
}

}  // namespace
