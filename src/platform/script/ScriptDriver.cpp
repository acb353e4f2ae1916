/*
 * Runs a text script against a live engine, one command per line, to act on the game and check its
 * state. Load splits the text and has Check test the syntax of each command, so a malformed line
 * is reported before anything runs. Run then passes the stored commands in order to Execute, which
 * returns nothing on success or the text of the failure; the first failure ends the run. Execute
 * dereferences parsed numbers untested and so depends on Check having accepted the same command.
 * Frames are run by wait and frames; the other commands act between frames.
 */
#include "platform/script/ScriptDriver.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <ostream>
#include <regex>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/io/AssetFolder.h"
#include "platform/script/AdScriptHook.h"
#include "platform/physics/Rigidbody.h"
#include "platform/script/ScriptDeviceCommands.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/CruiseControl.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"

namespace tv {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Gives the first word and the trimmed remainder: "Title  Hello  you" becomes "Title" and "Hello
// you". Blanks inside the remainder survive, which lets texts hold them. Both parts are views into
// s, so the source has to outlive them.
std::pair<std::string_view, std::string_view> SplitWord(std::string_view s) {
  s = Trim(s);
  auto sp = s.find_first_of(" \t");
  if (sp == std::string_view::npos) return {s, {}};
  return {s.substr(0, sp), Trim(s.substr(sp + 1))};
}

// Accepts a word only when all of it is one finite number; "12s", "nan" and an empty word give
// nothing. Check uses this to refuse a line, Execute to read the value.
std::optional<double> ParseNumber(std::string_view s) {
  double v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// "3.0" gives nothing, because parsing stops at the dot, and a value too large for int is refused
// through the error code.
std::optional<int> ParseInt(std::string_view s) {
  int v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

// The case numbers are positions in the Store::Value variant, so a change of its order has to be
// followed here.
std::string StoredText(const Store::Value& v) {
  switch (v.index()) {
    case 0: return std::to_string(std::get<0>(v));
    case 1: return fmt::format("{}", std::get<1>(v));
    default: return std::get<2>(v);
  }
}

// A new verb needs an entry here, a syntax rule in Check and a branch in Execute. Without the
// entry Check calls it unknown; without a rule it falls through to the end of Check and is
// accepted with any arguments.
const char* const kVerbs[] = {"wait",         "frames",        "click",          "call",       "slider",
                              "type",         "key",           "axis",           "expect-scene", "expect-active",
                              "expect-inactive", "expect-text", "expect-key",    "expect-log", "set-key",
                              "print",        "print-store",   "tap",        "place",      "drive",
                              "expect-count", "expect-text-like", "expect-scene-like",
                              "ad-fill",      "ad-latency",    "ad-watch",       "ad-close",   "print-objects",
                              "set-active"};

std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> out;
  for (auto [w, rest] = SplitWord(s); !w.empty(); std::tie(w, rest) = SplitWord(rest)) out.push_back(w);
  return out;
}

bool IsGlob(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

constexpr std::string_view kPlayer = "@player";

// Check admits only these spellings, so a misspelt format stops the load instead of reaching the
// ads hook during the run.
const char* const kAdFormats[] = {"interstitial", "rewarded", "appopen", "banner", "mrec", "native",
                                  "native-interstitial", "native-mrec"};

bool IsAdFormat(std::string_view name) {
  for (const char* f : kAdFormats)
    if (name == f) return true;
  return false;
}

// Component fields by name: expect-field / set-field [NAME] Class.field VALUE.
const char* const kFieldVerbs[] = {"expect-field", "set-field"};

// The words of a field command: an optional object NAME (a word without '.'), Class.field, VALUE.
struct FieldCommand {
  // An empty object means that the line named none, and the class is then looked up in the whole
  // world.
  std::string object, cls, field, value;
};
// A dot in the first word decides the form. "Car Engine.power 5" gives object Car, class Engine,
// field power and value 5, while "Engine.power 5" leaves the object empty. An object name holding
// a dot is therefore read as Class.field.
std::optional<FieldCommand> ParseFieldCommand(const ScriptDriver::Command& c) {
  FieldCommand f;
  std::string_view member = c.arg1, value = c.rest2;
  if (c.arg1.find('.') == std::string::npos) {
    f.object = c.arg1;
    auto [m, v] = SplitWord(c.rest2);
    member = m;
    value = v;
  }
  // The first dot separates class and field, so "A.b.c" is field "b.c" of class A; ".b" and "A."
  // are refused. An empty value is allowed.
  auto dot = member.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == member.size()) return std::nullopt;
  f.cls = std::string(member.substr(0, dot));
  f.field = std::string(member.substr(dot + 1));
  f.value = std::string(value);
  return f;
}

}  // namespace

ScriptDriver::ScriptDriver(Engine& engine, std::function<void()> runFrame, std::ostream& out, std::ostream& err)
    : engine_(engine), runFrame_(std::move(runFrame)), out_(out), err_(err) {}

bool ScriptDriver::LoadFile(const std::string& path) {
  // A FIFO or device would block the open or never end: only a regular file is a script.
  std::error_code ec;
  // With the error code overload a missing path simply yields false here instead of throwing.
  if (!std::filesystem::is_regular_file(path, ec)) {
    err_ << ShownText(path) << ": cannot read the script: not a regular file\n";
    return false;
  }
  // Binary mode keeps the line ends as they are in the file, since Load does its own splitting.
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    err_ << ShownText(path) << ": cannot open the script\n";
    return false;
  }
  std::stringstream ss;
  ss << f.rdbuf();
  return Load(ss.str(), path);
}

