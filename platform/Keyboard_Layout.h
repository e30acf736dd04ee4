#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// A key as the player's layout reads it.
struct Layout_Key {
  uint32_t keycode = 0;    // the key's X key code (the Linux input code + 8); 0: unknown
  uint32_t keysym = 0;     // its X key symbol with the modifiers held (a dead key's own); 0: unknown
  uint32_t character = 0;  // what it types with them; 0: nothing (a named or dead key, Ctrl or Alt held)
  uint32_t state = 0;      // X's modifier mask, with the layout group in bits 13 and 14
};

// The player's keyboard layout: what each key types with the modifiers
// held and after the dead keys before it, and the key's own X names for
// the input method. On an X display it is the server's keymap, read
// through a connection of its own, and each key's modifiers and group are
// the ones X reported with that key; elsewhere it is the layout the
// environment names (XKB_DEFAULT_LAYOUT and the like), whose modifiers it
// follows from the keys it is shown.
class Keyboard_Layout {
 public:
  ~Keyboard_Layout();
  Keyboard_Layout(const Keyboard_Layout &) = delete;
  Keyboard_Layout &operator=(const Keyboard_Layout &) = delete;

  // Null when the display cannot be reached or has no keyboard extension.
  static std::unique_ptr<Keyboard_Layout> From_X_Display();
  // The layout and variant named (empty: the environment's, else the
  // library's default); null when the layout data is not installed.
  static std::unique_ptr<Keyboard_Layout> From_Names(const std::string &layout, const std::string &variant);

  // The window library's raw system event (an SDL_SysWMmsg), seen before
  // the key event it belongs to: an X key press or release is kept for it.
  void Note_System_Event(const void *sdlSystemMessage);
  // A key of the window library (its scan code) goes down or up.
  Layout_Key Key(int32_t sdlScanCode, bool down);
  // What a key that reaches the game types, after the dead keys before
  // it: nothing while a sequence is under way; a sequence the key does not
  // complete types each dead key's own character, then the key's.
  std::u32string Compose(const Layout_Key &key);
  // Whether the last key composed ended a dead-key sequence that makes
  // nothing (and so typed the dead keys' characters).
  bool Sequence_Cancelled() const { return cancelled; }

  // The character of a key symbol (0: none).
  static uint32_t Character_Of(uint32_t keysym);

 private:
  struct Xkb_State;
  explicit Keyboard_Layout(std::unique_ptr<Xkb_State> state);
  std::unique_ptr<Xkb_State> xkb;
  bool cancelled = false;
};

}  // namespace platform
