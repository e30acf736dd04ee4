#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// What the desktop's input method sends to the game's input context.
struct Ibus_Event {
  enum class Kind : uint8_t {
    Preedit,       // text: being composed (empty: nothing); cursor: its cursor
    Commit,        // text: finished
    Table,         // candidates, cursor (the chosen one), pageSize
    Hide_Table,
    Key_Answer,    // serial: the key asked about; handled: the input method took it
    Language,      // text: the engine's language ("zh_CN"; empty when it names none)
    Forward_Key,   // keysym: a key the input method hands back to be typed
    Lost,          // the connection ended
  };
  Kind kind = Kind::Preedit;
  std::u32string text;
  std::vector<std::u32string> candidates;
  uint32_t cursor = 0;
  uint32_t pageSize = 0;
  uint64_t serial = 0;
  bool handled = false;
  uint32_t keysym = 0;
};

// One input context at the desktop's input-method service, which draws
// nothing itself: its composition and candidates come back as events for
// the game to show. Every call returns at once (key answers arrive later
// as events) except Connect, which waits a bounded time.
class Ibus_Connection {
 public:
  Ibus_Connection();
  ~Ibus_Connection();
  Ibus_Connection(const Ibus_Connection &) = delete;
  Ibus_Connection &operator=(const Ibus_Connection &) = delete;

  // Reaches the service where the environment names one and makes the
  // context; false when there is none or it did not answer in time.
  bool Connect(int32_t timeoutMs);
  bool Is_Connected() const;

  void Focus_In();
  void Focus_Out();
  void Reset();
  // The caret's rectangle in the screen's pixels.
  void Set_Cursor(int32_t x, int32_t y, int32_t width, int32_t height);
  // Asks about a key; the answer comes as a Key_Answer event with the
  // serial, or an unanswered key stays so (the caller's clock decides).
  void Process_Key(uint64_t serial, uint32_t keysym, uint32_t keycode, uint32_t state, int32_t timeoutMs);
  // Asks for the engine's language (a Language event).
  void Ask_Language(int32_t timeoutMs);

  // Runs what arrived; then the events in order of arrival.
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
