/*
 * Checks how json::FromJson and json::ToJson move C++ structs to and from text. Block and
 * StoreCatalogue list their members in JsonFields, and that one listing serves both directions.
 * The tests go from a complete document, through missing and mistyped fields that leave the member
 * defaults in place, to text that is not a JSON object and throws json::ParseError. Those reading
 * tests hold a test::Harness, whose captured log shows whether a problem was reported and how
 * often.
 */
#include <gtest/gtest.h>

#include "engine/core/json.h"
#include "engine/testing/harness.h"

using namespace engine;

namespace {
enum class Shape { Square = 0, Round = 1, Star = 2 };

struct Block {
  std::string block;
  int width = 0;
  int height = 0;
  // Each call on f must return something that can be called the same way, or the chain breaks. The
  // order of the calls is the order of the fields in the output.
  void JsonFields(auto& f) { f("block", block)("width", width)("height", height); }
};

// The defaults of version, scale, count, small and tags are neither zero nor empty, so a test can
// tell a default that was kept from a value that was cleared.
struct StoreCatalogue {
  std::string version = "none";
  bool enabled = true;
  float scale = 1.5f;
  int count = 7;
  uint8_t small = 3;
  int64_t big = 0;
  Shape shape = Shape::Square;
  std::vector<std::string> tags = {"default"};
  std::vector<Block> blockDimensions;
  Block main;
  // Takes whatever JSON value the document holds, here an object with a mixed array, without a
  // fixed type.
  nlohmann::json extra;
  void JsonFields(auto& f) {
    f("version", version)("enabled", enabled)("scale", scale)("count", count)("small", small)("big", big);
    f("shape", shape)("tags", tags)("blockDimensions", blockDimensions)("main", main)("extra", extra);
  }
};
}  // namespace

TEST(Json, AGoodDocumentFillsEveryField) {
  test::Harness h;
  // Numbers convert where no value is lost: 2 fills the float scale, 3.0 fills the int main.width,
  // and 12345678901, too large for 32 bits, fits big.
  auto c = json::FromJson<StoreCatalogue>(R"({
    "version": "12", "enabled": false, "scale": 2, "count": -4, "small": 200, "big": 12345678901,
    "shape": 2, "tags": ["a", "b"],
    "blockDimensions": [{"block": "1x1", "width": 128, "height": 64}, {"block": "2x1", "width": 256, "height": 64}],
    "main": {"block": "m", "width": 3.0, "height": 4},
    "extra": {"any": [1, "thing"]}
  })");
  EXPECT_EQ(c.version, "12");
  EXPECT_FALSE(c.enabled);
  EXPECT_FLOAT_EQ(c.scale, 2.0f);
  EXPECT_EQ(c.count, -4);
  EXPECT_EQ(c.small, 200);
  EXPECT_EQ(c.big, 12345678901);
  EXPECT_EQ(c.shape, Shape::Star);
  EXPECT_EQ(c.tags, (std::vector<std::string>{"a", "b"}));
  ASSERT_EQ(c.blockDimensions.size(), 2u);
  EXPECT_EQ(c.blockDimensions[1].block, "2x1");
  EXPECT_EQ(c.blockDimensions[1].width, 256);
  EXPECT_EQ(c.main.width, 3);
  EXPECT_EQ(c.extra["any"][1], "thing");
  EXPECT_TRUE(h.logLines().empty());
}

TEST(Json, MissingFieldsKeepDefaultsAndUnknownOnesAreIgnored) {
  test::Harness h;
  auto c = json::FromJson<StoreCatalogue>(R"({"version": "3", "unknown": {"deep": [1, 2]}, "count": null,
                                              "main": {"block": "only-name", "surprise": true}})");
  // A default-built catalogue supplies the expected values, so these checks follow the struct when
  // its defaults change.
  StoreCatalogue d;
  EXPECT_EQ(c.version, "3");
  EXPECT_EQ(c.count, d.count);  // null counts as missing
  EXPECT_EQ(c.enabled, d.enabled);
  EXPECT_EQ(c.tags, d.tags);
  EXPECT_TRUE(c.blockDimensions.empty());
  EXPECT_EQ(c.main.block, "only-name");
  EXPECT_EQ(c.main.width, 0);
  EXPECT_TRUE(h.logLines().empty());
  auto empty = json::FromJson<StoreCatalogue>("{}");
  EXPECT_EQ(empty.version, "none");
}

