#include "platform/sdl/SdlEventTranslator.h"

#include "platform/input/Input.h"

namespace tether {

bool SdlEventTranslator::Translate(const SDL_Event& e, Input& input) {
  switch (e.type) {
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      pointer_ = {e.motion.x * scale_.x, e.motion.y * scale_.y};
      input.QueuePointerMove(pointer_);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      const bool pressed = e.type == SDL_MOUSEBUTTONDOWN;
      pointer_ = {e.button.x * scale_.x, e.button.y * scale_.y};
      if (pressed != pointerHeld_) {
        pointerHeld_ = pressed;
        input.QueuePointer(pressed, pointer_);
      }
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      // Only the first finger down is the pointer; others are ignored until it lifts.
      const Vec2 at{e.tfinger.x * drawable_.x, e.tfinger.y * drawable_.y};
      if (e.type == SDL_FINGERDOWN && !fingerDown_ && !pointerHeld_) {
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
      if (e.key.repeat) return true;
      Key(e.key.keysym.sym, e.type == SDL_KEYDOWN, input);
      return true;
    default:
      return false;
  }
}

void SdlEventTranslator::Key(SDL_Keycode key, bool pressed, Input& input) {
  input.QueueKey(SDL_GetKeyName(key), pressed);
  switch (key) {
    case SDLK_SPACE:
      // A tap where the pointer is; a held pointer (mouse or finger) is left alone.
      if (pressed != spaceHeld_ && !(pressed && pointerHeld_)) {
        spaceHeld_ = pressed;
        input.QueuePointer(pressed, pointer_);
      }
      break;
    case SDLK_UP: up_ = pressed; break;
    case SDLK_DOWN: down_ = pressed; break;
    case SDLK_w: w_ = pressed; break;
    case SDLK_s: s_ = pressed; break;
    case SDLK_LCTRL:
    case SDLK_j: input.QueueButton("Fire1", pressed); break;
    default: break;
  }
  const float axis = static_cast<float>((up_ || w_) - (down_ || s_));
  if (axis != axis_) {
    axis_ = axis;
    input.QueueAxis("Vertical", axis);
  }
}

void SdlEventTranslator::Reset() {
  pointerHeld_ = spaceHeld_ = fingerDown_ = false;
  up_ = down_ = w_ = s_ = false;
  axis_ = 0;
}

}  // namespace tether
