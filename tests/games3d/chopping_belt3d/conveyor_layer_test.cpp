// The arcade layer over the cutting game: timed belt speeds, the score and its saved best, the
// knives, the splatter's colours and the sounds.
#include <gtest/gtest.h>

#include <memory>

#include "games3d/chopping_belt3d/CuttingGame.h"
#include "games3d/chopping_belt3d/CustomCutting3D.h"
#include "services/core/PlayerPrefsHandler.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/prefs.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_materials.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/testing/harness.h"
#include "engine/ui/text.h"

using namespace engine;
using namespace game::CustomCutting3D;

namespace {

// Builds by hand the small set of objects the speed and splatter tests need: a carrier that moves
// the items, a belt whose material shows the speed, and the manager that drives both. A temporary
// speed has to reach the carrier and the material alike, and both return to the default when its
// time is up. The other tests build their score, knife and sound objects themselves. In each the
// links are set first, a step lets the components start where that matters, and results are read
// from fields, saved preferences and logged messages.
struct Layer {
  Layer() {
    auto* carrier = GameObject::Create("MovingParent");
    moving = carrier->AddComponent<game::CuttingGame::MovingParent>();
    auto* belt = GameObject::Create("Belt");
    belt->AddComponent<MeshFilter>();
    // BeltLook() reads the speed back from this material's "_Speed", so the belt needs a conveyor
    // material and not just any renderer.
    belt->AddComponent<MeshRenderer>()->set_sharedMaterial(materials3d::ConveyorBelt(nullptr, 0.5f));
    look = belt->AddComponent<ConveyorBeltController>();
    // The tests expect this 1.5 on both the carrier and the material after the first step, and
    // again whenever a temporary speed ends.
    look->defaultSpeed = 1.5f;
    manager = GameObject::Create("Manager")->AddComponent<CustomCuttingGameManager>();
    manager->movingParent = moving;
    manager->conveyorBeltController = look;
  }
  // The -1 stands for a controller that has no material yet; it cannot be mistaken for one of the
  // speeds tested.
  float BeltLook() const { return look->material ? look->material->GetFloat("_Speed") : -1; }
  game::CuttingGame::MovingParent* moving = nullptr;
  ConveyorBeltController* look = nullptr;
  CustomCuttingGameManager* manager = nullptr;
};

TEST(CustomCuttingGameManager, ALaterSpeedChangeReplacesThePendingReturn) {
  test::Harness h;
  Layer l;
  h.Step();
  EXPECT_FLOAT_EQ(l.moving->speed(), 1.5f);
  EXPECT_FLOAT_EQ(l.BeltLook(), 1.5f);
  l.manager->SpeedUp();
  h.Step();
  EXPECT_FLOAT_EQ(l.moving->speed(), 2);
  EXPECT_FLOAT_EQ(l.BeltLook(), 2);
  h.Advance(1.0);
  l.manager->SpeedDown();
  // Speed 1 for the next 2 s (the speed-up's return, due 1 s in, never comes), then 1.5.
  const struct {
    double after;
    // Times count from the SpeedDown call. The row at 1.2 matters most: the speed-up's own return
    // would have fallen at 1.0 and would show 1.5 there instead of 1.
    float speed;
  } timeline[] = {{0.1, 1}, {1.2, 1}, {1.8, 1}, {2.3, 1.5f}, {4.0, 1.5f}};
  double at = 0;
  for (const auto& t : timeline) {
    // The rows hold absolute times, so each pass advances by the difference only: 0.1, then 1.1,
    // 0.6, 0.5 and 1.7 s.
    h.Advance(t.after - at);
    at = t.after;
    EXPECT_FLOAT_EQ(l.moving->speed(), t.speed) << t.after;
    EXPECT_FLOAT_EQ(l.BeltLook(), t.speed) << t.after;
  }
  // This change is much shorter than the 2 s ones: the speed is 4 after one step and back to 1.5
  // within another 0.4 s.
  l.manager->SpeedTemp(4);
  h.Step();
  EXPECT_FLOAT_EQ(l.moving->speed(), 4);
  h.Advance(0.4);
  EXPECT_FLOAT_EQ(l.moving->speed(), 1.5f);
}

// Makes a controller with its two texts and hands the texts back through the reference parameters.
// The controller has not started when this returns, so a test can still prepare things before its
// first step.
ScoreController* Score(Text*& score, Text*& best) {
  auto* go = GameObject::Create("Score");
  auto* c = go->AddComponent<ScoreController>();
  score = GameObject::Create("ScoreText")->AddComponent<Text>();
  best = GameObject::Create("HighScoreText")->AddComponent<Text>();
  c->scoreText = score;
  c->highScoreText = best;
  return c;
}

TEST(ScoreController, TheFirstRunWritesABestOfZero) {
  test::Harness h;
  // The test only means something on empty preferences; a best left from elsewhere would hide the
  // first-run path.
  ASSERT_FALSE(PlayerPrefs::HasKey("HighScore"));
  Text *score = nullptr, *best = nullptr;
  Score(score, best);
  h.Step();
  EXPECT_EQ(best->text, "<sprite=0>");
  EXPECT_EQ(score->text, "<sprite=0>");
  EXPECT_TRUE(PlayerPrefs::HasKey("HighScore"));
  EXPECT_FALSE(PlayerPrefs::dirty());  // on disk already
}

TEST(ScoreController, ScoresStopAtZeroAndANewBestIsSavedAtOnce) {
  const struct {
    int best, start, add;
    int score, newBest;
  } cases[] = {
      {10, 3, -5, 0, 10},   // below zero shows 0, the best stays
      {10, 8, 4, 12, 12},   // past the best: a new best
      {10, 2, 3, 5, 10},    // under the best
      {0, 0, -2, 0, 0},     // nothing to lose
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start + c.add);
    test::Harness h;
    // The old best must be stored before the step that starts the controller, because that is when
    // it is read.
    PlayerPrefs::SetInt("HighScore", c.best);
    PlayerPrefs::Save();
    Text *score = nullptr, *best = nullptr;
    ScoreController* s = Score(score, best);
    h.Step();
    EXPECT_EQ(s->highScore, c.best);
    s->score = c.start;
    // The first case goes 3 - 5 = -2, which is held at 0; the second goes 8 + 4 = 12, which passes
    // the best of 10 and replaces it.
    s->ScoreIncrease(c.add);
    EXPECT_EQ(s->score, c.score);
    EXPECT_EQ(s->highScore, c.newBest);
    EXPECT_EQ(score->text, ScoreController::GenerateSpriteText(c.score));
    EXPECT_EQ(best->text, ScoreController::GenerateSpriteText(c.newBest));
    // What is on disk, as the next run reads it.
    EXPECT_FALSE(PlayerPrefs::dirty());
    // Reloading drops what is only in memory, so the next read shows what was really saved.
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("HighScore"), c.newBest);
  }
}

