#pragma once

#include "platform/Window.h"

#include <cstdint>
#include <deque>
#include <memory>

struct SDL_Window;

namespace platform {

class Ibus_Connection;
class Keyboard_Layout;

// Where typed text comes from while a text field holds the focus: the
// desktop's input method through an input context of the game's own (its
// composition and candidates come as window messages for the game to
// draw), or else SDL's text events. While the game's context is on, SDL's
// text input stays stopped: SDL 2 hands keys to its own input context only
// while its text input events are enabled, so only one context takes them.
class Input_Method {
 public:
  enum class Source : uint8_t { None, Desktop, Sdl };

  // A key the input method has not answered in this time is handled as
  // though there were none.
  static constexpr int32_t KEY_ANSWER_MS = 100;
  // Each wait at the first text field: for the daemon, then for the input
  // context.
  static constexpr int32_t CONNECT_MS = 1000;

  static Input_Method &Instance();

  Input_Method();
  ~Input_Method();
  Input_Method(const Input_Method &) = delete;
  Input_Method &operator=(const Input_Method &) = delete;

  // A text field takes, and gives up, the keyboard.
  void Start();
  void Stop();
  // The caret's rectangle in the window's pixels, for a panel placed there;
  // told again only when it moves.
  void Set_Caret(int32_t x, int32_t y, int32_t width, int32_t height);
  // The game's window, whose place on the screen the caret is told from,
  // and the player's layout, which types the keys the input method passes
  // back (both borrowed; null layout: the characters the window gave).
  void Use_Window(SDL_Window *sdlWindow, Keyboard_Layout *keyboardLayout) {
    window = sdlWindow;
    layout = keyboardLayout;
  }
  // Chooses the candidate at this place of the input method's page, by its
  // label's key; pages the candidates.
  void Choose(uint32_t indexOnPage);
  void Page(bool down);

  Source Current_Source() const { return source; }
  bool Is_Taking_Keys() const;

  // The window's messages pass here in order: a key goes to the input
  // method and is held (true) until it answers.
  bool Take(const Window_Message &message);
  // A held key nobody can pass yet.
  bool Waiting() const { return !pending.empty(); }
  // The next message ready (the input method's own and answered keys).
  bool Next(Window_Message &out);

  // The input method's key symbol of a key: its character on the player's
  // layout when known, else the key's own; 0 for keys it has no name for.
  static uint32_t Keysym_Of(uint32_t virtualKey, uint32_t character, bool shift, bool capsLock);
  // The virtual key of a key symbol without a character (0: none).
  static uint32_t Virtual_Key_Of(uint32_t keysym);

 private:
  struct Pending {
    Window_Message message;
    uint64_t serial = 0;
    uint64_t sentMs = 0;
    bool answered = true;
    bool handled = false;
  };

  void Translate_Events();
  void Lose();
  void Send_Key(uint32_t keysym);
  void Note_Modifiers(const Window_Message &message);
  void Forward(uint32_t keysym, Pending &ready);
  void Send_Caret();
  void Type_Passed_Back(const Window_Message &key);

  std::unique_ptr<Ibus_Connection> connection;
  bool tried = false;
  bool focused = false;
  Source source = Source::None;
  std::deque<Pending> pending;
  uint64_t nextSerial = 1;
  bool shiftDown = false;
  bool controlDown = false;
  bool altDown = false;
  bool capsLock = false;
  SDL_Window *window = nullptr;
  Keyboard_Layout *layout = nullptr;
  struct Caret {
    int32_t x, y, width, height;
    bool operator==(const Caret &) const = default;
  };
  Caret caret{0, 0, 0, 0};
  bool caretKnown = false;
  bool caretSent = false;
};

}  // namespace platform
