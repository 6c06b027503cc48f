// The build's own checks (scripts/ and cmake/), each run on a small tree made for the case.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/testing/harness.h"
#include "engine/testing/process.h"

namespace fs = std::filesystem;
using engine::test::RunProcess;

namespace {
// One file of a test tree, its path relative to the root. The pointers own nothing, and the
// callers here pass string literals, which last for the whole run.
struct File {
  const char* path;
  const char* text;
};

// Writes the files into a new temporary folder, making parent folders on the way, and returns its
// root. Removing the tree is left to the caller.
fs::path MakeTree(const char* label, const std::vector<File>& files) {
  fs::path root = engine::test::MakeTempDir(label);
  for (const File& f : files) {
    fs::create_directories((root / f.path).parent_path());
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a check reads it.
    std::ofstream(root / f.path) << f.text;
  }
  return root;
}

// Names a script in the real source tree. Only the files it is run on are made up.
std::string Script(const char* name) { return std::string(COOKING_SOURCE_DIR) + "/scripts/" + name; }
}  // namespace

// Each case adds one file with includes to the same base tree, so a complaint can come from that
// file alone.
TEST(LayeringCheck, EachRuleCatchesItsBreakAndLetsTheAllowedIncludesBe) {
  struct Case {
    const char* name;
    File includer;
    // A part of the expected message. Some cases also pin the file and line it starts with.
    const char* complaint;  // nullptr: allowed
  };
  // The headers the cases include. Their text is empty because the rules are about where a file
  // stands and what it includes.
  const std::vector<File> tree = {
      {"src/shell/Shell.h", ""},
      {"src/services/core/Log.h", ""},
      {"src/ads/Ads.h", ""},
      {"src/minigame/MiniGame.h", ""},
      {"src/drawing/coloring/Brush.h", ""},
      {"scenes/registered.h", ""},
      {"engine/core/core.h", ""},
      {"engine/core/detail/state.h", ""},
      {"src/games/cake/Oven.h", ""},
      {"src/games3d/farm/Barn.h", ""},
  };
  // Includes are written without src/, yet the complaint names src/shell/Shell.h, so the script
  // has to work out the real place. The breaks come first, then the allowed includes. The same
  // header can be in both: engine/core/detail/state.h is refused from engine/ui/ and src/common/
  // but allowed from engine/core/sub/.
  const Case cases[] = {
      {"engine to app", {"engine/ui/a.cpp", "#include \"shell/Shell.h\"\n"},
       "engine/ui/a.cpp:1: the engine includes the app's src/shell/Shell.h"},
      {"engine to scenes", {"engine/ui/a.cpp", "#include \"scenes/registered.h\"\n"}, "the engine includes the app's scenes/"},
      {"private header from another module", {"engine/ui/a.cpp", "#include \"engine/core/detail/state.h\"\n"},
       "engine/core/detail/state.h is private to engine/core/"},
      {"private header from the app", {"src/common/a.cpp", "#include \"engine/core/detail/state.h\"\n"}, "is private to"},
      {"services to the shell", {"src/services/core/a.cpp", "#include \"shell/Shell.h\"\n"},
       "src/services/core/a.cpp:1: services stands below shell"},
      {"services to the ads", {"src/services/a.cpp", "#include \"ads/Ads.h\"\n"}, "services stands below ads"},
      {"kit to the shell", {"src/minigame/a.cpp", "#include \"shell/Shell.h\"\n"}, "minigame stands below shell"},
      {"kit to the ads", {"src/minigame/touch/a.cpp", "#include \"ads/Ads.h\"\n"}, "minigame stands below ads"},
      {"drawing to a game", {"src/drawing/a.cpp", "#include \"games/cake/Oven.h\"\n"}, "drawing stands below games"},
      {"template to the shell", {"src/templates/maze/a.cpp", "#include \"shell/Shell.h\"\n"}, "templates stands below shell"},
      {"game to the shell", {"src/games/pizza/a.cpp", "#include \"shell/Shell.h\"\n"}, "games stands below shell"},
      {"common to services", {"src/common/a.cpp", "#include \"services/core/Log.h\"\n"}, "common stands below services"},
      {"app folder to the scene list", {"src/shell/a.cpp", "#include \"scenes/registered.h\"\n"}, "never include the generated scene list"},
      {"a folder of no known role", {"src/misc/a.cpp", "#include \"shell/Shell.h\"\n"}, "src/misc/ is no known role"},
      {"game to a sibling game", {"src/games/pizza/a.cpp", "#include \"games/cake/Oven.h\"\n"},
       "the game pizza includes the game cake"},
      {"3D game to a 2D game", {"src/games3d/hole/a.cpp", "#include \"games/cake/Oven.h\"\n"}, "games3d stands below games"},
      {"3D game to a sibling", {"src/games3d/hole/a.cpp", "#include \"games3d/farm/Barn.h\"\n"},
       "the game hole includes the game farm"},
      {"private header inside its module", {"engine/core/sub/a.cpp", "#include \"engine/core/detail/state.h\"\n"}, nullptr},
      {"game to the kit", {"src/games/pizza/a.cpp", "#include \"minigame/MiniGame.h\"\n#include \"drawing/coloring/Brush.h\"\n"},
       nullptr},
      {"game to its own files", {"src/games/cake/sub/a.cpp", "#include \"games/cake/Oven.h\"\n"}, nullptr},
      {"kit to services", {"src/drawing/a.cpp", "#include \"services/core/Log.h\"\n#include \"minigame/MiniGame.h\"\n"}, nullptr},
      {"shell to everything below it", {"src/shell/scenes/a.cpp",
        "#include \"ads/Ads.h\"\n#include \"minigame/MiniGame.h\"\n#include \"services/core/Log.h\"\n"}, nullptr},
      {"dev scenes to the shell and games", {"src/dev/a.cpp", "#include \"shell/Shell.h\"\n#include \"games/cake/Oven.h\"\n"},
       nullptr},
      {"tests to anything", {"tests/minigame/a.cpp", "#include \"shell/Shell.h\"\n#include \"scenes/registered.h\"\n"}, nullptr},
      {"app to engine", {"src/common/a.cpp", "#include \"engine/core/core.h\"\n#include <vector>\n"}, nullptr},
  };
  for (const Case& c : cases) {
    // A copy, so that the file of one case is not there in the next.
    std::vector<File> files = tree;
    files.push_back(c.includer);
    fs::path root = MakeTree("layering", files);
    auto run = RunProcess({"python3", Script("check-layering.py"), root.string()});
    EXPECT_EQ(run.exitCode, c.complaint ? 1 : 0) << c.name << "\n" << run.out << run.err;
    // Python also exits with 1 on an uncaught error, so the exit code alone would not show that
    // the rule was what stopped the run.
    if (c.complaint) EXPECT_NE(run.out.find(c.complaint), std::string::npos) << c.name << "\n" << run.out;
    fs::remove_all(root);
  }
}

