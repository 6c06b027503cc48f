/*
 * Reads a script's JSON lines into Actions and stops at the first problem. LoadScript reads the
 * file and hands its text to ParseScript, which parses each line on its own and passes the object
 * to ParseLine. The helpers below ParseScript's level know no line numbers: they throw Bad, and
 * ParseScript catches it and adds the line. One table of action keys serves both the parsing and
 * the names used in messages. Folders of shots are checked only by LoadScript, after the whole
 * text has parsed.
 */
#include "engine/script/script.h"

#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/files.h"

namespace engine::script {
namespace {

using nlohmann::json;

// One action key with the further keys allowed beside it.
struct KindName {
  const char* key;
  ActionKind kind;
  std::initializer_list<const char*> options;
};
// A new action needs a row here and a case in ParseLine's switch. An option listed here merely
// passes the unknown key check; the switch must still read it.
const KindName kKinds[] = {
    {"wait", ActionKind::Wait, {}},
    {"wait_for", ActionKind::WaitFor, {"timeout", "optional"}},
    {"tap", ActionKind::Tap, {"optional"}},
    {"drag", ActionKind::Drag, {"to", "seconds"}},
    {"hold", ActionKind::Hold, {"path", "seconds"}},
    {"key", ActionKind::Key, {}},
    {"expect_event", ActionKind::ExpectEvent, {"timeout"}},
    {"shot", ActionKind::Shot, {}},
    {"quit", ActionKind::Quit, {}},
};

// Thrown inside one line; becomes that line's ParseError.
struct Bad {
  std::string reason;
};

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// `positive` also rules out 0. Timeouts ask for that, while waits, drags and holds may last 0
// seconds.
double Number(const json& v, const char* what, bool positive) {
  if (!v.is_number()) throw Bad{std::string(what) + " must be a number"};
  double d = v.get<double>();
  if (!std::isfinite(d) || d < 0 || (positive && d == 0))
    throw Bad{std::string(what) + (positive ? " must be a number above 0" : " must be a number of 0 or more")};
  // A typo of a few zeros would otherwise hold a CI run for days.
  if (d > kMaxScriptSeconds) throw Bad{std::string(what) + " must be at most 86400 (a day, as --seconds)"};
  return d;
}

Vector2 Point(const json& v, const char* what) {
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
    throw Bad{std::string(what) + " must be a name or a point [x, y]"};
  double x = v[0].get<double>(), y = v[1].get<double>();
  // The far edges count as inside, so [1280, 720] passes. The check runs on doubles because
  // narrowing first would round 1280.00001 to 1280 and let it through.
  if (!std::isfinite(x) || !std::isfinite(y) || x < 0 || y < 0 || x > kFrameWidth || y > kFrameHeight)
    throw Bad{std::string(what) + " point lies outside the 1280x720 frame"};
  return {static_cast<float>(x), static_cast<float>(y)};
}

// Whatever is not a string goes to Point, whose message therefore mentions both forms. An empty
// name must be refused because Target takes it as the mark of a point.
Target TargetOf(const json& v, const char* what) {
  Target t;
  if (v.is_string()) {
    t.name = v.get<std::string>();
    if (t.name.empty() || t.name == "/") throw Bad{std::string(what) + " names no object"};
    return t;
  }
  t.point = Point(v, what);
  return t;
}

bool Flag(const json& v, const char* what) {
  if (!v.is_boolean()) throw Bad{std::string(what) + " must be true or false"};
  return v.get<bool>();
}

std::string Text(const json& v, const char* what) {
  if (!v.is_string() || v.get<std::string>().empty()) throw Bad{std::string(what) + " must be a non-empty text"};
  return v.get<std::string>();
}

// Works in three steps: find the one action key, refuse keys that action does not know, then read
// the values. Throws Bad, or a JSON exception, on the first problem.
Action ParseLine(const json& obj) {
  if (!obj.is_object()) throw Bad{std::string("expected an object, found ") + obj.type_name()};
  const KindName* kind = nullptr;
  for (const auto& k : kKinds) {
    // The loop runs through the whole table even after a match, to notice a second action. The
    // message follows table order: a line with "shot" before "tap" reports "tap and shot".
    if (!obj.contains(k.key)) continue;
    if (kind) throw Bad{std::string("two actions on one line: ") + kind->key + " and " + k.key};
    kind = &k;
  }
  if (!kind)
    throw Bad{"no action (wait, wait_for, tap, drag, hold, key, expect_event, shot or quit)"};
  // A misplaced option fails instead of being ignored: {"tap": "A", "timeout": 5} reports the
  // unknown key "timeout" for tap.
  for (const auto& [key, value] : obj.items()) {
    if (key == kind->key) continue;
    bool known = false;
    for (const char* o : kind->options) known = known || key == o;
    if (!known) throw Bad{"unknown key " + Quoted(key) + " for " + kind->key};
  }

  Action a;
  a.kind = kind->kind;
  const json& v = obj.at(kind->key);
  // The pointer leads into `obj` and is null only when the key is absent. An explicit JSON null is
  // present, so it fails the type check of its reader.
  auto option = [&](const char* key) -> const json* { return obj.contains(key) ? &obj.at(key) : nullptr; };
  switch (a.kind) {
    case ActionKind::Wait:
      a.seconds = Number(v, "wait", false);
      break;
    case ActionKind::WaitFor:
      // Checked before TargetOf, which would accept a point, and a point is nothing to wait for.
      if (!v.is_string()) throw Bad{"wait_for must be a name"};
      a.target = TargetOf(v, "wait_for");
      if (const json* t = option("timeout")) a.timeout = Number(*t, "timeout", true);
      if (const json* o = option("optional")) a.optional = Flag(*o, "optional");
      break;
    case ActionKind::Tap:
      a.target = TargetOf(v, "tap");
      if (const json* o = option("optional")) a.optional = Flag(*o, "optional");
      break;
    case ActionKind::Drag:
      a.target = TargetOf(v, "drag");
      if (!option("to")) throw Bad{"drag needs \"to\""};
      a.to = TargetOf(obj.at("to"), "to");
      // Set here because Action's own default of 0 would make the drag take no time.
      a.seconds = 0.5;
      if (const json* s = option("seconds")) a.seconds = Number(*s, "seconds", false);
      break;
    case ActionKind::Hold:
      a.target = TargetOf(v, "hold");
      a.seconds = 1.0;
      if (const json* s = option("seconds")) a.seconds = Number(*s, "seconds", false);
      if (const json* p = option("path")) {
        if (!p->is_array()) throw Bad{"path must be a list of points [[x, y], ...]"};
        for (const json& pt : *p) a.path.push_back(Point(pt, "path"));
      }
      break;
    case ActionKind::Key:
      a.text = Text(v, "key");
      if (a.text != "back") throw Bad{"unknown key " + Quoted(a.text) + " (known: back)"};
      break;
    case ActionKind::ExpectEvent:
      a.text = Text(v, "expect_event");
      if (const json* t = option("timeout")) a.timeout = Number(*t, "timeout", true);
      break;
    case ActionKind::Shot:
      a.text = Text(v, "shot");
      // JSON can carry an escaped NUL, and a system call that takes a C string would end the file
      // name there.
      if (a.text.find('\0') != std::string::npos) throw Bad{"shot must not hold a NUL character"};
      // "shots/" has an empty last part and "shots/.." ends in "..", so both are refused;
      // "shots/home.png" passes.
      if (const auto leaf = std::filesystem::path(a.text).filename(); leaf.empty() || leaf == "." || leaf == "..")
        throw Bad{"shot " + Quoted(a.text) + " names a folder, not a file"};
      break;
    case ActionKind::Quit:
      if (v != json(true)) throw Bad{"quit must be true"};
      break;
  }
  return a;
}

// Each script line is parsed alone, so the library's own line number would contradict the
// script's. Messages without a column are kept whole.
std::string ShortJsonError(const std::string& what) {
  // "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error ..." -> from "column"
  size_t column = what.find("column ");
  return column == std::string::npos ? what : what.substr(column);
}

}  // namespace

const char* ActionName(ActionKind kind) {
  for (const auto& k : kKinds)
    if (k.kind == kind) return k.key;
  return "?";
}

std::string Target::Describe() const {
  if (!isPoint()) return Quoted(name);
  auto num = [](float f) {
    std::string s = std::to_string(f);
    // to_string writes six decimals: "12.500000" becomes "12.5", and "640.000000" becomes "640."
    // and then "640". The dot stops the trimming, so the zero of 640 itself stays.
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  };
  return "[" + num(point.x) + ", " + num(point.y) + "]";
}

bool Script::HasShot() const {
  for (const Action& a : actions)
    if (a.kind == ActionKind::Shot) return true;
  return false;
}

// On failure `out` keeps the actions parsed before the bad line, so use it only after true.
// `out.file` is left as it was.
bool ParseScript(std::string_view text, Script& out, ParseError& error) {
  out.actions.clear();
  int line = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view l = text.substr(pos, end - pos);
    // After a last line without a newline this lies one past the end, which ends the loop.
    pos = end + 1;
    // Counted before blank and comment lines are skipped, so the numbers match those in an editor.
    ++line;
    // Counting "\r" as blank lets files with Windows line ends through.
    size_t first = l.find_first_not_of(" \t\r");
    if (first == std::string_view::npos || l[first] == '#') continue;
    try {
      json obj = json::parse(l.begin(), l.end());
      Action a = ParseLine(obj);
      a.line = line;
      out.actions.push_back(std::move(a));
    } catch (const Bad& b) {
      error = {line, b.reason};
      return false;
    } catch (const json::exception& e) {
      error = {line, "malformed JSON: " + ShortJsonError(e.what())};
      return false;
    }
  }
  // Nothing to play is a mistake (a wrong file, a script cut to its comments), not a pass.
  if (out.actions.empty()) {
    error = {0, "the script has no actions"};
    return false;
  }
  return true;
}

bool LoadScript(const std::string& file, Script& out, ParseError& error) {
  out.file = file;
  std::error_code ec;
  // With `ec` a failed query does not throw; it counts as no folder, and the read below then
  // decides.
  if (std::filesystem::is_directory(file, ec)) {
    error = {0, "a folder, not a script"};
    return false;
  }
  std::optional<std::string> text = files::ReadText(file);
  if (!text) {
    error = {0, "cannot read the script"};
    return false;
  }
  if (!ParseScript(*text, out, error)) return false;
  // Shots go where --screenshot may write: into a folder that is there, none made on the way.
  for (const Action& a : out.actions) {
    if (a.kind != ActionKind::Shot) continue;
    // A bare "home.png" has no parent and skips the check. A relative folder is looked up from the
    // working directory, not from the script's place.
    const std::filesystem::path folder = std::filesystem::path(a.text).parent_path();
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
      error = {a.line, "shot " + Quoted(a.text) + ": the folder " + folder.string() + " does not exist"};
      return false;
    }
  }
  return true;
}

std::string Located(const std::string& file, int line, std::string_view reason) {
  std::string s = file;
  if (line > 0) s += ":" + std::to_string(line);
  return s + ": " + std::string(reason);
}

}  // namespace engine::script
