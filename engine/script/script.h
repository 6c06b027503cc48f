#pragma once
// Scripted runs: a file of JSON lines, one action each, that plays the app the way a child
// does (taps and drags on what is on screen). Blank lines and lines starting with "#" are
// skipped; every other line is one object with one action key:
//   {"wait": 1.5}                                   1.5 s of game time
//   {"wait_for": "PlayButton", "timeout": 20}       an active, visible object (default 10 s)
//   {"tap": "PlayButton"} / {"tap": [640, 360]}     press and release on an object or a pixel
//   "optional": true on wait_for or tap            go on instead of failing when it is not
//                                                   there (games whose objects come at random)
//   {"drag": "Flour", "to": "Bowl", "seconds": 0.6} press, move each frame, release
//   {"hold": "Mixer", "path": [[600,400],[700,420]], "seconds": 3}
//   {"key": "back"}                                  the device back key
//   {"expect_event": "game_sequence_completed", "timeout": 60}
//                                                   an event sent after the one the previous
//                                                   expect_event matched (two need two)
//   {"shot": "home.png"}                             this frame as a PNG (its folder must exist)
//   {"quit": true}                                   quit as a user would
// Times are seconds from 0 to 86400. A script without actions is a bad script.
// Points are pixels of the 1280x720 frame, origin top left. Names may be hierarchy paths
// "A/B/C" (a leading "/" anchors A at a scene root).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine::script {

// The longest wait, timeout, drag or hold a script may ask for: a day, as --seconds.
inline constexpr double kMaxScriptSeconds = 24.0 * 60 * 60;

// The frame points are given in.
inline constexpr float kFrameWidth = 1280.0f;
inline constexpr float kFrameHeight = 720.0f;

// An object by name or path, or a point of the frame.
struct Target {
  std::string name;  // empty for a point
  Vector2 point{0.0f};
  bool isPoint() const { return name.empty(); }
  // "PlayButton" (quoted) or [640, 360], for messages.
  std::string Describe() const;
};

enum class ActionKind { Wait, WaitFor, Tap, Drag, Hold, Key, ExpectEvent, Shot, Quit };
// The action's key in the file ("wait_for").
const char* ActionName(ActionKind kind);

// One line of a script, parsed.
struct Action {
  ActionKind kind = ActionKind::Wait;
  int line = 0;  // 1-based line of the file
  double seconds = 0;  // wait, drag, hold
  double timeout = 10;  // wait_for, expect_event
  Target target;  // wait_for, tap, drag (from), hold
  Target to;  // drag
  std::vector<Vector2> path;  // hold, frame points after the target
  std::string text;  // expect_event: the event; shot: the file; key: the key
  bool optional = false;  // wait_for, tap: go on when the object is not there
};

// A parsed script: its actions in order.
struct Script {
  std::string file;  // as given, for messages
  std::vector<Action> actions;
  bool HasShot() const;
};

// Where and why a script could not be read.
struct ParseError {
  int line = 0;  // 0: the file itself
  std::string reason;
};

// False with the first problem in `error`.
bool ParseScript(std::string_view text, Script& out, ParseError& error);
// Reads and parses `file`; an unreadable file or a folder is an error at line 0, a shot into a
// folder that does not exist an error of its line.
bool LoadScript(const std::string& file, Script& out, ParseError& error);
// "<file>:<line>: <reason>" (no line part for line 0).
std::string Located(const std::string& file, int line, std::string_view reason);

}  // namespace engine::script
