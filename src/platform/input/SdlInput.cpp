/*
 * Translates SDL events into calls on Input. BeginFrame drains SDL's queue and Handle routes each
 * event: keys, text and pointer events join Input's queues, while controller and accelerometer
 * readings are stored there directly. Mouse and finger positions are both converted to drawable
 * pixels, so they share one coordinate space. The constructor opens the accelerometer, controllers
 * are opened and closed as their device events arrive, and the destructor closes those still open.
 */
#include "platform/input/SdlInput.h"

#include "platform/input/Input.h"

namespace tv {

namespace {
// Gives null for an axis without a name here, and Handle then drops the event. The strings have to
// match the control names used in Input's gamepad bindings, or the lookup there finds nothing and
// reads 0.
const char* AxisControl(Uint8 axis) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: return "LeftX";
    case SDL_CONTROLLER_AXIS_LEFTY: return "LeftY";
    case SDL_CONTROLLER_AXIS_RIGHTX: return "RightX";
    case SDL_CONTROLLER_AXIS_RIGHTY: return "RightY";
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return "TriggerLeft";
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return "TriggerRight";
    default: return nullptr;
  }
}
const char* ButtonControl(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return "A";
    case SDL_CONTROLLER_BUTTON_B: return "B";
    case SDL_CONTROLLER_BUTTON_X: return "X";
    case SDL_CONTROLLER_BUTTON_Y: return "Y";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "LeftShoulder";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "RightShoulder";
    case SDL_CONTROLLER_BUTTON_START: return "Start";
    case SDL_CONTROLLER_BUTTON_BACK: return "Back";
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "DpadUp";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "DpadDown";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "DpadLeft";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "DpadRight";
    default: return nullptr;
  }
}
}  // namespace

SdlInput::SdlInput(Engine& engine, Input& input) : engine_(engine), input_(input) {
  // A failure here only costs controller support; it is logged and the rest of the input still
  // works.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    engine_.log().Warningf("Input: no game controller support: {}", SDL_GetError());
  // A phone's accelerometer for tilt steering; desktops have none, which is no warning.
  if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) {
    // Remembered so that the destructor quits the sensor subsystem only if it was started here.
    sensorInit_ = true;
    // Stops at the first accelerometer that opens; if SDL_SensorOpen returns null, the loop goes
    // on to the next sensor.
    for (int i = 0; i < SDL_NumSensors() && !accelerometer_; ++i)
      if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) accelerometer_ = SDL_SensorOpen(i);
    if (accelerometer_) engine_.log().Infof("Input: accelerometer '{}'", SDL_SensorGetName(accelerometer_) ? SDL_SensorGetName(accelerometer_) : "?");
  }
  SDL_StartTextInput();
}

SdlInput::~SdlInput() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
  // The sensor has to be closed before its subsystem is shut down below.
  if (accelerometer_) SDL_SensorClose(accelerometer_);
  if (sensorInit_) SDL_QuitSubSystem(SDL_INIT_SENSOR);
  SDL_StopTextInput();
}

std::string SdlInput::KeyName(SDL_Keycode key) {
  std::string name = SDL_GetKeyName(key);
  std::erase(name, ' ');
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') name[0] = char(name[0] - 'a' + 'A');
  return name;
}

glm::vec2 SdlInput::ToDrawable(SDL_Window* w, float x, float y) const {
  // Mouse positions come in window points; the UI works in drawable pixels (HiDPI differs).
  if (!w) return {x, y};
  int ww, wh, dw, dh;
  SDL_GetWindowSize(w, &ww, &wh);
  SDL_GL_GetDrawableSize(w, &dw, &dh);
  // A window without a size would mean dividing by zero, so the position passes through unscaled.
  if (ww <= 0 || wh <= 0) return {x, y};
  // x and y are floats, so no fraction is lost: in a window 800 points wide with 1600 drawable
  // pixels, x = 100 becomes 200.
  return {x * dw / ww, y * dh / wh};
}

void SdlInput::BeginFrame() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e);
}

