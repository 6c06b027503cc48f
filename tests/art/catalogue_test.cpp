// The packaged art catalogue (the shared one and the games' fragments): every key names a drawing
// that exists and parses, and the contact sheet (written beside this test's binary) shows every
// key with ink in its cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/render/art.h"
#include "engine/render/image_codec.h"
#include "engine/testing/harness.h"
#include "tests/art/contact_sheet.h"

using namespace engine;

namespace {

// Failures are reported per key with EXPECT, so one run lists the broken entries together instead
// of stopping at the first.
TEST(ArtCatalogue, EveryKeyNamesADrawingThatParses) {
  test::Harness h;
  auto keys = Art::Keys();
  // Stops here on an empty list, because the loop below would then check nothing and pass.
  ASSERT_FALSE(keys.empty()) << "no keys read from the catalogue";
  // The shared catalogue and the games' fragments name each key once.
  EXPECT_FALSE(h.LogContains("is in two catalogues"));
  for (const std::string& key : keys) {
    std::string file = Art::FileOf(key);
    // An empty path is how FileOf reports an entry that leaves its folder. There is nothing to
    // measure then, so the key is failed and skipped.
    if (file.empty()) {
      ADD_FAILURE() << key << ": '" << Art::EntryOf(key) << "' leaves its folder";
      continue;
    }
    std::string why;
    // Measuring doubles as the parse check: on failure there is no size and `why` holds the reason
    // for the message.
    auto size = Svg::Size(file, Art::FitOf(key), &why);
    EXPECT_TRUE(size) << key << ": '" << file << "' " << why;
    // The check above does not end the test, so the size has to be tested again before it is read.
    if (size) EXPECT_TRUE(size->x > 0 && size->y > 0) << key << ": '" << file << "'";
  }
}

// Works from the folder towards the catalogue, the reverse of the test above: a drawing left on
// disk after its key was removed fails here.
TEST(ArtCatalogue, OwnDrawingsAreAllUsedAndSelfContained) {
  test::Harness h;
  namespace fs = std::filesystem;
  const fs::path root = fs::path(Application::assetsPath()) / "Art";
  std::set<std::string> used;
  // Both sides of the later comparison go through lexically_normal, so two spellings of one path
  // such as `a/./b.svg` and `a/b.svg` match. Keys that share a drawing collapse to one entry in
  // the set.
  for (const std::string& key : Art::Keys()) used.insert(fs::path(Art::FileOf(key)).lexically_normal().string());
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".svg") continue;
    ++files;
    const std::string file = entry.path().lexically_normal().string();
    EXPECT_TRUE(used.contains(file)) << "'" << file << "' is in no catalogue entry";
    // Drawings get nothing from other files, so a reference to one would silently draw nothing.
    std::string text = files::ReadText(file).value_or("");
    // This is a plain substring search, so `href="` also finds `xlink:href="`.
    for (const char* attr : {"href=\"", "href='", "url("}) {
      for (size_t at = text.find(attr); at != std::string::npos; at = text.find(attr, at + 1)) {
        // Six characters are enough for an optional opening quote plus the five of `data:`. For
        // `url('#a')` the slice is `'#a')`, and dropping the quote leaves `#a')`, which passes as
        // a reference inside the same file. The quote after `href=` is already part of the
        // searched text.
        std::string target = text.substr(at + std::string(attr).size(), 6);
        if (!target.empty() && (target[0] == '"' || target[0] == '\'')) target.erase(0, 1);
        EXPECT_TRUE(target.starts_with("#") || target.starts_with("data:")) << "'" << file << "' refers to "
                                                                          << text.substr(at, 60);
      }
    }
  }
  // Fails if the walk met no SVG at all, which would otherwise pass without checking anything.
  EXPECT_GT(files, 0);
}