// Replaces the previous script and stops at the first malformed line. The commands before that
// line stay in commands_, so the result has to be tested before calling Run.
bool ScriptDriver::Load(std::string_view text, std::string fileName) {
  fileName_ = std::move(fileName);
  commands_.clear();
  int lineNo = 0;
  // The lineNo test lets an empty text enter the loop once; it is then handled as a blank line and
  // loads as a script without commands.
  while (!text.empty() || lineNo == 0) {
    // A line ends at LF, CR LF or a lone CR.
    auto nl = text.find_first_of("\r\n");
    std::string_view line = text.substr(0, nl);
    // For "a\r\nb" nl is 1 and next is 3, so the pair counts as one line end. In "a\n\nb" next is
    // 2 and the blank line is counted too, which keeps the reported line numbers right.
    size_t next = nl == std::string_view::npos ? text.size() : nl + (text.compare(nl, 2, "\r\n") == 0 ? 2 : 1);
    text = text.substr(next);
    ++lineNo;
    line = Trim(line);
    // A # starts a comment only as the first character of the trimmed line; later in the line it
    // belongs to the arguments.
    if (line.empty() || line.front() == '#') {
      if (text.empty()) break;
      continue;
    }
    // The arguments are kept in two forms. "slider Volume 0.5" has rest "Volume 0.5", arg1
    // "Volume" and rest2 "0.5". Commands that take just a name read rest, so "click Buy Now" finds
    // an object called "Buy Now"; those with further arguments read arg1, where a name cannot hold
    // a blank.
    Command c;
    c.line = lineNo;
    auto [verb, rest] = SplitWord(line);
    c.verb = std::string(verb);
    c.rest = std::string(rest);
    auto [a1, r2] = SplitWord(rest);
    c.arg1 = std::string(a1);
    c.rest2 = std::string(r2);
    if (auto problem = Check(c)) return Fail(c.line, *problem);
    commands_.push_back(std::move(c));
    if (text.empty()) break;
  }
  return true;
}

