// The packaged tracing shapes: each one builds and joins up, a letter traced in one drag, and
// damaged shape files fall back with a log line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "drawing/curve_tracing/TracingShape.h"
#include "engine/core/application.h"
#include "trace_fixture.h"

using namespace tracetest;

TEST(TracingShape, EveryPackagedShapeBuildsAndItsJoinedSegmentsMeet) {
  namespace fs = std::filesystem;
  fs::path dir = fs::path(engine::Application::assetsPath()) / "Resources/CurveTracing/Shapes";
  int shapes = 0;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::string name = e.path().stem().string();
    SCOPED_TRACE(name);
    engine::test::Harness h;
    TracingShape shape;
    // A failed ASSERT leaves the whole test, so the shapes after an unreadable one are not checked
    // in that run.
    ASSERT_TRUE(TracingShape::Load(name, shape));
    EXPECT_EQ(shape.Name, name);
    auto* container = engine::GameObject::Create("Figure")->AddComponent<GeometryContainer>();
    // Build returns the number of segments it made. Equality means none was skipped, unlike the
    // damaged file below, where one of three remains.
    EXPECT_EQ(shape.Build(*container), static_cast<int>(shape.Segments.size()));
    h.Step();
    const auto& data = container->SegmentsData;
    ASSERT_EQ(data.size(), shape.Segments.size());
    // The first segment has no predecessor to continue from, which is also why the loop starts at
    // 1 and can look at i - 1.
    EXPECT_FALSE(data[0].Object->ShouldContinue);
    for (size_t i = 1; i < data.size(); ++i) {
      // A segment that does not continue the last one is a separate stroke and may begin anywhere.
      if (!data[i].Object->ShouldContinue) continue;
      EXPECT_NEAR(glm::length(data[i].Points.front() - data[i - 1].Points.back()), 0.0f, 1e-4f) << "segment " << i;
    }
    ++shapes;
  }
  // Without this an empty folder would pass with nothing checked.
  EXPECT_GE(shapes, 1);
}

TEST(TracingShape, TheLetterLIsTracedInOneDragRoundItsCorner) {
  TraceScene s;
  TracingShape shape;
  ASSERT_TRUE(TracingShape::Load("LetterL", shape));
  shape.Build(*s.container);
  s.Begin();
  ExpectAt(s.Brush(), {-0.6f, 1.5f});
  // The single press of the test: a separate second segment would end the drag at the corner and
  // leave the letter unfinished.
  s.Press({-0.6f, 1.5f});
  s.Move({-0.6f, 0});
  s.Move({-0.5f, -1.5f});
  s.Move({1.2f, -1.5f});
  EXPECT_EQ(s.allFinished, 1);
  EXPECT_FLOAT_EQ(s.progress.back(), 1.0f);
}

TEST(TracingShape, DamagedFilesFallBackWithALogLine) {
  namespace fs = std::filesystem;
  auto dir = fs::temp_directory_path() / "cooking-shapes-test";
  fs::create_directories(dir / "Resources/CurveTracing/Shapes");
  // Cut off inside a key, so the text is not valid JSON and the load itself fails.
  std::ofstream(dir / "Resources/CurveTracing/Shapes/Broken.json") << "{\"Name\": \"Broken\", \"Segm";
  // An unknown type, a line with half a start and no end, and one good line: two are skipped with
  // a log line each, and the file still loads.
  std::ofstream(dir / "Resources/CurveTracing/Shapes/Odd.json")
      << R"({"Name": "Odd", "Segments": [{"Type": "Spiral", "Start": [0, 0], "End": [1, 1]},
                                         {"Type": "Line", "Start": [0]},
                                         {"Type": "Line", "Start": [0, 0], "End": [1, 0]}]})";
  // The assets path is shared by the whole process, so the old one is kept and put back at the
  // end.
  std::string old = engine::Application::assetsPath();
  engine::Application::SetAssetsPath(dir.string());
  {
    engine::test::Harness h;
    TracingShape shape;
    EXPECT_FALSE(TracingShape::Load("Missing", shape));
    EXPECT_TRUE(h.LogContains("Tracing shape 'Missing' not found"));
    EXPECT_FALSE(TracingShape::Load("Broken", shape));
    EXPECT_TRUE(h.LogContains("Tracing shape 'Broken' is not readable"));
    ASSERT_TRUE(TracingShape::Load("Odd", shape));
    auto* container = engine::GameObject::Create("Figure")->AddComponent<GeometryContainer>();
    EXPECT_EQ(shape.Build(*container), 1);
    EXPECT_EQ(h.LogCount("skipped"), 2);
    h.Step();
    ASSERT_EQ(container->SegmentsData.size(), 1u);
    // The file gives two numbers per point; z comes out as 0.
    EXPECT_EQ(container->SegmentsData[0].Points[1], Vector3(1, 0, 0));
  }
  engine::Application::SetAssetsPath(old);
  fs::remove_all(dir);
}