// Runs the CMake check by itself with the compiler's id and version passed in, so none of these
// compilers has to be installed.
TEST(CompilerCheck, CompilersThatMiscompileCoroutinesStopTheConfigurationNamingThePreset) {
  struct Case {
    const char* id;
    const char* version;
    bool stops;
  };
  for (const Case& c : {Case{"GNU", "12.2.0", true}, Case{"GNU", "13.1.0", false}, Case{"Clang", "14.0.6", false}}) {
    // CMake wants the -D values ahead of -P, or the script does not see them.
    auto run = RunProcess({COOKING_CMAKE, std::string("-DCOMPILER_ID=") + c.id, std::string("-DCOMPILER_VERSION=") + c.version,
                           "-P", std::string(COOKING_SOURCE_DIR) + "/cmake/CompilerCheck.cmake"});
    EXPECT_EQ(run.exitCode != 0, c.stops) << c.id << " " << c.version << "\n" << run.err;
    // Comparing the two truths works both ways: a stop without the preset's name fails, and so
    // does a pass that prints it.
    EXPECT_EQ(run.err.find("cmake --preset dev") != std::string::npos, c.stops) << c.id << " " << c.version;
  }
}

// Configures the real project without a preset, where the test above runs the check script alone.
TEST(CompilerCheck, APlainConfigureWithTheSystemsOldGccStops) {
  auto version = RunProcess({"g++", "-dumpversion"});
  if (version.exitCode != 0) GTEST_SKIP() << "no g++ here";
  // stoi reads the leading digits and stops there, so "12" and "12.2.0" both give 12.
  if (std::stoi(version.out) >= 13) GTEST_SKIP() << "g++ " << version.out << " compiles coroutines correctly";
  // Building in a temporary folder keeps the cache of this failed configure out of the source
  // tree.
  fs::path build = engine::test::MakeTempDir("gcc-configure");
  auto run = RunProcess({COOKING_CMAKE, "-S", COOKING_SOURCE_DIR, "-B", build.string(), "-DCMAKE_CXX_COMPILER=g++",
                         "-DCMAKE_C_COMPILER=gcc"});
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.err.find("cmake --preset dev"), std::string::npos) << run.err;
  fs::remove_all(build);
}

