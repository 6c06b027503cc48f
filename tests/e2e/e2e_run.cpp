// Plays one script headless against the built app, as CI does, and checks what the run left:
//   e2e_run APP SCRIPT OUT
// The app runs in OUT (cleared first; shots land there) with OUT/data as its data folder. It
// must exit 0; analytics.jsonl must hold only well-formed events, among them every event the
// script expects and, when the script quits, the pause and quit of the session; every shot must
// be a PNG of the 1280x720 frame. A file beside the script named <script>.prefs.json is the
// saved preferences the run starts with (a later launch), copied to OUT/data/prefs.json; a folder
// beside it named <script>.data is copied into OUT/data (a cached download, settings). A script
// line "#! --game NAME" adds its words to the app's arguments (a run that starts in one game).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/testing/process.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

int failures = 0;
void Fail(const std::string& what) {
  std::fprintf(stderr, "e2e: %s\n", what.c_str());
  ++failures;
}

std::vector<json> ScriptActions(const fs::path& script) {
  std::vector<json> out;
  std::ifstream in(script);
  std::string line;
  while (std::getline(in, line)) {
    size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    out.push_back(json::parse(line, nullptr, false));
  }
  return out;
}

std::vector<std::string> ExtraArguments(const fs::path& script) {
  std::vector<std::string> out;
  std::ifstream in(script);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("#!", 0) != 0) continue;
    std::istringstream words(line.substr(2));
    for (std::string w; words >> w;) out.push_back(w);
  }
  return out;
}

// The events of analytics.jsonl, in order; malformed lines are failures.
std::vector<std::string> Events(const fs::path& file) {
  std::vector<std::string> names;
  std::ifstream in(file);
  if (!in) {
    Fail("no " + file.string());
    return names;
  }
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    json e = json::parse(line, nullptr, false);
    if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("time") ||
        !e["time"].is_string() || !e.contains("params") || !e["params"].is_object()) {
      Fail(file.string() + ":" + std::to_string(n) + ": not an event line: " + line);
      continue;
    }
    names.push_back(e["name"].get<std::string>());
  }
  return names;
}

bool IsFramePng(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char h[24] = {};
  if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return false;
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  for (int i = 0; i < 8; ++i)
    if (h[i] != sig[i]) return false;
  auto be32 = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
  return be32(16) == 1280 && be32(20) == 720;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: e2e_run APP SCRIPT OUT\n");
    return 2;
  }
  fs::path app = fs::absolute(argv[1]), script = fs::absolute(argv[2]), out = fs::absolute(argv[3]);
  // The app runs in a fresh OUT, with the saved preferences the script starts from.
  auto prepare = [&]() -> bool {
    std::error_code ec;
    fs::remove_all(out, ec);
    fs::create_directories(out);
    // A folder <script>.data beside it is the data folder's content (cached downloads, settings).
    fs::path fixture = script.parent_path() / (script.stem().string() + ".data");
    if (fs::is_directory(fixture)) {
      fs::create_directories(out / "data");
      fs::copy(fixture, out / "data", fs::copy_options::recursive, ec);
      if (ec) {
        std::fprintf(stderr, "e2e: cannot copy %s: %s\n", fixture.string().c_str(), ec.message().c_str());
        return false;
      }
    }
    fs::path prefs = script.parent_path() / (script.stem().string() + ".prefs.json");
    if (fs::exists(prefs)) {
      fs::create_directories(out / "data");
      if (!fs::copy_file(prefs, out / "data" / "prefs.json", ec)) {
        std::fprintf(stderr, "e2e: cannot copy %s: %s\n", prefs.string().c_str(), ec.message().c_str());
        return false;
      }
    }
    return true;
  };
  if (!prepare()) return 1;

  std::vector<std::string> args = {app.string(), "--script", script.string(), "--headless", "--data-dir",
                                   (out / "data").string()};
  for (auto& a : ExtraArguments(script)) args.push_back(a);
  // Pictures saved to the gallery stay in the run's folder, never in the user's own. Mesa's software
  // rasterizer gets one worker: the app's own thread waits while it draws, so a run keeps to the one
  // processor its test declares.
  auto run = engine::test::RunProcess(
      args, {.env = {"XDG_PICTURES_DIR=" + (out / "Pictures").string(), "LP_NUM_THREADS=1"}, .workDir = out.string()});
  if (run.exitCode != 0) {
    std::fprintf(stderr, "%s", run.err.c_str());
    Fail("the app exited with " + std::to_string(run.exitCode) + ", not 0");
    return 1;
  }

  std::vector<std::string> events = Events(out / "data" / "analytics.jsonl");
  std::set<std::string> sent(events.begin(), events.end());
  bool quits = false;
  for (const json& a : ScriptActions(script)) {
    if (!a.is_object()) continue;
    if (a.contains("expect_event") && a["expect_event"].is_string() && !sent.count(a["expect_event"]))
      Fail("analytics.jsonl lacks \"" + a["expect_event"].get<std::string>() + "\", which the run saw");
    if (a.contains("shot") && a["shot"].is_string() && !IsFramePng(out / a["shot"].get<std::string>()))
      Fail("shot " + a["shot"].get<std::string>() + " is not a 1280x720 PNG");
    quits = quits || a.contains("quit");
  }
  if (quits) {
    // The session ends as when a person quits: paused, then quit.
    auto paused = std::find(events.begin(), events.end(), "app_paused");
    auto quit = std::find(events.begin(), events.end(), "app_quit");
    if (paused == events.end() || quit == events.end() || quit < paused)
      Fail("analytics.jsonl lacks \"app_paused\" followed by \"app_quit\"");
  }
  if (failures > 0) std::fprintf(stderr, "%s", run.err.c_str());
  return failures > 0 ? 1 : 0;
}
