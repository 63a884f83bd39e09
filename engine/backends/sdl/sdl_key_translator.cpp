#include "engine/backends/sdl/sdl_key_translator.h"

namespace engine {
namespace {

KeyInput::Code CodeOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_TAB: return KeyInput::Code::Tab;
    case SDLK_ESCAPE: return KeyInput::Code::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyInput::Code::Enter;
    case SDLK_BACKSPACE: return KeyInput::Code::Backspace;
    case SDLK_DELETE: return KeyInput::Code::Delete;
    case SDLK_LEFT: return KeyInput::Code::Left;
    case SDLK_RIGHT: return KeyInput::Code::Right;
    case SDLK_HOME: return KeyInput::Code::Home;
    case SDLK_END: return KeyInput::Code::End;
    case SDLK_UP: return KeyInput::Code::Up;
    case SDLK_DOWN: return KeyInput::Code::Down;
    case SDLK_PAGEUP: return KeyInput::Code::PageUp;
    case SDLK_PAGEDOWN: return KeyInput::Code::PageDown;
    case SDLK_SPACE: return KeyInput::Code::Space;
    default: return KeyInput::Code::None;
  }
}

}  // namespace

bool SdlKeyTranslator::IsPaste(const SDL_Event& event) {
  if (event.type != SDL_KEYDOWN) return false;
  const SDL_Keysym& key = event.key.keysym;
  bool ctrl = (key.mod & KMOD_CTRL) != 0 && (key.mod & KMOD_ALT) == 0;
  return (key.sym == SDLK_v && ctrl) || (key.sym == SDLK_INSERT && (key.mod & KMOD_SHIFT) != 0);
}

std::optional<KeyInput> SdlKeyTranslator::Translate(const SDL_Event& event) {
  if (event.type == SDL_TEXTINPUT) return KeyInput{KeyInput::Code::None, false, event.text.text};
  if (event.type != SDL_KEYDOWN) return std::nullopt;
  if (IsPaste(event)) return KeyInput{KeyInput::Code::Paste, false, {}};
  KeyInput::Code code = CodeOf(event.key.keysym.sym);
  if (code == KeyInput::Code::None) return std::nullopt;
  return KeyInput{code, (event.key.keysym.mod & KMOD_SHIFT) != 0, {}};
}

}  // namespace engine