void SdlInput::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: engine_.Quit(0); break;
    case SDL_WINDOWEVENT:
      if (onFocusChanged && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) onFocusChanged(false);
      if (onFocusChanged && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) onFocusChanged(true);
      break;
    case SDL_KEYDOWN:
      if (!e.key.repeat) input_.QueueKey(KeyName(e.key.keysym.sym), true);
      if (e.key.keysym.sym == SDLK_AC_BACK) input_.QueuePress("Escape");  // a phone's back button
      break;
    case SDL_KEYUP: input_.QueueKey(KeyName(e.key.keysym.sym), false); break;
    case SDL_TEXTINPUT: input_.QueueText(e.text.text); break;
    case SDL_MOUSEMOTION:
      // SDL can also make mouse events out of touches. They are skipped because the finger cases
      // below already queue the same gesture under the finger's own id.
      if (e.motion.which != SDL_TOUCH_MOUSEID)
        input_.QueuePointer({PointerEvent::Kind::Move, 0, ToDrawable(SDL_GetWindowFromID(e.motion.windowID), float(e.motion.x), float(e.motion.y))});
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        input_.QueuePointer({e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Down : PointerEvent::Kind::Up, 0,
                             ToDrawable(SDL_GetWindowFromID(e.button.windowID), float(e.button.x), float(e.button.y))});
      break;
    case SDL_MOUSEWHEEL: {
      int x, y;
      SDL_GetMouseState(&x, &y);
      PointerEvent p{PointerEvent::Kind::Wheel, 0, ToDrawable(SDL_GetWindowFromID(e.wheel.windowID), float(x), float(y))};
      p.wheel = float(e.wheel.y);
      input_.QueuePointer(p);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      // Positions come normalised to the window. A phone has no mouse, so the mouse focus may
      // never be set: the event names its window, and the GL window is the last resort.
      SDL_Window* w = SDL_GetWindowFromID(e.tfinger.windowID);
      if (!w) w = SDL_GetMouseFocus();
      if (!w) w = SDL_GetKeyboardFocus();
      if (!w) w = SDL_GL_GetCurrentWindow();
      // If no window is found, the size of 1 by 1 leaves the position normalised.
      int dw = 1, dh = 1;
      if (w) SDL_GL_GetDrawableSize(w, &dw, &dh);
      auto kind = e.type == SDL_FINGERDOWN ? PointerEvent::Kind::Down : e.type == SDL_FINGERUP ? PointerEvent::Kind::Up : PointerEvent::Kind::Move;
      // Adding 1 keeps id 0 for the mouse: finger 0 becomes 1 and finger 1002 becomes 3. A
      // position of 0.5 across 1920 drawable pixels becomes 960.
      input_.QueuePointer({kind, 1 + int(e.tfinger.fingerId % 1000), {e.tfinger.x * dw, e.tfinger.y * dh}});
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
        // The added event carries a device index but the removed event an instance id, so the map
        // is keyed by instance id for the removal to find its pad.
        pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
        engine_.log().Infof("Input: game controller '{}' connected", SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?");
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
      }
      break;
    case SDL_CONTROLLERAXISMOTION:
      // SDL's axis range is -32768 to 32767, so full negative would come out slightly below -1
      // without the max.
      if (const char* c = AxisControl(e.caxis.axis)) input_.SetGamepadControl(c, std::max(-1.0f, e.caxis.value / 32767.0f));
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (const char* c = ButtonControl(e.cbutton.button)) input_.SetGamepadControl(c, e.type == SDL_CONTROLLERBUTTONDOWN ? 1.0f : 0.0f);
      // B acts twice: as the control "B" for axis bindings, held until released, and as a
      // one-frame Escape press, which is what BackPressed reads.
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B && e.type == SDL_CONTROLLERBUTTONDOWN) input_.QueuePress("Escape");
      break;
    case SDL_SENSORUPDATE:
      // Updates carry the sensor's instance id; those from other sensors are ignored.
      if (accelerometer_ && e.sensor.which == SDL_SensorGetInstanceID(accelerometer_))
        input_.SetAccelerometer({e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]});
      break;
    default: break;
  }
}

}  // namespace tv
