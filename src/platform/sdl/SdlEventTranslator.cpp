/*
 * Translates SDL events into queued calls on Input. Translate picks a handler by event type; Key,
 * PadButton and PadAxis update the held flags, queue the matching presses, and each ends in
 * UpdateVertical, which merges keyboard, d-pad and stick into one axis value. Mouse, finger, Space
 * and the pad's A share one pointer, so the held flags decide whether a new press is let through.
 * The flags persist between events: ReleasePad clears the pad's when the last one goes, and Reset
 * clears them without queueing anything.
 */
#include "platform/sdl/SdlEventTranslator.h"

#include "platform/core/Log.h"
#include "platform/input/Input.h"

namespace tether {

namespace {
constexpr float kStickPress = 0.5f, kStickRelease = 0.3f;  // fractions of the stick's travel
constexpr const char* kNav[4] = {"NavUp", "NavDown", "NavLeft", "NavRight"};
}  // namespace

SdlEventTranslator::~SdlEventTranslator() {
  // Must run while SDL's controller subsystem is still up, since the pads belong to it.
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
}

bool SdlEventTranslator::Translate(const SDL_Event& e, Input& input) {
  switch (e.type) {
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      pointer_ = ToView(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      input.QueuePointerMove(pointer_);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      const bool pressed = e.type == SDL_MOUSEBUTTONDOWN;
      pointer_ = ToView(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      if (pressed != pointerHeld_ && !padPointer_) {
        pointerHeld_ = pressed;
        input.QueuePointer(pressed, pointer_);
      }
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      // Only the first finger down is the pointer; others are ignored until it lifts.
      const Vec2 at{e.tfinger.x * drawable_.x - offset_.x, e.tfinger.y * drawable_.y - offset_.y};
      if (e.type == SDL_FINGERDOWN && !fingerDown_ && !pointerHeld_ && !padPointer_) {
        fingerDown_ = true;
        finger_ = e.tfinger.fingerId;
        pointer_ = at;
        pointerHeld_ = true;
        input.QueuePointer(true, at);
      } else if (fingerDown_ && e.tfinger.fingerId == finger_) {
        pointer_ = at;
        if (e.type == SDL_FINGERUP) {
          fingerDown_ = false;
          pointerHeld_ = false;
          input.QueuePointer(false, at);
        } else {
          input.QueuePointerMove(at);
        }
      }
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Key queues its buttons without checking for a change, so a repeat let through would arrive
      // as a fresh press.
      if (e.key.repeat) return true;
      Key(e.key.keysym.sym, e.type == SDL_KEYDOWN, input);
      return true;
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
        // The added event carries a device index, but the removed, button and axis events carry
        // the instance id, so the map is keyed by the latter.
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        if (pads_.count(id)) {
          SDL_GameControllerClose(pad);  // already open (reported at start and on attach)
        } else {
          pads_[id] = pad;
          const char* name = SDL_GameControllerName(pad);
          Log::Info(std::string("gamepad connected: ") + (name ? name : "unnamed"));
        }
      }
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
        Log::Info("gamepad disconnected");
        if (pads_.empty()) ReleasePad(input);
      }
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (!pads_.count(e.cbutton.which)) return true;
      PadButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN, input);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      if (!pads_.count(e.caxis.which)) return true;
      PadAxis(e.caxis.axis, static_cast<float>(e.caxis.value) / 32767.0f, input);
      return true;
    default:
      return false;
  }
}

void SdlEventTranslator::Virtual(const char* name, bool& held, bool pressed, Input& input) {
  if (held == pressed) return;
  held = pressed;
  input.QueueButton(name, pressed);
}

void SdlEventTranslator::Key(SDL_Keycode key, bool pressed, Input& input) {
  input.QueueKey(SDL_GetKeyName(key), pressed);
  switch (key) {
    case SDLK_SPACE:
      // A tap where the pointer is; a held pointer (mouse or finger) is left alone.
      if (pressed != spaceHeld_ && !(pressed && (pointerHeld_ || padPointer_))) {
        spaceHeld_ = pressed;
        input.QueuePointer(pressed, pointer_);
      }
      break;
    case SDLK_UP:
      up_ = pressed;
      input.QueueButton(kNav[0], pressed);
      break;
    case SDLK_DOWN:
      down_ = pressed;
      input.QueueButton(kNav[1], pressed);
      break;
    case SDLK_LEFT:
      input.QueueButton(kNav[2], pressed);
      break;
    case SDLK_RIGHT:
      input.QueueButton(kNav[3], pressed);
      break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      input.QueueButton("Submit", pressed);
      break;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      input.QueueButton("Cancel", pressed);
      break;
    case SDLK_PAUSE:
      input.QueueButton("Pause", pressed);
      break;
    // W and S move only the axis; unlike the arrows they queue no menu step.
    case SDLK_w:
      w_ = pressed;
      break;
    case SDLK_s:
      s_ = pressed;
      break;
    case SDLK_LCTRL:
    case SDLK_j:
      input.QueueButton("Fire1", pressed);
      break;
    default:
      break;
  }
  UpdateVertical(input);
}