// Looks at the syntax alone, never at the world: objects, classes and operations may appear only
// once earlier commands have run, so their absence is left to Execute.
std::optional<std::string> ScriptDriver::Check(const Command& c) const {
  bool known = false;
  for (const char* v : kVerbs) known |= c.verb == v;
  for (const char* v : kFieldVerbs) known |= c.verb == v;
  // Device commands (touch, tilt) live in ScriptDeviceCommands.
  if (script::IsDeviceVerb(c.verb)) return script::CheckDeviceCommand(c.verb, c.rest);
  // This has to come after the device verbs, which neither table lists.
  if (!known) return fmt::format("unknown command '{}'", c.verb);
  auto need = [&](bool ok, std::string_view usage) -> std::optional<std::string> {
    if (ok) return std::nullopt;
    return fmt::format("malformed line, expected '{}'", usage);
  };
  const std::string& v = c.verb;
  // The tests run left to right, so the number is dereferenced only after it has parsed. "wait 0"
  // is valid and runs no frame.
  if (v == "wait") return need(c.rest2.empty() && ParseNumber(c.arg1) && *ParseNumber(c.arg1) >= 0, "wait SECONDS");
  if (v == "frames") return need(c.rest2.empty() && ParseInt(c.arg1) && *ParseInt(c.arg1) >= 0, "frames N");
  if (v == "click" || v == "expect-scene" || v == "expect-active" || v == "expect-inactive")
    return need(!c.rest.empty(), v + " NAME");
  if (v == "call") {
    // Splitting at the last dot leaves earlier dots to the class name. Whether the operation wants
    // an argument is known only when the component is found, so Execute tests that.
    auto dot = c.arg1.rfind('.');
    return need(dot != std::string::npos && dot > 0 && dot + 1 < c.arg1.size(), "call Class.Operation [ARG]");
  }
  if (v == "slider") return need(!c.arg1.empty() && ParseNumber(c.rest2).has_value(), "slider NAME VALUE");
  // TEXT may be empty: type then enters an empty text, and expect-text checks that nothing is
  // shown.
  if (v == "type" || v == "expect-text") return need(!c.arg1.empty(), v + " NAME TEXT");
  if (v == "key") return need(!c.arg1.empty() && (c.rest2 == "down" || c.rest2 == "up" || c.rest2 == "press"), "key KEY down|up|press");
  if (v == "axis") return need(!c.arg1.empty() && ParseNumber(c.rest2).has_value(), "axis NAME VALUE");
  if (v == "expect-key") return need(!c.arg1.empty() && !c.rest2.empty(), "expect-key KEY VALUE");
  if (v == "expect-log") return need(!c.rest.empty(), "expect-log TEXT");
  if (v == "set-key") {
    auto [type, value] = SplitWord(c.rest2);
    // A string may be empty, but numbers must parse now because Execute dereferences them.
    bool ok = !c.arg1.empty() && (type == "string" || (type == "int" && ParseInt(value)) ||
                                  (type == "float" && ParseNumber(value)));
    return need(ok, "set-key KEY int|float|string VALUE");
  }
  if (v == "print-store") return need(c.rest.empty(), "print-store");
  if (v == "expect-field" || v == "set-field") return need(ParseFieldCommand(c).has_value(), v + " [NAME] Class.field VALUE");
  if (v == "print-objects") return need(c.rest.empty(), "print-objects");
  if (v == "tap") return need(ParseNumber(c.arg1).has_value() && ParseNumber(c.rest2).has_value(), "tap X Y");
  if (v == "place") {
    auto w = Words(c.rest2);
    bool allNumbers = !w.empty();
    for (auto x : w) allNumbers &= ParseNumber(x).has_value();
    // The first word selects the form. "place Car 10 0 5 90" is a point with a yaw, "place Car
    // Gate 3" a target with a distance. Two numbers fit neither form, and a target whose name is
    // itself a number cannot be given.
    bool toPoint = allNumbers && (w.size() == 3 || w.size() == 4);
    bool toTarget = !w.empty() && !ParseNumber(w[0]) && (w.size() == 1 || (w.size() == 2 && ParseNumber(w[1])));
    // need puts quotes around the whole usage text, so the inner quotes close the first form and
    // open the second.
    return need(!c.arg1.empty() && (toPoint || toTarget), "place NAME TARGET [METRES]' or 'place NAME X Y Z [YAW]");
  }
  if (v == "drive") return need(!c.arg1.empty() && (c.rest2 == "off" || ParseNumber(c.rest2).has_value()), "drive NAME KMH|off");
  if (v == "set-active") return need(!c.arg1.empty() && (c.rest2 == "true" || c.rest2 == "false"), "set-active NAME|GLOB true|false");
  if (v == "expect-count") return need(!c.arg1.empty() && ParseInt(c.rest2) && *ParseInt(c.rest2) >= 0, "expect-count GLOB N");
  if (v == "expect-text-like") {
    if (c.arg1.empty() || c.rest2.empty()) return need(false, "expect-text-like NAME REGEX");
    try {
      // Built only to have a bad pattern throw at load time; Execute compiles it again. A good
      // pattern falls through to the end of Check, which accepts the line.
      std::regex re(c.rest2);
    } catch (const std::regex_error& e) {
      return fmt::format("malformed line, expected a regular expression, found '{}' ({})", c.rest2, e.what());
    }
  }
  if (v == "expect-scene-like") {
    if (c.rest.empty()) return need(false, "expect-scene-like REGEX");
    try {
      std::regex re(c.rest);
    } catch (const std::regex_error& e) {
      return fmt::format("malformed line, expected a regular expression, found '{}' ({})", c.rest, e.what());
    }
  }
  if (v == "ad-fill") return need(IsAdFormat(c.arg1) && (c.rest2 == "on" || c.rest2 == "off"), "ad-fill FORMAT on|off");
  if (v == "ad-latency")
    return need(IsAdFormat(c.arg1) && ParseNumber(c.rest2) && *ParseNumber(c.rest2) >= 0, "ad-latency FORMAT SECONDS");
  if (v == "ad-watch" || v == "ad-close") return need(c.rest.empty(), v);
  return std::nullopt;  // print
}

