#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// A range of the composition the input method decorates (characters from
// start to end), as it asks: underlined (value: single 1, double 2, low 3,
// error 4), or in a colour of text or background (value: 0xRRGGBB).
struct Ibus_Style {
  enum class Kind : uint8_t { Underline = 1, Foreground = 2, Background = 3 };
  Kind kind = Kind::Underline;
  uint32_t value = 0;
  uint32_t start = 0;
  uint32_t end = 0;
};

// What the desktop's input method sends to the game's input context: what
// is to be shown now (a composition or table the input method keeps hidden
// comes as none, and as itself once shown).
struct Ibus_Event {
  enum class Kind : uint8_t {
    Preedit,       // text: being composed (empty: nothing shown); cursor: its cursor; styles;
                   // commitOnFocusOut: the input method means it kept when the focus leaves
    Commit,        // text: finished
    Table,         // candidates, labels (per place on a page), cursor (the chosen one), pageSize
    Hide_Table,
    Key_Answer,    // serial: the key asked about; handled: the input method took it
    Language,      // text: the engine's language ("zh_CN"; empty when it names none)
    Forward_Key,   // keysym: a key the input method hands back to be typed
    Lost,          // the daemon went away (or its context was given up)
    Ready,         // a context was made after Connect returned: the daemon came (back)
  };
  Kind kind = Kind::Preedit;
  std::u32string text;
  std::vector<Ibus_Style> styles;
  bool commitOnFocusOut = false;
  std::vector<std::u32string> candidates;
  std::vector<std::u32string> labels;
  uint32_t cursor = 0;
  uint32_t pageSize = 0;
  uint64_t serial = 0;
  bool handled = false;
  uint32_t keysym = 0;
};

// One input context at the desktop's input-method service, which draws
// nothing itself: its composition and candidates come back as events for
// the game to show. Every call returns at once (key answers arrive later
// as events) except Connect, which waits a bounded time. The bus is kept
// for the whole run: when the daemon comes late, or goes and comes back
// (restarted), a new context is made and told as a Ready event.
class Ibus_Connection {
 public:
  Ibus_Connection();
  ~Ibus_Connection();
  Ibus_Connection(const Ibus_Connection &) = delete;
  Ibus_Connection &operator=(const Ibus_Connection &) = delete;

  // Reaches the service where the environment names one and makes the
  // context; false when there is none or it did not answer in time (an
  // answer that comes later is a Ready event).
  bool Connect(int32_t timeoutMs);
  bool Is_Connected() const;
  // Without a context, asks the daemon for one again unless a request is
  // under way; returns at once (a Ready event when it is made).
  void Retry(int32_t timeoutMs);
  // Lets the context go: nothing it sends afterwards arrives (a Lost event
  // says so). The bus stays, for Retry and for a daemon that comes back.
  void Give_Up();

  void Focus_In();
  void Focus_Out();
  void Reset();
  // The caret's rectangle in the screen's pixels.
  void Set_Cursor(int32_t x, int32_t y, int32_t width, int32_t height);
  // Asks about a key; the answer comes as a Key_Answer event with the
  // serial, or an unanswered key stays so (the caller's clock decides, and
  // Give_Up ends the call).
  void Process_Key(uint64_t serial, uint32_t keysym, uint32_t keycode, uint32_t state);
  // Whether the daemon's answer to the key asked about with the serial
  // (not 0) has reached the program, though Pump may not have run it yet.
  bool Answer_Arrived(uint64_t serial) const;
  // Asks the daemon for a reply it sends after everything it sent before;
  // Ping_Answered says when that reply has reached the program (an answer
  // the daemon sent earlier has reached it too).
  void Ping();
  bool Ping_Answered() const;
  // Nothing has come from the daemon for the time given, and nothing it
  // sent waits unread.
  bool Silent_For(uint64_t ms) const;
  // How long the daemon has been waited for without a context: the bus
  // being made, then a context asked for (-1: nothing under way).
  int64_t Awaited_For_Ms() const;
  // Asks for the engine's language (a Language event).
  void Ask_Language(int32_t timeoutMs);

  // Runs what arrived (a flood a part at a time); then the events in order
  // of arrival.
  void Pump();
  std::deque<Ibus_Event> &Events() { return events; }

  // Modifier bits of a key's state.
  static constexpr uint32_t SHIFT = 1u << 0;
  static constexpr uint32_t LOCK = 1u << 1;
  static constexpr uint32_t CONTROL = 1u << 2;
  static constexpr uint32_t ALT = 1u << 3;
  static constexpr uint32_t RELEASE = 1u << 30;

 private:
  struct Glib_State;
  std::shared_ptr<Glib_State> state;
  std::deque<Ibus_Event> events;
};

}  // namespace platform