void SdlEventTranslator::PadButton(int button, bool pressed, Input& input) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      // The pad's press has no place; the UI gives it to the focused button, else the game.
      if (pressed != padPointer_ && !(pressed && (pointerHeld_ || spaceHeld_))) {
        padPointer_ = pressed;
        input.QueuePadPointer(pressed);
      }
      break;
    case SDL_CONTROLLER_BUTTON_X:
      // The dash: two quick taps (each lands in a frame of its own).
      if (pressed && !padPointer_ && !pointerHeld_ && !spaceHeld_) {
        // The four events end on a release, so padPointer_ stays false and letting go of X has
        // nothing to do.
        for (bool p : {true, false, true, false}) input.QueuePadPointer(p);
      }
      break;
    case SDL_CONTROLLER_BUTTON_Y:
      Virtual("Fire1", padFire_, pressed, input);
      break;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
      Virtual("Cancel", padCancel_, pressed, input);
      break;
    case SDL_CONTROLLER_BUTTON_START:
      Virtual("Pause", padPause_, pressed, input);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      // padUp_ feeds the axis, while padNav_[0] lets Virtual queue the menu button only on a
      // change.
      padUp_ = pressed;
      Virtual(kNav[0], padNav_[0], pressed, input);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      padDown_ = pressed;
      Virtual(kNav[1], padNav_[1], pressed, input);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      Virtual(kNav[2], padNav_[2], pressed, input);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      Virtual(kNav[3], padNav_[3], pressed, input);
      break;
    default:
      break;
  }
  UpdateVertical(input);
}

void SdlEventTranslator::PadAxis(int axis, float v, Input& input) {
  // A push past half way is one step of the focus; it must come back before the next.
  auto step = [&](bool& held, float along, const char* name) {
    // The gap between the thresholds stops jitter from repeating a step: 0.6 presses, 0.4 keeps it
    // held, 0.25 releases, and 0.4 after that does not press again.
    const bool now = held ? along > kStickRelease : along > kStickPress;
    if (now != held) {
      held = now;
      input.QueueButton(name, now);
    }
  };
  if (axis == SDL_CONTROLLER_AXIS_LEFTY) {
    // SDL's Y axis grows downwards, so up is -v. Both directions are checked on each event, so a
    // flick from -0.8 straight to 0.8 releases up and presses down.
    step(stickUp_, -v, kNav[0]);
    step(stickDown_, v, kNav[1]);
  } else if (axis == SDL_CONTROLLER_AXIS_LEFTX) {
    step(stickLeft_, -v, kNav[2]);
    step(stickRight_, v, kNav[3]);
  }
  UpdateVertical(input);
}

void SdlEventTranslator::UpdateVertical(Input& input) {
  // Sources are combined, so letting go of W while the up arrow is held keeps the axis at 1; up
  // and down together cancel to 0. The value is exactly -1, 0 or 1, which makes the plain
  // comparison below reliable.
  const bool up = up_ || w_ || padUp_ || stickUp_, down = down_ || s_ || padDown_ || stickDown_;
  const float axis = static_cast<float>(up - down);
  if (axis != axis_) {
    axis_ = axis;
    input.QueueAxis("Vertical", axis);
  }
}

void SdlEventTranslator::ReleasePad(Input& input) {
  if (padPointer_) input.QueuePadPointer(false);
  padPointer_ = false;
  // Virtual skips controls that are not held, so only real releases are queued here.
  for (int i = 0; i < 4; ++i) Virtual(kNav[i], padNav_[i], false, input);
  Virtual("Cancel", padCancel_, false, input);
  Virtual("Pause", padPause_, false, input);
  Virtual("Fire1", padFire_, false, input);
  // Cleared before UpdateVertical so that the axis falls back to what the keyboard still holds: 1
  // with W down, 0 with no key.
  padUp_ = padDown_ = stickUp_ = stickDown_ = stickLeft_ = stickRight_ = false;
  UpdateVertical(input);
}

void SdlEventTranslator::Reset() {
  // With these already false, the late release of a mouse button or Space held before the reset
  // finds no change and is dropped. Open pads stay in pads_, so they work on without being
  // attached again.
  pointerHeld_ = spaceHeld_ = fingerDown_ = padPointer_ = false;
  up_ = down_ = w_ = s_ = padUp_ = padDown_ = false;
  stickUp_ = stickDown_ = stickLeft_ = stickRight_ = false;
  for (bool& b : padNav_) b = false;
  padCancel_ = padPause_ = padFire_ = false;
  axis_ = 0;
}

}  // namespace tether