// GCC refuses a class in which a plain name first means a type and then a member of the same name.
// Writing ::Camera names the type outright, so the member cannot change what it means.
TEST(GccNamesCheck, AMemberNamedLikeATypeItUsesIsCaught) {
  if (RunProcess({"g++", "--version"}).exitCode != 0) GTEST_SKIP() << "no g++ here";
  for (bool hazard : {true, false}) {
    // The two texts differ only in the :: before Camera, so that alone decides the result.
    fs::path root = MakeTree("gcc-names", {{"src/Swipe.cpp", hazard ? "struct Camera {};\n"
                                                                      "struct Swipe {\n  Camera* cam;\n  Camera Camera;\n};\n"
                                                                    : "struct Camera {};\n"
                                                                      "struct Swipe {\n  ::Camera* cam;\n  ::Camera Camera;\n};\n"}});
    // The recorded command names clang++, while the words looked for below are GCC's, so the
    // script cannot just repeat the command as it stands.
    std::ofstream(root / "compile_commands.json")
        << "[{\"directory\": \"" << root.string() << "\", \"file\": \"src/Swipe.cpp\", \"arguments\": [\"clang++\", "
        << "\"-std=c++20\", \"-Wall\", \"-c\", \"src/Swipe.cpp\", \"-o\", \"Swipe.o\"]}]";
    auto run = RunProcess({"python3", Script("check-gcc-names.py"), root.string(), (root / "src").string()});
    EXPECT_EQ(run.exitCode, hazard ? 1 : 0) << run.out << run.err;
    EXPECT_EQ(run.err.find("changes meaning") != std::string::npos, hazard) << run.err;
    fs::remove_all(root);
  }
}