// The constant false lets Load return the call directly; Run ignores it and returns 1 itself.
bool ScriptDriver::Fail(int line, const std::string& message) {
  err_ << ShownText(fileName_) << ":" << line << ": " << ShownText(message) << "\n";
  return false;
}

int ScriptDriver::Run() {
  for (const Command& c : commands_) {
    // Once the game has asked to quit, the remaining commands are skipped and the run counts as a
    // success, even if some of them were expectations.
    if (engine_.quitRequested()) return 0;
    if (auto problem = Execute(c)) {
      Fail(c.line, *problem);
      return 1;
    }
  }
  return 0;
}

// Returns nothing on success, else the message that Run reports with the line number. Objects are
// looked up again for each command, as an earlier command or frame may have destroyed them.
std::optional<std::string> ScriptDriver::Execute(const Command& c) {
  World& world = engine_.world();
  Store& store = ProgressStore(engine_);
  // May be null; only the key and axis branch uses it, and tests it there, so other commands work
  // without an input layer.
  Input* input = engine_.Get<Input>();
  const std::string& v = c.verb;
  if (script::IsDeviceVerb(v)) return script::ExecuteDeviceCommand(engine_, v, c.rest);

  // NAME: "@player" (optionally "@player/child/path"), a glob (the first active match, else the
  // first match), or a plain name or path.
  auto findObject = [&](const std::string& name, GameObject*& out) -> std::optional<std::string> {
    // Callers pass an uninitialised pointer, so it is cleared before the lookups below, some of
    // which test it.
    out = nullptr;
    if (std::string_view(name).substr(0, kPlayer.size()) == kPlayer &&
        (name.size() == kPlayer.size() || name[kPlayer.size()] == '/')) {
      VehicleSceneManager* vsm = VehicleSceneManager::instance.get();
      VehicleController* car = vsm ? vsm->currentVehicle() : nullptr;
      if (!car) return std::string("expected the scene's player car for '@player', found none");
      out = car->gameObject();
      if (name.size() > kPlayer.size()) {
        // Skips "@player" and the slash, 8 characters: "@player/Body/Door" looks for "Body/Door"
        // below the car.
        Transform* t = out->transform()->Find(std::string_view(name).substr(kPlayer.size() + 1));
        out = t ? t->gameObject() : nullptr;
      }
    } else if (IsGlob(name)) {
      for (GameObject* o : world.FindAllMatching(name)) {
        if (o->activeInHierarchy()) {
          out = o;
          break;
        }
        // Remembers the first match as a fallback while the loop goes on looking for an active
        // one.
        if (!out) out = o;
      }
    } else {
      out = world.Find(name);
    }
    if (!out) return fmt::format("expected an object named '{}', found none", name);
    return std::nullopt;
  };

  if (v == "wait") {
    // The end is fixed once: "wait 2" begun at 10.0 runs frames until the clock reads 12.0, and
    // the last frame may pass it. The callback has to advance this clock, or only a quit request
    // ends the loop.
    double target = engine_.time().unscaledTime() + *ParseNumber(c.arg1);
    // A frame's unscaled time is a float sum: allow for its rounding.
    while (engine_.time().unscaledTime() + 1e-6 < target && !engine_.quitRequested()) runFrame_();
    return std::nullopt;
  }
  if (v == "frames") {
    for (int i = *ParseInt(c.arg1); i > 0 && !engine_.quitRequested(); --i) runFrame_();
    return std::nullopt;
  }
  if (v == "click") {
    GameObject* o;
    if (auto e = findObject(c.rest, o)) return e;
    // The press goes straight to the component, without the hit testing that tap uses, so a widget
    // lying over the button does not block it. The tests below make up for part of that by
    // refusing a button that is inactive, disabled or not interactable.
    auto* b = o->GetComponent<Button>();
    if (!b) return fmt::format("expected a button on '{}', found none", c.rest);
    if (!o->activeInHierarchy()) return fmt::format("expected '{}' to be active, found it inactive", c.rest);
    if (!b->enabled()) return fmt::format("expected the button '{}' to be enabled, found it disabled", c.rest);
    if (!b->interactable) return fmt::format("expected the button '{}' to be interactable, found it not", c.rest);
    b->Press();
    return std::nullopt;
  }
  if (v == "tap") {
    auto* ui = engine_.Get<UiSystem>();
    if (!ui) return std::string("expected a UI system, found none");
    glm::vec2 at(float(*ParseNumber(c.arg1)), float(*ParseNumber(c.rest2)));
    // The press and release a mouse makes, through the same hit testing.
    UiHit hit = ui->ClickAt(at);
    // An object can be hit without anything there handling the click; its name then goes into the
    // message to show what covers the point.
    if (!hit.handler) {
      std::string what = hit.object ? fmt::format(" ('{}' is on top there)", hit.object->name()) : "";
      return fmt::format("expected a widget at ({}, {}), found none{}", c.arg1, c.rest2, what);
    }
    return std::nullopt;
  }
  if (v == "call") {
    auto dot = c.arg1.rfind('.');
    std::string cls = c.arg1.substr(0, dot), opName = c.arg1.substr(dot + 1);
    Component* comp = world.FindComponentByClass(cls);
    if (!comp) return fmt::format("expected a component of class {}, found none", cls);
    const Operation* op = comp->operations().Find(opName);
    if (!op) return fmt::format("expected {} to have an operation {}, found none", cls, opName);
    // A surplus argument and a missing one both fail, so a script notices when an operation's
    // signature changes.
    if (op->param == ParamType::None && !c.rest2.empty())
      return fmt::format("{}.{} takes no argument, found '{}'", cls, opName, c.rest2);
    if (op->param != ParamType::None && c.rest2.empty())
      return fmt::format("{}.{} takes a {} argument, found none", cls, opName, ParamTypeName(op->param));
    Value arg = c.rest2.empty() ? Value{} : Value{c.rest2};
    // The script has only text, so it is converted to the operation's parameter type; a text that
    // does not convert is reported rather than passed on.
    auto converted = ConvertValue(arg, op->param);
    if (!converted) return fmt::format("{}.{} takes a {} argument, found '{}'", cls, opName, ParamTypeName(op->param), c.rest2);
    // The callable is copied before the call so that it stays alive even if the operation destroys
    // the component it came from.
    auto call = op->call;
    call(*converted);
    return std::nullopt;
  }
  if (v == "slider") {
    GameObject* o;
    if (auto e = findObject(c.arg1, o)) return e;
    auto* s = o->GetComponent<Slider>();
    if (!s) return fmt::format("expected a slider on '{}', found none", c.arg1);
    if (!o->activeInHierarchy()) return fmt::format("expected '{}' to be active, found it inactive", c.arg1);
    s->SetValue(float(*ParseNumber(c.rest2)));
    return std::nullopt;
  }
  if (v == "type") {
    GameObject* o;
    if (auto e = findObject(c.arg1, o)) return e;
    auto* f = o->GetComponent<InputField>();
    if (!f) return fmt::format("expected an input field on '{}', found none", c.arg1);
    if (!o->activeInHierarchy()) return fmt::format("expected '{}' to be active, found it inactive", c.arg1);
    f->SetTextFromUser(c.rest2);
    return std::nullopt;
  }
  if (v == "key" || v == "axis") {
    if (!input) return std::string("expected an input layer, found none");
    if (v == "axis") input->SetAxisOverride(c.arg1, float(*ParseNumber(c.rest2)));
    else if (c.rest2 == "press") input->QueuePress(c.arg1);
    else input->QueueKey(c.arg1, c.rest2 == "down");
    return std::nullopt;
  }
  if (v == "expect-scene") {
    const std::string& now = engine_.scenes().activeSceneName();
    if (now != c.rest) return fmt::format("expected scene '{}', found '{}'", c.rest, now);
    return std::nullopt;
  }
  if (v == "expect-scene-like") {
    const std::string& now = engine_.scenes().activeSceneName();
    // A match anywhere in the name is enough: "Level" accepts "Level_3". A pattern for the whole
    // name needs ^ and $.
    if (!std::regex_search(now, std::regex(c.rest))) return fmt::format("expected a scene matching '{}', found '{}'", c.rest, now);
    return std::nullopt;
  }
  if (v == "expect-active" || v == "expect-inactive") {
    GameObject* o;
    if (auto e = findObject(c.rest, o)) return e;
    // A missing object fails both verbs. Since the lookup prefers an active match, expect-inactive
    // with a glob passes only when no match is active.
    bool want = v == "expect-active";
    if (o->activeInHierarchy() != want)
      return fmt::format("expected '{}' to be {}, found it {}", c.rest, want ? "active" : "inactive", want ? "inactive" : "active");
    return std::nullopt;
  }
  if (v == "expect-text") {
    GameObject* o;
    if (auto e = findObject(c.arg1, o)) return e;
    std::string shown;
    // A Text takes precedence when the object also has an InputField.
    if (auto* t = o->GetComponent<Text>()) shown = t->text;
    else if (auto* f = o->GetComponent<InputField>()) shown = f->text();
    else return fmt::format("expected a label or input field on '{}', found none", c.arg1);
    // The comparison is exact, but the script's text was trimmed on loading. A label that begins
    // or ends with a blank can thus be matched only with expect-text-like.
    if (shown != c.rest2) return fmt::format("expected text '{}' on '{}', found '{}'", c.rest2, c.arg1, shown);
    return std::nullopt;
  }
  if (v == "expect-text-like") {
    GameObject* o;
    if (auto e = findObject(c.arg1, o)) return e;
    std::string shown;
    if (auto* t = o->GetComponent<Text>()) shown = t->text;
    else if (auto* f = o->GetComponent<InputField>()) shown = f->text();
    else return fmt::format("expected a label or input field on '{}', found none", c.arg1);
    if (!std::regex_search(shown, std::regex(c.rest2)))
      return fmt::format("expected text matching '{}' on '{}', found '{}'", c.rest2, c.arg1, shown);
    return std::nullopt;
  }
  if (v == "expect-count") {
    int want = *ParseInt(c.rest2), found = 0;
    if (c.arg1 == kPlayer) {
      GameObject* o = nullptr;
      // A missing car counts as 0 here instead of failing, so "expect-count @player 0" can check
      // that there is none. The pointer is read only after the lookup succeeded.
      found = !findObject(c.arg1, o) && o->activeInHierarchy() ? 1 : 0;
    } else {
      for (GameObject* o : world.FindAllMatching(c.arg1)) found += o->activeInHierarchy() ? 1 : 0;
    }
    if (found != want) return fmt::format("expected {} active objects matching '{}', found {}", want, c.arg1, found);
    return std::nullopt;
  }
  if (v == "place") {
    GameObject* o;
    if (auto e = findObject(c.arg1, o)) return e;
    auto w = Words(c.rest2);
    glm::vec3 pos;
    glm::quat rot;
    // The same test of the first word as in Check, which has already made sure that three or four
    // numbers follow.
    if (ParseNumber(w[0])) {
      pos = {float(*ParseNumber(w[0])), float(*ParseNumber(w[1])), float(*ParseNumber(w[2]))};
      rot = EulerToQuat({0, w.size() == 4 ? float(*ParseNumber(w[3])) : 0.0f, 0});
    } else {
      GameObject* target;
      if (auto e = findObject(std::string(w[0]), target)) return e;
      float metres = w.size() == 2 ? float(*ParseNumber(w[1])) : 0.0f;
      // With "place Car Gate 3" the car stands 3 units along the gate's forward axis, turned the
      // same way as the gate; a negative distance puts it behind. Position and rotation are read
      // before the object moves, so the target may be one of its own children.
      pos = target->transform()->position() + target->transform()->forward() * metres;
      rot = target->transform()->rotation();
    }
    o->transform()->SetPosition(pos);
    o->transform()->SetRotation(rot);
    // A body keeps nothing of its old motion: it stands at the new pose.
    if (auto* rb = o->GetComponent<Rigidbody>()) {
      rb->SetVelocity(glm::vec3(0));
      rb->SetAngularVelocity(glm::vec3(0));
    }
    return std::nullopt;
  }
  if (v == "set-active") {
    bool on = c.rest2 == "true";
    if (!IsGlob(c.arg1)) {
      GameObject* o;
      if (auto e = findObject(c.arg1, o)) return e;
      o->SetActive(on);
      return std::nullopt;
    }
    // A glob switches every match, so a test can clear a whole family out of its way.
    auto all = world.FindAllMatching(c.arg1);
    // A glob without matches fails, so a misspelt pattern does not pass unnoticed.
    if (all.empty()) return fmt::format("expected an object named '{}', found none", c.arg1);
    for (GameObject* o : all) o->SetActive(on);
    return std::nullopt;
  }
  if (v == "drive") {
    GameObject* o;
    if (auto e = findObject(c.arg1, o)) return e;
    auto* cruise = o->GetComponent<CruiseControl>();
    if (c.rest2 == "off") {
      // Switching off an object that has no cruise control succeeds and changes nothing.
      if (cruise) world.Destroy(cruise);
      return std::nullopt;
    }
    if (!o->GetComponent<Rigidbody>()) return fmt::format("expected a rigid body on '{}', found none", c.arg1);
    // A repeated drive reuses the component and only changes its target speed, so two controls
    // never act on one body through this command.
    if (!cruise) cruise = o->AddComponent<CruiseControl>();
    cruise->targetKmh = float(*ParseNumber(c.rest2));
    return std::nullopt;
  }
  if (v == "expect-key") {
    std::optional<Store::Entry> found;
    for (auto& e : store.All())
      if (e.key == c.arg1) found = e;
    // The word none is reserved for a missing key, so a stored string with exactly that text
    // cannot be expected.
    if (c.rest2 == "none") {
      if (found) return fmt::format("expected key '{}' to be missing, found {}", c.arg1, StoredText(found->value));
      return std::nullopt;
    }
    if (!found) return fmt::format("expected key '{}' = {}, found none", c.arg1, c.rest2);
    bool equal;
    if (found->type == Store::Type::String) {
      equal = std::get<std::string>(found->value) == c.rest2;
    } else {
      // An int32 fits a double exactly, so "3" and "3.0" both match a stored 3, while "3.5" does
      // not. A wanted value that is no number never equals a stored one.
      double stored = found->type == Store::Type::Int ? double(std::get<int32_t>(found->value)) : double(std::get<float>(found->value));
      auto want = ParseNumber(c.rest2);
      // Floats are stored in single precision: compare at that precision.
      equal = want && (found->type == Store::Type::Int ? stored == *want : float(stored) == float(*want));
    }
    if (!equal) return fmt::format("expected key '{}' = {}, found {}", c.arg1, c.rest2, StoredText(found->value));
    return std::nullopt;
  }
  if (v == "expect-log") {
    // Looks once at the log as it stands and runs no frames, so a line that is still to come needs
    // a wait or frames command before this one.
    if (!engine_.log().Contains(c.rest)) return fmt::format("expected a log line containing '{}', found none", c.rest);
    return std::nullopt;
  }
  if (v == "set-key") {
    auto [type, value] = SplitWord(c.rest2);
    if (type == "int") store.SetInt(c.arg1, *ParseInt(value));
    else if (type == "float") store.SetFloat(c.arg1, float(*ParseNumber(value)));
    else store.SetString(c.arg1, value);
    return std::nullopt;
  }
  if (v == "print") {
    out_ << c.rest << "\n";
    // Flushed at once, so the output is visible even if a later frame hangs or ends the process.
    out_.flush();
    return std::nullopt;
  }
  if (v == "print-objects") {
    out_ << "objects = " << world.objectCount() << "\n";
    out_.flush();
    return std::nullopt;
  }
  if (v == "print-store") {
    for (auto& e : store.All()) out_ << e.key << " = " << StoredText(e.value) << "\n";
    out_.flush();
    return std::nullopt;
  }
  if (v == "ad-fill" || v == "ad-latency" || v == "ad-watch" || v == "ad-close") {
    // Load checked only the words of the command; whether the app registered the hook shows here.
    auto* ads = engine_.Get<AdScriptHook>();
    if (!ads) return std::string("expected the ads SDK, found none");
    if (v == "ad-fill") ads->SetFill(c.arg1, c.rest2 == "on");
    else if (v == "ad-latency") ads->SetLatency(c.arg1, *ParseNumber(c.rest2));
    else if (v == "ad-watch") ads->WatchShownAd();
    else ads->CloseShownAd();
    return std::nullopt;
  }
  if (v == "expect-field" || v == "set-field") {
    // Parsed again because Command keeps only the raw words; Check has made sure that there is a
    // result.
    FieldCommand fc = *ParseFieldCommand(c);
    Component* comp = nullptr;
    if (fc.object.empty()) {
      comp = world.FindComponentByClass(fc.cls);
      if (!comp) return fmt::format("expected a component of class {}, found none", fc.cls);
    } else {
      GameObject* o;
      if (auto e = findObject(fc.object, o)) return e;
      comp = o->FindComponentByClass(fc.cls);
      if (!comp) return fmt::format("expected a {} on '{}', found none", fc.cls, fc.object);
    }
    FieldInfo* field = comp->fields().Find(fc.field);
    if (!field) {
      std::string names;
      // Lists the registered fields in the message, so a misspelt name can be corrected from the
      // output alone.
      for (auto& f : comp->fields().all()) names += (names.empty() ? "" : ", ") + f.name;
      return fmt::format("expected {} to have a field {}, found none (its fields: {})", fc.cls, fc.field, names.empty() ? "none" : names);
    }
    // With an object the messages read "Car Engine.power", without one "Engine.power".
    std::string where = fc.object.empty() ? fc.cls : fc.object + " " + fc.cls;
    if (v == "expect-field") {
      if (!FieldEqualsText(*field, fc.value))
        return fmt::format("expected {}.{} = {}, found {}", where, fc.field, fc.value, FieldToText(*field));
      return std::nullopt;
    }
    // A name inside the value goes to world.Find directly, so the @player form is not expanded
    // here as it is in findObject.
    FieldResolver resolve = [&](std::string_view name) { return world.Find(name); };
    // Asset fields (a clip by its path) read from the game's assets folder.
    AssetFolder* folder = engine_.Get<AssetFolder>();
    // Without an AssetFolder service this is still built, with an empty root, but the call below
    // then gets null instead of it.
    AssetContext assets{folder ? folder->root : std::filesystem::path(), &engine_.log(), where + "." + fc.field};
    if (auto err = SetFieldFromText(*field, fc.value, resolve, folder ? &assets : nullptr))
      return fmt::format("set-field {}.{}: {}", where, fc.field, *err);
    return std::nullopt;
  }
  // Reached only by a verb that passed Check but has no branch above.
  return fmt::format("unknown command '{}'", v);
}

}  // namespace tv
