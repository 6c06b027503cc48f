// The build's own checks (scripts/ and cmake/), each run on a small tree made for the case.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/testing/harness.h"
#include "engine/testing/process.h"

namespace fs = std::filesystem;
using engine::test::RunProcess;

namespace {
struct File {
  const char* path;
  const char* text;
};

fs::path MakeTree(const char* label, const std::vector<File>& files) {
  fs::path root = engine::test::MakeTempDir(label);
  for (const File& f : files) {
    fs::create_directories((root / f.path).parent_path());
    std::ofstream(root / f.path) << f.text;
  }
  return root;
}

std::string Script(const char* name) { return std::string(COOKING_SOURCE_DIR) + "/scripts/" + name; }
}  // namespace

TEST(LayeringCheck, EachRuleCatchesItsBreakAndLetsTheAllowedIncludesBe) {
  struct Case {
    const char* name;
    File includer;
    const char* complaint;  // nullptr: allowed
  };
  const std::vector<File> tree = {
      {"src/ZizuVazUdivaz/Core/Shell.h", ""},
      {"scenes/registered.h", ""},
      {"engine/core/core.h", ""},
      {"engine/core/detail/state.h", ""},
      {"src/DarazerIzod/_Games/Cake/Oven.h", ""},
      {"src/MavoBase/Basic/Shared.h", ""},
  };
  const Case cases[] = {
      {"engine to app", {"engine/ui/a.cpp", "#include \"ZizuVazUdivaz/Core/Shell.h\"\n"},
       "engine/ui/a.cpp:1: the engine includes the app's src/ZizuVazUdivaz/Core/Shell.h"},
      {"engine to scenes", {"engine/ui/a.cpp", "#include \"scenes/registered.h\"\n"}, "the engine includes the app's scenes/"},
      {"private header from another module", {"engine/ui/a.cpp", "#include \"engine/core/detail/state.h\"\n"},
       "engine/core/detail/state.h is private to engine/core/"},
      {"private header from the app", {"src/A/a.cpp", "#include \"engine/core/detail/state.h\"\n"}, "is private to"},
      {"game to a sibling game", {"src/DarazerIzod/_Games/Pizza/a.cpp", "#include \"DarazerIzod/_Games/Cake/Oven.h\"\n"},
       "the game Pizza includes the game Cake"},
      {"private header inside its module", {"engine/core/sub/a.cpp", "#include \"engine/core/detail/state.h\"\n"}, nullptr},
      {"game to shared code", {"src/DarazerIzod/_Games/Pizza/a.cpp", "#include \"MavoBase/Basic/Shared.h\"\n"}, nullptr},
      {"game to its own files", {"src/DarazerIzod/_Games/Cake/a.cpp", "#include \"DarazerIzod/_Games/Cake/Oven.h\"\n"},
       nullptr},
      {"app to engine", {"src/A/a.cpp", "#include \"engine/core/core.h\"\n#include <vector>\n"}, nullptr},
  };
  for (const Case& c : cases) {
    std::vector<File> files = tree;
    files.push_back(c.includer);
    fs::path root = MakeTree("layering", files);
    auto run = RunProcess({"python3", Script("check-layering.py"), root.string()});
    EXPECT_EQ(run.exitCode, c.complaint ? 1 : 0) << c.name << "\n" << run.out << run.err;
    if (c.complaint) EXPECT_NE(run.out.find(c.complaint), std::string::npos) << c.name << "\n" << run.out;
    fs::remove_all(root);
  }
}

TEST(CompilerCheck, CompilersThatMiscompileCoroutinesStopTheConfigurationNamingThePreset) {
  struct Case {
    const char* id;
    const char* version;
    bool stops;
  };
  for (const Case& c : {Case{"GNU", "12.2.0", true}, Case{"GNU", "13.1.0", false}, Case{"Clang", "14.0.6", false}}) {
    auto run = RunProcess({COOKING_CMAKE, std::string("-DCOMPILER_ID=") + c.id, std::string("-DCOMPILER_VERSION=") + c.version,
                           "-P", std::string(COOKING_SOURCE_DIR) + "/cmake/CompilerCheck.cmake"});
    EXPECT_EQ(run.exitCode != 0, c.stops) << c.id << " " << c.version << "\n" << run.err;
    EXPECT_EQ(run.err.find("cmake --preset dev") != std::string::npos, c.stops) << c.id << " " << c.version;
  }
}

TEST(CompilerCheck, APlainConfigureWithTheSystemsOldGccStops) {
  auto version = RunProcess({"g++", "-dumpversion"});
  if (version.exitCode != 0) GTEST_SKIP() << "no g++ here";
  if (std::stoi(version.out) >= 13) GTEST_SKIP() << "g++ " << version.out << " compiles coroutines correctly";
  fs::path build = engine::test::MakeTempDir("gcc-configure");
  auto run = RunProcess({COOKING_CMAKE, "-S", COOKING_SOURCE_DIR, "-B", build.string(), "-DCMAKE_CXX_COMPILER=g++",
                         "-DCMAKE_C_COMPILER=gcc"});
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.err.find("cmake --preset dev"), std::string::npos) << run.err;
  fs::remove_all(build);
}

TEST(GccNamesCheck, AMemberNamedLikeATypeItUsesIsCaught) {
  if (RunProcess({"g++", "--version"}).exitCode != 0) GTEST_SKIP() << "no g++ here";
  for (bool hazard : {true, false}) {
    fs::path root = MakeTree("gcc-names", {{"src/Swipe.cpp", hazard ? "struct Camera {};\n"
                                                                      "struct Swipe {\n  Camera* cam;\n  Camera Camera;\n};\n"
                                                                    : "struct Camera {};\n"
                                                                      "struct Swipe {\n  ::Camera* cam;\n  ::Camera Camera;\n};\n"}});
    std::ofstream(root / "compile_commands.json")
        << "[{\"directory\": \"" << root.string() << "\", \"file\": \"src/Swipe.cpp\", \"arguments\": [\"clang++\", "
        << "\"-std=c++20\", \"-Wall\", \"-c\", \"src/Swipe.cpp\", \"-o\", \"Swipe.o\"]}]";
    auto run = RunProcess({"python3", Script("check-gcc-names.py"), root.string(), (root / "src").string()});
    EXPECT_EQ(run.exitCode, hazard ? 1 : 0) << run.out << run.err;
    EXPECT_EQ(run.err.find("changes meaning") != std::string::npos, hazard) << run.err;
    fs::remove_all(root);
  }
}
