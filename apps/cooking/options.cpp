/*
 * Reads the command line into an Options record in two passes, and holds the help text. The first
 * pass walks the arguments from left to right: a shared helper takes the value after an option,
 * and the number parsers accept it only whole and in range. The second pass looks at the filled
 * record and refuses options that clash. The first failure sets the reason and ends the parse, so
 * the record may then be half filled and must not be used.
 */
#include "apps/cooking/options.h"

#include <charconv>
#include <cmath>

namespace cooking {
namespace {

// 86400, which the usage text and two error messages below spell out as digits: change them
// together.
constexpr double kMaxSeconds = 24.0 * 60 * 60;

// A finite number of seconds from 0 to a day, nothing after it.
bool ParseSeconds(std::string_view text, double& out) {
  const char* end = text.data() + text.size();
  // from_chars stops at the first character it cannot use, so "5s" yields 5 with ptr on the "s"
  // and fails the ptr == end test. It also reads "inf" and "nan", hence isfinite.
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out) && out >= 0 && out <= kMaxSeconds;
}

// A whole number from 0 to 2^64 - 1, nothing after it.
bool ParseSeed(std::string_view text, uint64_t& out) {
  const char* end = text.data() + text.size();
  // For an unsigned type from_chars takes no sign, so "-1" is an error instead of wrapping round,
  // and 2^64 reports out of range.
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

std::string UsageText() {
  // The defaults quoted here are set elsewhere: 5 and 0.1 seconds in Run, seed 1 in Options.
  return "usage: cooking [OPTION...]\n"
         "  --headless         run without a window at a fixed step of 1/60 s\n"
         "  --seconds N        stop after N seconds (0 to 86400): simulated with --headless (default 5,\n"
         "                     none with --script), real in a window (default: until closed); with\n"
         "                     --screenshot, the frames to draw first at 1/60 s each (default 0.1)\n"
         "  --screenshot FILE  draw the first frames offscreen (1280x720) and write them as a PNG\n"
         "  --script FILE      play the actions of FILE (JSON lines) while the app runs; exit 0 when\n"
         "                     all ran, 3 when a wait timed out or a target was missing, 2 for a bad file\n"
         "  --monkey N         tap, drag, hold and press back at random for N seconds (0 to 86400;\n"
         "                     simulated with --headless), then check that the game started with\n"
         "                     --game can still be skipped and left with back; exit 1 on an error line\n"
         "  --seed N           the monkey's seed (default 1): the same seed plays the same run\n"
         "  --game NAME        start the catalogue game NAME once the start-up services are up\n"
         "  --scene NAME       load the registered scene NAME then instead (one outside the catalogue)\n"
         "  --shortcut ID      open as from the app-icon shortcut ID (CustomerSupport)\n"
         "  --data-dir DIR     where saved preferences and files go (default $XDG_DATA_HOME/cooking)\n"
         "  --assets-dir DIR   the packaged data folder\n"
         "  --verbose, -v      log everything, the engine's own lines too\n"
         "  --quiet, -q        log errors only\n"
         "  --version          print the version and exit\n"
         "  --help, -h         print this and exit\n"
         "environment:\n"
         "  COOKING_LOG=debug|info|warning|error   the log level (the options above win)\n"
         "  COOKING_AUDIO_DEVICE=null|openal|auto  null: no sound device at all (silent)\n"
         "exit status: 0 done, 1 the app could not run or the monkey found a fault, 2 usage error or\n"
         "bad script, 3 a script's "
         "wait timed out or its target was missing\n";
}

bool ParseOptions(const std::vector<std::string_view>& args, Options& o, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view a = args[i];
    // Captures i by reference: taking a value also moves the loop past it, so each option calls
    // this once.
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) {
        error = std::string(a) + " needs a value";
        return false;
      }
      into = std::string(args[++i]);
      if (into.empty()) {
        error = std::string(a) + " needs a non-empty value";
        return false;
      }
      // "--data-dir --headless" lost its value; a folder named like an option is far less likely.
      if (into.rfind("--", 0) == 0) {
        // Only a leading "--" is refused here. "--seconds -5" passes and is then turned down by
        // the range check in ParseSeconds.
        error = std::string(a) + " needs a value, not the option " + into;
        return false;
      }
      return true;
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--seconds") {
      std::string v;
      if (!value(v)) return false;
      if (!ParseSeconds(v, o.seconds)) {
        error = "--seconds takes a number of seconds from 0 to 86400, not \"" + v + "\"";
        return false;
      }
      // 0 is a valid limit, so a flag, not the number, tells Run whether to use its own default.
      o.secondsSet = true;
    } else if (a == "--monkey") {
      std::string v;
      if (!value(v)) return false;
      if (!ParseSeconds(v, o.monkeySeconds)) {
        error = "--monkey takes a number of seconds from 0 to 86400, not \"" + v + "\"";
        return false;
      }
      o.monkeySet = true;
    } else if (a == "--seed") {
      std::string v;
      if (!value(v)) return false;
      if (!ParseSeed(v, o.seed)) {
        error = "--seed takes a whole number from 0 to 18446744073709551615, not \"" + v + "\"";
        return false;
      }
      o.seedSet = true;
    } else if (a == "--screenshot") {
      // An empty value is refused, so an empty string later means the option was not given. A
      // repeated option keeps its last value.
      if (!value(o.screenshot)) return false;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return false;
    } else if (a == "--assets-dir") {
      if (!value(o.assetsDir)) return false;
    } else if (a == "--script") {
      if (!value(o.script)) return false;
    } else if (a == "--game") {
      if (!value(o.game)) return false;
    } else if (a == "--scene") {
      if (!value(o.scene)) return false;
    } else if (a == "--shortcut") {
      if (!value(o.shortcut)) return false;
    } else if (a == "--verbose" || a == "-v") {
      o.verbose = true;
    } else if (a == "--quiet" || a == "-q") {
      o.quiet = true;
    } else if (a == "--help" || a == "-h") {
      // Parsing goes on after this, so "--help --bogus" is still a usage error.
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else {
      error = "unknown argument: " + std::string(a);
      return false;
    }
  }
  // These checks wait until the loop is done, so the order of the options does not matter.
  if (o.verbose && o.quiet) {
    error = "--verbose and --quiet do not go together";
    return false;
  }
  if (!o.game.empty() && !o.scene.empty()) {
    error = "--game and --scene do not go together";
    return false;
  }
  if (o.monkeySet && (!o.script.empty() || !o.screenshot.empty())) {
    error = std::string("--monkey and ") + (o.script.empty() ? "--screenshot" : "--script") + " do not go together";
    return false;
  }
  // Run would otherwise stop at the limit, and a monkey cut short before its checks counts as a
  // fault.
  if (o.monkeySet && o.secondsSet) {
    error = "--monkey and --seconds do not go together (the monkey's seconds are the run's)";
    return false;
  }
  // The seed defaults to 1, so only the flag shows that one was given.
  if (o.seedSet && !o.monkeySet) {
    error = "--seed needs --monkey";
    return false;
  }
  if (!o.script.empty() && !o.screenshot.empty()) {
    error = "--screenshot and --script do not go together (a script takes shots with {\"shot\": FILE})";
    return false;
  }
  return true;
}

}  // namespace cooking
