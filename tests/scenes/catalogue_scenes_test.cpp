// Every scene the packaged catalogue data names must be registered by some folder, or a child's tap
// on that game would lead nowhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/scene.h"
#include "engine/testing/harness.h"
#include "scenes/scenes.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A game record names the scene that holds the game in "Name". Records are the files (one record,
// or a list of them) under a "GameData" folder, and anywhere else the objects that carry both
// "Name" and "Is3dGame".
void CollectGameScenes(const json& j, std::set<std::string>& out) {
  if (j.is_object()) {
    auto name = j.find("Name");
    auto is3d = j.find("Is3dGame");
    if (name != j.end() && name->is_string() && is3d != j.end() && is3d->is_boolean()) out.insert(*name);
    for (const auto& [key, value] : j.items()) CollectGameScenes(value, out);
  } else if (j.is_array()) {
    for (const auto& value : j) CollectGameScenes(value, out);
  }
}

void CollectGameDataFile(const json& j, std::set<std::string>& out) {
  auto record = [&](const json& r) {
    if (r.is_object() && r.contains("Name") && r["Name"].is_string()) out.insert(r["Name"].get<std::string>());
  };
  if (j.is_array())
    for (const auto& r : j) record(r);
  else
    record(j);
}

bool UnderGameData(const fs::path& file, const fs::path& root) {
  for (const auto& part : fs::relative(file.parent_path(), root))
    if (part == "GameData") return true;
  return false;
}

struct Named {
  std::set<std::string> scenes;
  std::vector<std::string> unreadable;  // catalogue files that are not JSON
};

Named ScenesNamedBy(const fs::path& assets) {
  Named named;
  for (const auto& entry : fs::recursive_directory_iterator(assets)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    json j = json::parse(text.str(), nullptr, false);
    if (j.is_discarded()) {
      named.unreadable.push_back(entry.path().string());
      continue;
    }
    if (UnderGameData(entry.path(), assets)) CollectGameDataFile(j, named.scenes);
    CollectGameScenes(j, named.scenes);
  }
  return named;
}

std::set<std::string> Unregistered(const std::set<std::string>& names) {
  std::set<std::string> missing;
  for (const auto& n : names)
    if (!engine::SceneManager::IsRegistered(n)) missing.insert(n);
  return missing;
}

void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

}  // namespace

TEST(CatalogueScenes, EveryGameRecordNamesARegisteredScene) {
  scenes::RegisterAll();
  Named named = ScenesNamedBy(COOKING_ASSETS_DIR);
  EXPECT_TRUE(named.unreadable.empty()) << "not JSON: " << named.unreadable.front();
  std::set<std::string> missing = Unregistered(named.scenes);
  std::string list;
  for (const auto& n : missing) list += " \"" + n + "\"";
  EXPECT_TRUE(missing.empty()) << "catalogue records name scenes no folder registers:" << list;
}

TEST(CatalogueScenes, TheFirstSceneIsRegisteredAndNoTwoScenesShareABuildIndex) {
  scenes::RegisterAll();
  EXPECT_EQ(engine::SceneManager::GetSceneNameByBuildIndex(0), "SplashScene");
  // A shared index hides one of the scenes from loads by index: fewer indexes answer than
  // scenes carry one.
  int answering = 0;
  for (int i = 0; i < 10000; ++i) answering += !engine::SceneManager::GetSceneNameByBuildIndex(i).empty();
  EXPECT_EQ(answering, engine::SceneManager::sceneCountInBuildSettings());
}

// The check itself: records are found in single files, lists and nested folders; other JSON with a
// "Name" is not a game record; an unregistered scene is reported by name, a broken file by path.
TEST(CatalogueScenes, TheCheckFindsARecordWhoseSceneNobodyRegisters) {
  engine::test::Harness h;
  scenes::RegisterAll();
  fs::path assets = h.dataDir() / "assets";
  Write(assets / "GameData/Splash.json", R"({"Name": "SplashScene", "Title": "Splash"})");
  Write(assets / "GameData/Deep/Pizza.json", R"([{"Name": "PizzaMakerGame"}, {"Name": "SplashScene"}])");
  Write(assets / "more.json", R"({"records": [{"Name": "HoleGame3D", "Is3dGame": true}]})");
  Write(assets / "Localization/fr.json", R"({"Name": "Pas une scène", "Title": "x"})");
  Write(assets / "GameData/Broken.json", R"({"Name": "Half)");

  Named named = ScenesNamedBy(assets);
  EXPECT_EQ(named.scenes, (std::set<std::string>{"SplashScene", "PizzaMakerGame", "HoleGame3D"}));
  EXPECT_EQ(Unregistered(named.scenes), (std::set<std::string>{"PizzaMakerGame", "HoleGame3D"}));
  ASSERT_EQ(named.unreadable.size(), 1u);
  EXPECT_NE(named.unreadable[0].find("Broken.json"), std::string::npos);
}