TEST(ScoreController, DigitsBecomeSpriteTags) {
  // Digits keep their order, a zero inside a number gets its own tag, and a minus sign stays plain
  // text before the tags.
  const struct {
    int number;
    const char* text;
  } cases[] = {{0, "<sprite=0>"}, {105, "<sprite=1><sprite=0><sprite=5>"}, {-12, "-<sprite=1><sprite=2>"}};
  for (const auto& c : cases) EXPECT_EQ(ScoreController::GenerateSpriteText(c.number), c.text);
}

TEST(KnifeChanger, KnivesComeInTurnFromTheSecond) {
  test::Harness h;
  auto* knife = GameObject::Create("Knife");
  auto* filter = knife->AddComponent<MeshFilter>();
  auto* changer = knife->AddComponent<KnifeChanger>();
  std::vector<std::shared_ptr<Mesh>> meshes = {Mesh::Create(), Mesh::Create(), Mesh::Create()};
  filter->set_sharedMesh(meshes[0]);
  h.Step();
  // With no meshes the call only logs. It does not use up a turn either, since the first change
  // after the list is filled still gives mesh 1.
  changer->ChangeKnife();
  EXPECT_EQ(h.LogCount("No knife meshes assigned!"), 1);
  EXPECT_EQ(filter->sharedMesh(), meshes[0]);
  changer->knifeMeshes = meshes;
  // Mesh 0 is already in the filter, so the turn starts at 1 and wraps after the last: 1, 2, 0, 1,
  // 2.
  for (size_t want : {1u, 2u, 0u, 1u, 2u}) {
    changer->ChangeKnife();
    EXPECT_EQ(filter->sharedMesh(), meshes[want]) << want;
  }

  // Without a MeshFilter there is nothing to change, so the component logs once and switches
  // itself off when it starts.
  auto* bare = GameObject::Create("Bare")->AddComponent<KnifeChanger>();
  h.Step();
  EXPECT_EQ(h.LogCount("MeshFilter component not found on the object!"), 1);
  EXPECT_FALSE(bare->enabled());
}

