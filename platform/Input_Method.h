#pragma once

#include "platform/Ibus_Connection.h"
#include "platform/Window.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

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

  // A key sent to the input method is its own until it answers. One the
  // daemon has not answered this long after it was sent (far longer than a
  // busy machine takes), whatever else it sends meanwhile, gives the daemon
  // up: the keys held are the game's, typed as plain keys, and nothing the
  // daemon sends later lands. An answer that has come but waits behind
  // others the program has still to run is not late. Keys pressed while
  // the daemon is awaited (it has not yet made the game's context) are
  // held for it as long, then typed by the program.
  static constexpr int32_t KEY_ANSWER_MS = 10000;
  // A daemon that has sent nothing for this long has nothing on its way.
  static constexpr int32_t SILENT_MS = 1000;
  // Each wait at the first text field: for the daemon, then for the input
  // context. An answer that comes later is taken then.
  static constexpr int32_t CONNECT_MS = 1000;

  static Input_Method &Instance();

  Input_Method();
  ~Input_Method();
  Input_Method(const Input_Method &) = delete;
  Input_Method &operator=(const Input_Method &) = delete;

  // A text field takes, and gives up, the keyboard.
  void Start();
  void Stop();
  // The caret's rectangle in the frame's pixels, for a panel placed there;
  // told again only when it moves.
  void Set_Caret(int32_t x, int32_t y, int32_t width, int32_t height);
  // The game's window, whose place on the screen the caret is told from,
  // and the player's layout, which types the keys the input method passes
  // back (both borrowed; null layout: the characters the window gave).
  void Use_Window(SDL_Window *sdlWindow, Keyboard_Layout *keyboardLayout) {
    window = sdlWindow;
    layout = keyboardLayout;
  }
  // Chooses a candidate of the input method's last table (its index
  // there): by the key its label names, else by the digit of its place on
  // the page; a candidate neither reaches is chosen by moving the input
  // method's cursor to it and confirming with the key given (Space or
  // Return, as the language's input methods take it). Pages the candidates.
  void Choose(uint32_t candidate, uint32_t confirmKeysym);
  // The input method's last table, as it pages it.
  struct Table_Shown {
    uint32_t cursor = 0;
    uint32_t pageSize = 0;
    uint32_t count = 0;
    const std::vector<std::u32string> &labels;
  };
  // The keys Choose sends for a candidate of the table, in order; none for
  // a candidate past the table's last (an empty table has none).
  static std::vector<uint32_t> Keys_Choosing(uint32_t candidate, uint32_t confirmKeysym, const Table_Shown &table);
  void Page(bool down);
  // Whether the input method means its composition kept when the focus
  // leaves the box (else it drops it, and the game drops it too).
  bool Keeps_Composition() const { return compositionKept; }

  Source Current_Source() const { return source; }
  bool Is_Taking_Keys() const;

  // The window's messages pass here in order: a key goes to the input
  // method and is held (true) until it answers; the keys behind it go at
  // once, and are held behind it.
  bool Take(const Window_Message &message);
  // A held key: the messages that are not keys wait behind it.
  bool Waiting() const { return !held.empty(); }
  // The next message ready, in the order the input method sent them: its
  // commits, compositions, tables and passed-back keys, and each key it
  // did not take where its answer came.
  bool Next(Window_Message &out);

  // What becomes of a key sent to the daemon and not yet answered, the
  // time since it was sent given: waited for; asked after (the daemon is
  // pinged: it is still talking, and an answer may be on its way); or
  // overdue (the daemon is given up).
  enum class Key_Wait : uint8_t { Waiting, Ping, Overdue };
  struct Key_Wait_Facts {
    uint64_t sinceSentMs = 0;
    bool answerArrived = false;  // come, though not yet run
    bool silent = false;         // nothing from the daemon for SILENT_MS, nothing unread
    bool pinged = false;
    bool pingAnswered = false;   // the reply to a ping sent once overdue
  };
  static Key_Wait Judge_Wait(const Key_Wait_Facts &facts);

  // The input method's key symbol of a key: its character on the player's
  // layout when known, else the key's own; 0 for keys it has no name for.
  static uint32_t Keysym_Of(uint32_t virtualKey, uint32_t character, bool shift, bool capsLock);
  // The virtual key of a key symbol without a character (0: none).
  static uint32_t Virtual_Key_Of(uint32_t keysym);
  // The composition's attribute byte per character from the input
  // method's decorations: 1 for the part being converted (its background
  // marked), 4 for an error underline, 0 for the rest.
  static std::vector<uint8_t> Composition_Attributes(size_t length, const std::vector<Ibus_Style> &styles);
  // The key symbol a candidate's label names (its one character, before
  // an optional '.' or ':'); 0 when it names no single key.
  static uint32_t Keysym_Of_Label(const std::u32string &label);

  // Keys X names for moving the input method's cursor and confirming.
  static constexpr uint32_t KEYSYM_UP = 0xFF52;
  static constexpr uint32_t KEYSYM_DOWN = 0xFF54;
  static constexpr uint32_t KEYSYM_RETURN = 0xFF0D;
  static constexpr uint32_t KEYSYM_SPACE = 0x20;

 private:
  struct Held {
    Window_Message message;
    uint32_t keysym = 0;
    uint32_t keycode = 0;
    uint32_t keyState = 0;
    // Sent once the daemon has a context; 0 before.
    uint64_t serial = 0;
    uint64_t sentMs = 0;
    bool pinged = false;
    bool answered = false;
    bool handled = false;
  };

  void Send(Held &key);
  bool Type_Unfinished_Sequence(const Window_Message &message);
  bool Overdue(Held &key);
  void End_Wait();
  void Translate_Events();
  void Translate(const Ibus_Event &event);
  void Answer(uint64_t serial, bool handled);
  void Release_Answered();
  void Lose();
  void Use_Desktop();
  void Send_Key(uint32_t keysym);
  void Note_Modifiers(const Window_Message &message);
  void Forward(uint32_t keysym);
  void Send_Caret();
  void Type_Passed_Back(const Window_Message &key);
  bool Takes_Commit() const;

  std::unique_ptr<Ibus_Connection> connection;
  bool focused = false;
  Source source = Source::None;
  // Keys sent and not yet released, in the order they were typed.
  std::deque<Held> held;
  std::deque<Window_Message> ready;
  // Keys are held for a daemon on its way (see KEY_ANSWER_MS).
  bool awaiting = false;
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
  // The last composition's word on keeping it.
  bool compositionKept = false;
  // The box that holds the focus takes commits once the daemon has
  // answered a call made after its focus-in: what the daemon sent before
  // that was meant for the box before (the context's focus-out ends its
  // commits).
  uint64_t serialAtFocus = 1;
  bool focusAnswered = false;
  uint32_t languageAsked = 0;
  // The last table, as the input method pages it.
  uint32_t tableCursor = 0;
  uint32_t tablePageSize = 0;
  uint32_t tableCount = 0;
  std::vector<std::u32string> tableLabels;
};

}  // namespace platform
