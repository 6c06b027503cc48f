// The pies' table of places and their animators agree: every place, settling place and turn of
// the table is a key of its step's animator, as the tool that writes the animators from the table
// leaves them (the builders read the same table).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

// Checks the rows of PiePlaces.def against the keys in the animators' JSON files. Table expands
// the rows once, KeysOf flattens one file into plain lists of positions and turns, and the test
// looks each row up in the lists of its step. The object, state and time of a key are not
// compared: a value passes when it occurs anywhere in the step's file.
struct Entry {
  std::string step, object;
  // A place holds its built x, y and then its entry x, y; a pose holds its settled x, y and then
  // its turn, and its fourth value is not checked.
  float v[4];
  bool pose;
};

const std::vector<Entry>& Table() {
  static const std::vector<Entry> entries = {
#define PIE_PLACE(step, object, a, b, c, d) \
  {#step, #object, {static_cast<float>(a), static_cast<float>(b), static_cast<float>(c), static_cast<float>(d)}, false},
#define PIE_POSE(step, object, a, b, c, d) \
  {#step, #object, {static_cast<float>(a), static_cast<float>(b), static_cast<float>(c), static_cast<float>(d)}, true},
#include "games/pies/PiePlaces.def"
#undef PIE_POSE
#undef PIE_PLACE
  };
  return entries;
}

// The keys of one animator file: positions (x, y) and turns.
struct Keys {
  std::vector<std::pair<float, float>> positions;
  std::vector<float> turns;
  // Both coordinates must match within 0.001 on the same key, so an x from one key and a y from
  // another do not pass.
  bool HasPosition(float x, float y) const {
    for (auto [kx, ky] : positions)
      if (std::abs(kx - x) < 1e-3f && std::abs(ky - y) < 1e-3f) return true;
    return false;
  }
  static bool Has(const std::vector<float>& values, float v) {
    for (float k : values)
      if (std::abs(k - v) < 1e-3f) return true;
    return false;
  }
};

Keys KeysOf(const std::string& step) {
  // With start 0, rfind can match only at the front. A step "AppleStepFour" would read
  // ApplePie/StepFour.json, while "StepOne" reads BlueberryPie/StepOne.json.
  const bool apple = step.rfind("Apple", 0) == 0;
  const std::string file = std::string(COOKING_ASSETS_DIR) + (apple ? "/Animators/ApplePie/" : "/Animators/BlueberryPie/") +
                           (apple ? step.substr(5) : step) + ".json";
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  Keys keys;
  // The last argument turns parse exceptions off. A file that cannot be opened leaves empty text,
  // which is discarded as well, so both cases fail with the path in the message.
  auto data = nlohmann::json::parse(text.str(), nullptr, false);
  EXPECT_FALSE(data.is_discarded()) << file;
  if (data.is_discarded()) return keys;
  for (const auto& state : data.value("states", nlohmann::json::array())) {
    for (const auto& curve : state["clip"].value("curves", nlohmann::json::array())) {
      const std::string property = curve.value("property", "");
      for (const auto& k : curve.value("keys", nlohmann::json::array())) {
        // The values start at index 1, so a position needs three entries and a turn two; shorter
        // keys are skipped.
        if (property == "localPosition" && k.size() >= 3) keys.positions.emplace_back(k[1].get<float>(), k[2].get<float>());
        if (property == "localEulerAngles.z" && k.size() >= 2) keys.turns.push_back(k[1].get<float>());
      }
    }
  }
  return keys;
}

TEST(PiePlaces, EveryPlaceOfTheTableIsAKeyOfItsStepsAnimator) {
  std::map<std::string, Keys> animators;
  for (const Entry& e : Table()) {
    SCOPED_TRACE(e.step + " " + e.object);
    // Each file is read once per step. A file that failed to parse is kept too, as empty lists, so
    // it is reported once and then each of its places fails.
    if (!animators.count(e.step)) animators[e.step] = KeysOf(e.step);
    const Keys& keys = animators[e.step];
    if (!e.pose) {
      EXPECT_TRUE(keys.HasPosition(e.v[0], e.v[1])) << "built at " << e.v[0] << ", " << e.v[1];
      EXPECT_TRUE(keys.HasPosition(e.v[2], e.v[3])) << "entered at " << e.v[2] << ", " << e.v[3];
      continue;
    }
    EXPECT_TRUE(keys.HasPosition(e.v[0], e.v[1])) << "settled at " << e.v[0] << ", " << e.v[1];
    // A turn of 0 asks for no key, since an object that is never turned may have no turn curve.
    if (e.v[2] != 0) EXPECT_TRUE(Keys::Has(keys.turns, e.v[2])) << "turned " << e.v[2];
  }
}

}  // namespace