TEST(CustomCuttingGameManager, TheSplatterTakesItsColourAndTheSecondLayerLessBlue) {
  test::Harness h;
  Layer l;
  auto* first = GameObject::Create("Splatter")->AddComponent<ParticleSystem>();
  // With playing on awake off, only ChangeParticleColor can have started the splatter by the check
  // after the loop.
  first->main.playOnAwake = false;
  auto* second = GameObject::Create("Splatter2", first->transform())->AddComponent<ParticleSystem>();
  second->main.playOnAwake = false;
  l.manager->splatterParticle = first;
  l.manager->splatterParticle2 = second;
  l.manager->_colorArray = {Color(1, 0.2f, 0.1f, 1), Color(0.2f, 0.8f, 1, 1)};
  h.Step();
  // The amount of blue taken away varies from call to call, so the limits are tried 20 times.
  for (int i = 0; i < 20; ++i) {
    l.manager->ChangeParticleColor(0);
    EXPECT_EQ(first->main.startColor.color, l.manager->_colorArray[0]);
    EXPECT_FLOAT_EQ(second->main.startColor.color.b, 0);  // 0.1 less 80/255 or more
    EXPECT_FLOAT_EQ(second->main.startColor.color.r, 1);
    l.manager->ChangeParticleColor(1);
    const float b = second->main.startColor.color.b;
    // Blue 1 loses between 80/255 and 100/255, which leaves about 0.608 to 0.686; the 1e-5 is
    // slack for rounding.
    EXPECT_GE(b, 1 - 100 / 255.0f - 1e-5f);
    EXPECT_LE(b, 1 - 80 / 255.0f + 1e-5f);
  }
  EXPECT_TRUE(first->isPlaying());
  // Two valid colour changes in each of 20 rounds, with one message each.
  EXPECT_EQ(h.LogCount("splatter"), 40);
  // A colour the array does not have leaves the splatter as it was.
  l.manager->ChangeParticleColor(2);
  EXPECT_EQ(h.LogCount("past the 2 juice colours"), 1);
  // The colour is still that of index 1, the last valid call.
  EXPECT_EQ(first->main.startColor.color, l.manager->_colorArray[1]);
  EXPECT_EQ(h.LogCount("splatter"), 40);
}

TEST(CuttingSoundManager, SoundsPlayWhenSetUpAndSwitchedOn) {
  test::Harness h;
  auto* go = GameObject::Create("Sounds");
  auto* sounds = go->AddComponent<CuttingSoundManager>();
  // Called before a source or clips exist: each call must log its own message and return without
  // playing.
  sounds->PlayRandomGiftAudio();
  sounds->PlayRandomBadAudio();
  EXPECT_EQ(h.LogCount("Gift sounds array or audio source is not set up correctly!"), 1);
  EXPECT_EQ(h.LogCount("Bad sounds array or audio source is not set up correctly!"), 1);
  auto* source = go->AddComponent<AudioSource>();
  source->playOnAwake = false;
  sounds->_audioSource = source;
  auto clip = AudioClip::Load("Audio/Cooking/chop");
  ASSERT_TRUE(clip);
  sounds->giftSounds = {clip};
  sounds->badSounds = {clip};
  sounds->cutSound = clip;
  for (auto play : {&CuttingSoundManager::PlayRandomGiftAudio, &CuttingSoundManager::PlayRandomBadAudio,
                    &CuttingSoundManager::PlayCutSound}) {
    // Stopped first, so a clip still playing from the previous method cannot pass for a new one.
    source->Stop();
    // The saved setting is read at each play, so switching it between two calls on the same
    // component takes effect at once.
    game::PlayerPrefsHandler::SetPrefValue(game::PrefsAttribute::SoundsStatus, false);
    (sounds->*play)();
    EXPECT_FALSE(source->isPlaying());
    game::PlayerPrefsHandler::SetPrefValue(game::PrefsAttribute::SoundsStatus, true);
    (sounds->*play)();
    EXPECT_TRUE(source->isPlaying());
  }
}

}  // namespace