TEST(Json, ATypeMismatchKeepsTheDefaultAndLogsOncePerField) {
  test::Harness h;
  struct Case {
    const char* doc;
    const char* field;  // as named in the log line
  };
  // Each document has one kind of mistake. Nothing is coerced: "7" is no number, 3.5 is not whole,
  // 1e12 is whole but exceeds an int, and 256 and -1 lie outside 0 to 255. One bad element rejects
  // the whole tags array.
  std::vector<Case> cases = {
      {R"({"count": "7"})", "count"},
      {R"({"count": 3.5})", "count"},
      {R"({"count": 1e12})", "count"},
      {R"({"count": true})", "count"},
      {R"({"small": 256})", "small"},
      {R"({"small": -1})", "small"},
      {R"({"enabled": 1})", "enabled"},
      {R"({"version": 12})", "version"},
      {R"({"scale": "big"})", "scale"},
      {R"({"scale": 1e308})", "scale"},  // beyond a float: the cast would be undefined
      {R"({"scale": -3.5e38})", "scale"},
      {R"({"tags": "a"})", "tags"},
      {R"({"tags": ["a", 2]})", "tags"},
      {R"({"main": [1]})", "main"},
      {R"({"main": {"width": "wide"}})", "main.width"},
      {R"({"blockDimensions": [{"width": "x"}, {"width": "y"}, {"width": "z"}]})", "blockDimensions[].width"},
  };
  StoreCatalogue d;
  for (auto& c : cases) {
    h.ClearLog();
    auto r = json::FromJson<StoreCatalogue>(c.doc);
    EXPECT_EQ(r.count, d.count) << c.doc;
    EXPECT_EQ(r.small, d.small) << c.doc;
    EXPECT_EQ(r.enabled, d.enabled) << c.doc;
    EXPECT_EQ(r.version, d.version) << c.doc;
    EXPECT_EQ(r.tags, d.tags) << c.doc;
    EXPECT_EQ(r.main.width, 0) << c.doc;
    EXPECT_EQ(r.scale, d.scale) << c.doc;
    // The logged path writes [] without an index, so three bad widths in blockDimensions share one
    // name and give one line.
    EXPECT_EQ(h.LogCount("JSON field '" + std::string(c.field) + "'"), 1) << c.doc;
    EXPECT_EQ(h.logLines().size(), 1u) << c.doc;
  }
  // The well-typed siblings of a bad field still load.
  auto mixed = json::FromJson<StoreCatalogue>(R"({"count": "x", "version": "ok", "blockDimensions": [{"block": "b", "width": "x"}]})");
  EXPECT_EQ(mixed.version, "ok");
  // An element with a bad member stays in the vector; only that member keeps its default.
  ASSERT_EQ(mixed.blockDimensions.size(), 1u);
  EXPECT_EQ(mixed.blockDimensions[0].block, "b");
}

TEST(Json, DocumentsOfTheWrongShapeAreParseErrors) {
  test::Harness h;
  std::vector<std::string> docs = {
      "-",
      "",
      "<!DOCTYPE html><html><body>502 Bad Gateway</body></html>",
      R"({"version": "1", "blockDimensions": [{"block": "a", "wid)",
      R"([{"version": "1"}])",
      R"("text")",
      "5",
      "null",
      R"({"version": "1"} trailing)",
  };
  for (auto& d : docs) EXPECT_THROW(json::FromJson<StoreCatalogue>(d), json::ParseError) << d;
  // EXPECT_THROW cannot look at the message, so the exception is caught by hand; FAIL reports the
  // case where nothing is thrown.
  try {
    json::FromJson<StoreCatalogue>("[]");
    FAIL();
  } catch (const json::ParseError& e) {
    EXPECT_NE(std::string(e.what()).find("expected an object, found array"), std::string::npos) << e.what();
  }
  // A leading byte-order mark is fine.
  EXPECT_EQ(json::FromJson<StoreCatalogue>("\xEF\xBB\xBF{\"version\": \"b\"}").version, "b");
}

TEST(Json, ToJsonIsIndentedInFieldOrderAndReadsBack) {
  Block b{"2x1", 256, 64};
  // Sorted keys would put height before width, so this text also proves that the JsonFields order
  // is kept.
  EXPECT_EQ(json::ToJson(b), "{\n  \"block\": \"2x1\",\n  \"width\": 256,\n  \"height\": 64\n}");
  StoreCatalogue c;
  c.version = "9";
  c.shape = Shape::Round;
  c.blockDimensions = {b};
  // nlohmann::json turns this list of one key and value pair into the object {"k": 1}.
  c.extra = {{"k", 1}};
  auto back = json::FromJson<StoreCatalogue>(json::ToJson(c));
  EXPECT_EQ(back.version, "9");
  EXPECT_EQ(back.shape, Shape::Round);
  ASSERT_EQ(back.blockDimensions.size(), 1u);
  EXPECT_EQ(back.blockDimensions[0].width, 256);
  EXPECT_EQ(back.extra["k"], 1);
  // An indent of -1 gives the compact form on a single line.
  EXPECT_EQ(json::ToJson(b, -1), R"({"block":"2x1","width":256,"height":64})");
}
