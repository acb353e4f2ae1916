#pragma once
// The script driver: the game's automation interface. One command per line; blank lines and
// lines starting with '#' are skipped. An object NAME is an object's name (the first match
// active in the hierarchy wins, else the first match) or a path with '/'.
//
//   wait SECONDS                 run frames until that much unscaled time has passed
//   frames N                     run N frames
//   click NAME                   press the button on that object
//   tap X Y                      click at a window position (pixels from the top-left) through
//                                the UI's hit testing, as a mouse press and release there would
//   call Class.Operation [ARG]   call a named operation (ARG: int, float or the rest as text)
//   slider NAME VALUE            set a slider (fires its change handlers)
//   type NAME TEXT               set an input field's text (fires change and end-of-edit)
//   key KEY down|up|press        keyboard key through the input layer
//   axis NAME VALUE              hold a named axis at VALUE until changed
//   expect-scene NAME            the active scene
//   expect-scene-like REGEX      the active scene's name contains a match of REGEX
//   expect-active NAME           exists and active in the hierarchy
//   expect-inactive NAME         exists and not active in the hierarchy
//   expect-text NAME TEXT        the label's or input field's text equals TEXT
//   expect-key KEY VALUE         the stored value equals VALUE (numbers as numbers; `none`: missing)
//   expect-log TEXT              a log line so far contains TEXT
//   set-key KEY int|float|string VALUE
//   print TEXT                   print-store   (every key as KEY = VALUE, sorted)
//   print-objects                "objects = N": the objects alive now (leak checks)
//   place NAME TARGET [METRES]   move to TARGET's pose, METRES along its forward axis (a body
//   place NAME X Y Z [YAW]       stops dead); or to a point, facing YAW degrees about up
//   drive NAME KMH|off           hold a body's forward speed every physics step, or stop holding
//   expect-count GLOB N          exactly N active objects match
//   expect-text-like NAME REGEX  the label's or input field's text contains a match of REGEX
//   ad-fill FORMAT on|off        whether an ad format fills (interstitial rewarded appopen banner
//                                mrec native native-interstitial native-mrec)
//   ad-latency FORMAT SECONDS    how long that format's loads take
//   ad-watch / ad-close          the full-screen ad on screen ends now, watched to its end or
//                                closed unwatched (nothing when no ad is up)
//
// NAME may also be "@player" (the scene's player car, "@player/child" below it) or hold '*' and
// '?' (the first active match).
//   expect-field [NAME] Class.field VALUE   a registered field of the component of that class on
//                                NAME (without NAME: the one `call` would find) equals VALUE:
//                                numbers as numbers, true/false, text exactly, a reference by
//                                the referenced object's name (`none`: null). NAME has no '.'.
//   set-field [NAME] Class.field VALUE      sets it (a reference by object name or path)
//
// Device commands (ScriptDeviceCommands.h), applied at the start of the next frame:
//   touch ID X Y down|move|up    finger ID (0-998) at a window position; several may be down
//   tilt X Y Z                   an accelerometer reading (m/s², device axes)
//
// The first failing line stops the run: status 1 and "FILE:LINE: ..." on standard error. An
// unknown command or a malformed line fails the same way before anything runs.
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

class Engine;
class Store;
class Input;

class ScriptDriver {
 public:
  struct Command {
    int line = 0;
    std::string verb;
    std::string arg1;  // first word after the verb
    std::string rest;  // everything after the verb (trimmed)
    std::string rest2; // everything after arg1 (trimmed)
  };

  // `runFrame` runs one frame of the game (the app's loop body).
  ScriptDriver(Engine& engine, std::function<void()> runFrame, std::ostream& out, std::ostream& err);

  // Parses and checks every line; false with the message on `err` when one is bad.
  bool Load(std::string_view text, std::string fileName);
  bool LoadFile(const std::string& path);
  // Runs the loaded commands; 0 when all passed, 1 at the first failure. Stops early, with 0,
  // when the game asks to quit.
  int Run();

  const std::vector<Command>& commands() const { return commands_; }

 private:
  std::optional<std::string> Check(const Command& c) const;   // syntax: error text or nothing
  std::optional<std::string> Execute(const Command& c);       // error text or nothing
  bool Fail(int line, const std::string& message);

  Engine& engine_;
  std::function<void()> runFrame_;
  std::ostream& out_;
  std::ostream& err_;
  std::string fileName_;
  std::vector<Command> commands_;
};

}  // namespace tv