// Coordinates that overflow the curve maths (infinities, NaN, undefined casts) are refused whole
// at load, with one line, before any frame runs.
TEST(TracingShape, AbsurdCoordinatesAreRefusedAtLoadWithOneLine) {
  namespace fs = std::filesystem;
  // The process id keeps test processes that run at the same time out of each other's folder.
  auto dir = fs::temp_directory_path() / ("cooking-shapes-absurd-" + std::to_string(::getpid()));
  fs::create_directories(dir / "Resources/CurveTracing/Shapes");
  struct Case {
    const char* name;
    const char* segment;
    const char* logged;
  };
  // 1e308 fits a double but not a float, and the log still shows it as written. 3e38 does fit a
  // float, yet squaring it would overflow. -20000 is harmless to float arithmetic, so its refusal
  // shows that the limit is far lower, and that it covers tangents and negative values.
  const Case cases[] = {
      {"Beyond", R"({"Type": "Curve", "Start": [0, 0], "End": [1e308, 1], "StartTangent": [0, 1], "EndTangent": [1, 1]})",
       "is refused: it has the coordinate 1e+308"},
      {"Huge", R"({"Type": "Line", "Start": [0, 0], "End": [3e38, 0]})", "is refused"},
      {"FarTangent", R"({"Type": "Curve", "Start": [0, 0], "End": [1, 1], "StartTangent": [0, -20000], "EndTangent": [1, 1]})",
       "is refused: it has the coordinate -20000"},
  };
  // Each file opens with a dot at the origin, whose coordinates are in range. The empty Segments
  // checked below therefore mean that the whole shape went, not just the bad segment.
  for (const Case& c : cases)
    std::ofstream(dir / "Resources/CurveTracing/Shapes" / (std::string(c.name) + ".json"))
        << R"({"Name": ")" << c.name << R"(", "Segments": [{"Type": "Dot", "Start": [0, 0]}, )" << c.segment << "]}";
  std::string old = engine::Application::assetsPath();
  engine::Application::SetAssetsPath(dir.string());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::test::Harness h;
    TracingShape shape;
    EXPECT_FALSE(TracingShape::Load(c.name, shape));
    EXPECT_EQ(h.LogCount(std::string("Tracing shape '") + c.name + "'"), 1);
    EXPECT_TRUE(h.LogContains(c.logged));
    EXPECT_TRUE(shape.Segments.empty());
    // Counted after the load, so that a second of frames can be shown to add no line.
    const size_t lines = h.logLines().size();
    h.Advance(1.0);
    EXPECT_EQ(h.logLines().size(), lines) << "nothing more, frame after frame";
  }
  // A shape built straight from data is checked too.
  engine::test::Harness h;
  TracingShape shape;
  shape.Name = "Direct";
  // This shape never passes through Load, so the refusal has to come from Build, which makes no
  // segment and returns 0.
  shape.Segments.push_back({"Line", {0, 0}, {std::numeric_limits<float>::infinity(), 0}, {}, {}, false});
  auto* container = engine::GameObject::Create("Figure")->AddComponent<GeometryContainer>();
  EXPECT_EQ(shape.Build(*container), 0);
  EXPECT_EQ(h.LogCount("Tracing shape 'Direct' is refused"), 1);
  engine::Application::SetAssetsPath(old);
  fs::remove_all(dir);
}