namespace {
// Every file under `root`, relative, with its text.
std::map<std::string, std::string> FilesIn(const fs::path& root) {
  // A sorted map makes the comparison independent of the order in which the folders are walked,
  // which the standard leaves open.
  std::map<std::string, std::string> out;
  for (auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) {
      std::ifstream in(e.path());
      // The empty braces make the end-of-stream iterator, so the whole file is read, blanks and
      // line breaks included.
      out[fs::relative(e.path(), root).string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
  return out;
}

// Merges the data folders of the tree at root into root/out, so removing the tree takes the result
// with it.
engine::test::ProcessResult MergeData(const fs::path& root) {
  return RunProcess({COOKING_CMAKE, "-DSOURCE_DIR=" + root.string(), "-DOUT=" + (root / "out").string(), "-P",
                     std::string(COOKING_SOURCE_DIR) + "/cmake/PackagedData.cmake"});
}
}  // namespace

// A file's place in the merged tree is its path below assets/ or below a data folder:
// src/games/cake/data/Art/cake/art.json becomes Art/cake/art.json.
TEST(PackagedData, AssetsAndEveryGamesDataFolderMergeIntoOneTreeKeptInStep) {
  // The odd cases are a data folder deeper inside a game, one outside the games, a second data
  // folder within the first, which stays part of the path, and metadata, whose name merely ends in
  // data.
  fs::path root = MakeTree("packaged-data", {
      {"assets/Art/art.json", "shared art"},
      {"assets/Audio/click.wav", "click"},
      {"src/games/cake/Cake.cpp", "code"},
      {"src/games/cake/data/Art/cake/art.json", "cake art"},
      {"src/games/cake/data/Resources/GameData/Cake.json", "cake record"},
      {"src/games/cake/data/Notes/data/inner.json", "inner"},
      {"src/games/cake/cupcake/data/Animators/Cupcake/Step.json", "cupcake step"},
      {"src/drawing/book/data/Resources/GameData/Book.json", "book record"},
      {"src/games/cake/metadata/Other.json", "not data"},
  });
  auto run = MergeData(root);
  // Stops here on failure, since comparing the output of a failed merge would say nothing more.
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Comparing the whole map also shows that Cake.cpp and metadata/Other.json were left out.
  EXPECT_EQ(FilesIn(root / "out"), (std::map<std::string, std::string>{
                                       {"Art/art.json", "shared art"},
                                       {"Art/cake/art.json", "cake art"},
                                       {"Audio/click.wav", "click"},
                                       {"Animators/Cupcake/Step.json", "cupcake step"},
                                       {"Notes/data/inner.json", "inner"},
                                       {"Resources/GameData/Book.json", "book record"},
                                       {"Resources/GameData/Cake.json", "cake record"},
                                   }));

  // A source changed, one removed, a file left in the tree by hand: the next merge follows.
  std::ofstream(root / "src/games/cake/data/Resources/GameData/Cake.json") << "cake record 2";
  fs::remove(root / "src/drawing/book/data/Resources/GameData/Book.json");
  std::ofstream(root / "out/Resources/GameData/Stray.json") << "stray";
  // The output folder is not emptied in between, so the merge itself has to drop what no longer
  // has a source.
  run = MergeData(root);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  auto files = FilesIn(root / "out");
  EXPECT_EQ(files["Resources/GameData/Cake.json"], "cake record 2");
  EXPECT_FALSE(files.contains("Resources/GameData/Book.json"));
  EXPECT_FALSE(files.contains("Resources/GameData/Stray.json"));
  // Seven files at first, less Book.json, with the stray one gone as well: six.
  EXPECT_EQ(files.size(), 6u);
  fs::remove_all(root);
}

// Two sources for one merged path must stop the merge, or one file would silently replace the
// other.
TEST(PackagedData, APathTwoFoldersHoldStopsNamingBoth) {
  struct Case {
    const char* name;
    File first, second;
    // The path both files would get in the merged tree, which the message puts in quotes.
    const char* path;
  } cases[] = {
      {"two games", {"src/games/cake/data/Resources/GameData/Cake.json", "a"},
       {"src/games/pie/data/Resources/GameData/Cake.json", "b"}, "Resources/GameData/Cake.json"},
      {"a game and the shared assets", {"assets/Art/art.json", "a"}, {"src/games/cake/data/Art/art.json", "b"},
       "Art/art.json"},
  };
  for (const Case& c : cases) {
    fs::path root = MakeTree("packaged-data", {c.first, c.second});
    auto run = MergeData(root);
    EXPECT_NE(run.exitCode, 0) << c.name;
    // CMake wraps its messages: compare without the line breaks.
    std::string err;
    // Breaks become spaces here, and the loop below shrinks runs of spaces to one, so a message
    // that was wrapped and indented reads as a single line.
    for (char ch : run.err) err += ch == '\n' ? ' ' : ch;
    while (err.find("  ") != std::string::npos) err.replace(err.find("  "), 2, " ");
    EXPECT_NE(err.find(std::string("'") + c.path + "'"), std::string::npos) << c.name << "\n" << run.err;
    // Both full source paths must be named, so that the reader knows which two files to look at.
    EXPECT_NE(err.find((root / c.first.path).string()), std::string::npos) << c.name << "\n" << run.err;
    EXPECT_NE(err.find((root / c.second.path).string()), std::string::npos) << c.name << "\n" << run.err;
    fs::remove_all(root);
  }
}