// The SVG copy must match the catalogue's drawing exactly, while the PNG is compared with a fresh
// rendering and may differ slightly.
TEST(ArtCatalogue, InstalledIconsAreTheCataloguesAppIcon) {
  test::Harness h;
  // The desktop entry's icons are copies; regenerate the PNG with
  // `art_sheet assets/Icons/app-256.png --key app.icon 256x256`.
  const std::string icons = Application::assetsPath() + "/Icons/";
  EXPECT_EQ(files::ReadText(icons + "app.svg"), files::ReadText(Art::FileOf("app.icon")));
  auto png = files::ReadBytes(icons + "app-256.png");
  ASSERT_TRUE(png);
  auto img = image::Decode(*png, 1024);
  ASSERT_TRUE(img);
  // The size is asserted before the pixel loop, because that loop takes its count from the fresh
  // drawing and uses it to index the decoded file's bytes.
  ASSERT_EQ(img->width, 256);
  ASSERT_EQ(img->height, 256);
  auto drawn = Art::GetPixels("app.icon", {256, 256})->texture()->GetPixels32();
  int differ = 0;
  // Pixels are paired by index, so both pictures must have the same row order. The decoded file
  // has four bytes per pixel, hence `i * 4`.
  for (size_t i = 0; i < drawn.size(); ++i) {
    const uint8_t* p = &img->rgba[i * 4];
    const Color32& d = drawn[i];
    // A pixel counts as different when its worst channel is off by more than 24: 200 against 224
    // is accepted, 200 against 225 adds one.
    differ += std::max({std::abs(p[0] - d.r), std::abs(p[1] - d.g), std::abs(p[2] - d.b), std::abs(p[3] - d.a)}) > 24;
  }
  // The limit is 65536 / 100 = 655, so at most 654 pixels may differ, just under one percent.
  EXPECT_LT(differ, 256 * 256 / 100);
}

TEST(ArtCatalogue, TheAppsOwnKeysAreAllThere) {
  test::Harness h;
  // What the shell and the scene builders ask for by name.
  const char* keys[] = {
      "app.icon", "app.logo",
      "button.play", "button.back", "button.settings", "button.close", "button.next", "button.replay",
      "button.skip", "button.sound_on", "button.sound_off", "button.music_on", "button.music_off",
      "ui.panel", "ui.popup_frame", "kitchen.counter",
      "background.splash", "background.home", "background.selection", "background.kitchen",
      "category.Recipe", "category.Endless", "category.ThreeD", "category.PizzaGames",
      "category.JuicesAndSmoothies", "category.FastFood", "category.Western", "category.Desserts",
      "category.Asian", "category.IceCream", "category.SpecialGames", "category.ToddlersGames",
      "category.LearningGames",
      "ingredient.flour", "ingredient.oil", "ingredient.cheese", "ingredient.salt", "ingredient.eggs",
      "ingredient.water", "ingredient.berries", "ingredient.lime", "ingredient.apples",
      "utensil.bowl", "utensil.mixer", "utensil.rolling_pin", "utensil.oven", "utensil.plate",
      "container.pan_heart", "container.pan_rectangle", "container.pan_circle",
  };
  // Has only asks whether the key is known. Whether its drawing parses and shows anything is left
  // to the tests that walk Art::Keys().
  for (const char* key : keys) EXPECT_TRUE(Art::Has(key)) << key;
}

TEST(ArtCatalogue, ContactSheetShowsEveryKey) {
  test::Harness h;
  auto cells = artsheet::CatalogueCells();
  ASSERT_EQ(cells.size(), Art::Keys().size());
  auto sheet = artsheet::Compose(cells);
  // The loop indexes the sheet's lists by cell number, so their length must match first.
  ASSERT_EQ(sheet.problems.size(), cells.size());
  for (size_t i = 0; i < cells.size(); ++i) {
    // A failed cell holds the checker board, which has pixels of its own, so the problem text has
    // to be checked as well as the ink count.
    EXPECT_EQ(sheet.problems[i], "") << cells[i].label << ": '" << cells[i].file << "'";
    // A drawing that parses but puts nothing on its page is as broken as a missing one.
    EXPECT_GT(sheet.inkPixels[i], 400) << cells[i].label << ": '" << cells[i].file << "' draws (nearly) nothing";
  }
  // The checks above do not stop the test, so the sheet is still written when cells fail and can
  // be looked at to see which.
  EXPECT_TRUE(files::WriteBytes(ART_SHEET_PNG, sheet.picture->EncodeToPNG())) << ART_SHEET_PNG;
}

// Covers one good drawing, one file that is cut off and one that does not exist, and shows that a
// failure stays with its own cell.
TEST(ArtCatalogue, SheetMarksABrokenFileWithItsCell) {
  test::Harness h;
  std::string good = (h.dataDir() / "good.svg").string(), bad = (h.dataDir() / "bad.svg").string();
  // With the default layout the 10x10 page is scaled by 14.6 to 146x146 pixels. The circle then
  // covers about 16700 of them, far above the 400 asked for below.
  files::WriteText(good, R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><circle cx="5" cy="5" r="5"/></svg>)");
  files::WriteText(bad, "<svg");
  auto sheet = artsheet::Compose({{"good", good}, {"bad", bad}, {"gone", bad + ".missing"}});
  EXPECT_EQ(sheet.problems[0], "");
  EXPECT_NE(sheet.problems[1], "");
  EXPECT_NE(sheet.problems[2], "");
  EXPECT_GT(sheet.inkPixels[0], 400);
}

}  // namespace
