#include "platform/Input_Method.h"

#include "platform/Ibus_Connection.h"
#include "platform/Keyboard_Layout.h"
#include "platform/Scan_Code.h"
#include "platform/Window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cwctype>
#include <iterator>

namespace platform {

namespace {

constexpr uint32_t VK_SHIFT = 0x10;
constexpr uint32_t VK_CONTROL = 0x11;
constexpr uint32_t VK_MENU = 0x12;
constexpr uint32_t VK_CAPITAL = 0x14;

// X key symbols of the keys without a character.
struct Named_Key {
  uint32_t virtualKey;
  uint32_t keysym;
};
constexpr Named_Key NAMED_KEYS[] = {
    {0x08, 0xFF08}, {0x09, 0xFF09}, {0x0D, 0xFF0D}, {0x10, 0xFFE1}, {0x11, 0xFFE3}, {0x12, 0xFFE9},
    {0x13, 0xFF13}, {0x14, 0xFFE5}, {0x1B, 0xFF1B}, {0x20, 0x0020}, {0x21, 0xFF55}, {0x22, 0xFF56},
    {0x23, 0xFF57}, {0x24, 0xFF50}, {0x25, 0xFF51}, {0x26, 0xFF52}, {0x27, 0xFF53}, {0x28, 0xFF54},
    {0x2C, 0xFF61}, {0x2D, 0xFF63}, {0x2E, 0xFFFF}, {0x6A, 0xFFAA}, {0x6B, 0xFFAB}, {0x6D, 0xFFAD},
    {0x6E, 0xFFAE}, {0x6F, 0xFFAF},
};
// The keys of the US layout's punctuation, by their place.
constexpr Named_Key PUNCTUATION[] = {
    {0xBA, ';'}, {0xBB, '='}, {0xBC, ','}, {0xBD, '-'}, {0xBE, '.'}, {0xBF, '/'},
    {0xC0, '`'}, {0xDB, '['}, {0xDC, '\\'}, {0xDD, ']'}, {0xDE, '\''},
};

constexpr uint32_t Keysym_Of_Character(const uint32_t character) {
  // Latin-1 characters are their own symbols; the rest are marked Unicode.
  return character < 0x100 ? character : 0x01000000u | character;
}

uint64_t Now_Ms() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

bool Is_Key(const Window_Message &message) {
  return message.code == Window_Message_Code::Key_Down || message.code == Window_Message_Code::Key_Up;
}

std::wstring To_Wide(const std::u32string &text) { return std::wstring(text.begin(), text.end()); }

}  // namespace

Input_Method &Input_Method::Instance() {
  static Input_Method method;
  return method;
}

Input_Method::Input_Method() = default;

Input_Method::~Input_Method() = default;

uint32_t Input_Method::Virtual_Key_Of(const uint32_t keysym) {
  if (keysym == 0xFF8D) {
    return 0x0D;  // the numeric pad's Enter
  }
  for (const Named_Key &key : NAMED_KEYS) {
    const bool modifier = key.virtualKey == VK_SHIFT || key.virtualKey == VK_CONTROL || key.virtualKey == VK_MENU ||
                          key.virtualKey == VK_CAPITAL;
    if (key.keysym == keysym && !modifier) {
      return key.virtualKey;
    }
  }
  return 0;
}

uint32_t Input_Method::Keysym_Of(const uint32_t virtualKey, const uint32_t character, const bool shift,
                                 const bool caps) {
  if (character >= 0x20 && character != 0x7F) {
    return Keysym_Of_Character(character);
  }
  if (virtualKey >= 'A' && virtualKey <= 'Z') {
    return shift != caps ? virtualKey : virtualKey - 'A' + 'a';
  }
  if (virtualKey >= '0' && virtualKey <= '9') {
    return virtualKey;
  }
  if (virtualKey >= 0x60 && virtualKey <= 0x69) {
    return 0xFFB0 + virtualKey - 0x60;  // the numeric pad's digits
  }
  if (virtualKey >= 0x70 && virtualKey <= 0x7B) {
    return 0xFFBE + virtualKey - 0x70;  // F1 to F12
  }
  for (const Named_Key &key : NAMED_KEYS) {
    if (key.virtualKey == virtualKey) {
      return key.keysym;
    }
  }
  for (const Named_Key &key : PUNCTUATION) {
    if (key.virtualKey == virtualKey) {
      return key.keysym;
    }
  }
  return 0;
}

bool Input_Method::Is_Taking_Keys() const { return focused && source == Source::Desktop; }

void Input_Method::Start() {
  focused = true;
  serialAtFocus = nextSerial;
  focusAnswered = false;
  if (connection == nullptr) {
    connection = std::make_unique<Ibus_Connection>();
    connection->Connect(CONNECT_MS);
  } else if (!connection->Is_Connected()) {
    // Given up, or not there before: asked again, without waiting (a
    // context made later is taken then).
    connection->Retry(CONNECT_MS);
  }
  if (connection->Is_Connected()) {
    Use_Desktop();
    return;
  }
  source = Source::Sdl;
  // A daemon on its way gets the keys pressed meanwhile; SDL's text input
  // (which may reach the same daemon) stays off so that they type once.
  const int64_t waited = connection->Awaited_For_Ms();
  awaiting = waited >= 0 && waited < KEY_ANSWER_MS;
  if (awaiting) {
    SDL_StopTextInput();
  } else {
    SDL_StartTextInput();
  }
  caretSent = false;
  if (caretKnown) {
    Send_Caret();
  }
}

void Input_Method::Use_Desktop() {
  source = Source::Desktop;
  SDL_StopTextInput();
  connection->Focus_In();
  // Its answer also says the daemon has taken the focus-in.
  connection->Ask_Language(CONNECT_MS);
  ++languageAsked;
  caretSent = false;
  if (caretKnown) {
    Send_Caret();
  }
}

void Input_Method::Stop() {
  if (focused && source == Source::Desktop && connection != nullptr) {
    connection->Reset();
    connection->Focus_Out();
  }
  End_Wait();
  focused = false;
  focusAnswered = false;
  SDL_StopTextInput();
}

void Input_Method::Set_Caret(const int32_t x, const int32_t y, const int32_t width, const int32_t height) {
  // The input method places its panel on the screen: the window's place
  // counts too (a display server that keeps it secret says 0, 0, and the
  // input method takes the caret as the window's own).
  int32_t left = 0;
  int32_t top = 0;
  if (window != nullptr) {
    SDL_GetWindowPosition(window, &left, &top);
  }
  const Pixel_Box shown = Window::Frame_To_Window(window, Pixel_Box{x, y, width, height});
  const Caret moved{shown.x + left, shown.y + top, shown.width, shown.height};
  if (caretSent && moved == caret) {
    return;  // drawn again where it was
  }
  caret = moved;
  caretKnown = true;
  Send_Caret();
}

void Input_Method::Send_Caret() {
  caretSent = true;
  if (source == Source::Desktop && connection != nullptr) {
    connection->Set_Cursor(caret.x, caret.y, caret.width, caret.height);
  } else {
    SDL_Rect rect{caret.x, caret.y, caret.width, caret.height};
    SDL_SetTextInputRect(&rect);
  }
}

void Input_Method::Send_Key(const uint32_t keysym) {
  // Nobody waits for these answers: serial 0 matches no held key.
  connection->Process_Key(0, keysym, 0, 0);
  connection->Process_Key(0, keysym, 0, Ibus_Connection::RELEASE);
}

uint32_t Input_Method::Keysym_Of_Label(const std::u32string &label) {
  std::u32string key = label;
  while (!key.empty() && (key.back() == U'.' || key.back() == U':' || key.back() == U' ')) {
    key.pop_back();
  }
  if (key.size() != 1 || key[0] <= 0x20 || key[0] == 0x7F || (key[0] >= 0x80 && key[0] < 0xA0) || key[0] > 0x10FFFF) {
    return 0;
  }
  return Keysym_Of_Character(key[0]);
}

std::vector<uint8_t> Input_Method::Composition_Attributes(const size_t length, const std::vector<Ibus_Style> &styles) {
  constexpr uint8_t CONVERTING = 1;
  constexpr uint8_t ERROR = 4;
  constexpr uint32_t ERROR_UNDERLINE = 4;
  std::vector<uint8_t> attributes(length, 0);
  for (const Ibus_Style &style : styles) {
    const size_t start = std::min<size_t>(style.start, length);
    const size_t end = std::clamp<size_t>(style.end, start, length);
    uint8_t attribute = 0;
    if (style.kind == Ibus_Style::Kind::Background) {
      attribute = CONVERTING;
    } else if (style.kind == Ibus_Style::Kind::Underline && style.value == ERROR_UNDERLINE) {
      attribute = ERROR;
    } else {
      continue;
    }
    for (size_t i = start; i < end; ++i) {
      // The part being converted shows as such whatever else marks it.
      attributes[i] = attributes[i] == CONVERTING ? CONVERTING : attribute;
    }
  }
  return attributes;
}

std::vector<uint32_t> Input_Method::Keys_Choosing(const uint32_t candidate, const uint32_t confirmKeysym,
                                                  const Table_Shown &table) {
  std::vector<uint32_t> keys;
  if (candidate >= table.count) {
    return keys;  // past the table, or no table at all
  }
  const uint32_t pageStart = table.pageSize != 0 ? table.cursor - table.cursor % table.pageSize : 0;
  const uint32_t place = candidate - pageStart;
  const bool onPage = candidate >= pageStart && (table.pageSize == 0 || place < table.pageSize);
  if (onPage && !table.labels.empty()) {
    if (place < table.labels.size()) {
      if (const uint32_t keysym = Keysym_Of_Label(table.labels[place]); keysym != 0) {
        return {keysym};
      }
    }
  } else if (onPage && place < 10) {
    // Unlabelled places are chosen by 1 to 9, then 0.
    return {'0' + (place + 1) % 10};
  }
  // The list shows one page about the cursor: the moves are few.
  const bool down = candidate > table.cursor;
  keys.assign(down ? candidate - table.cursor : table.cursor - candidate, down ? KEYSYM_DOWN : KEYSYM_UP);
  keys.push_back(confirmKeysym);
  return keys;
}

void Input_Method::Choose(const uint32_t candidate, const uint32_t confirmKeysym) {
  if (!Is_Taking_Keys()) {
    return;
  }
  const std::vector<uint32_t> keys =
      Keys_Choosing(candidate, confirmKeysym, Table_Shown{tableCursor, tablePageSize, tableCount, tableLabels});
  for (const uint32_t keysym : keys) {
    Send_Key(keysym);
  }
}

void Input_Method::Page(const bool down) {
  if (Is_Taking_Keys()) {
    Send_Key(down ? 0xFF56u : 0xFF55u);
  }
}

void Input_Method::Note_Modifiers(const Window_Message &message) {
  const bool down = message.code == Window_Message_Code::Key_Down;
  switch (message.key) {
    case VK_SHIFT: shiftDown = down; break;
    case VK_CONTROL: controlDown = down; break;
    case VK_MENU: altDown = down; break;
    case VK_CAPITAL: capsLock = down ? !capsLock : capsLock; break;
    default: break;
  }
}

bool Input_Method::Take(const Window_Message &message) {
  if (!Is_Key(message)) {
    return false;
  }
  Note_Modifiers(message);
  if (!Is_Taking_Keys() && !awaiting) {
    return Type_Unfinished_Sequence(message);
  }
  // A key the layout read goes as the layout names it, with the modifiers
  // and group the display gave it; a scripted key by its virtual key.
  const bool read = message.keysym != 0;
  const uint32_t keysym = read ? message.keysym : Keysym_Of(message.key, message.character, shiftDown, capsLock);
  if (keysym == 0) {
    return false;
  }
  uint32_t keyState = read ? message.keyState
                           : (shiftDown ? Ibus_Connection::SHIFT : 0u) | (capsLock ? Ibus_Connection::LOCK : 0u) |
                                 (controlDown ? Ibus_Connection::CONTROL : 0u) | (altDown ? Ibus_Connection::ALT : 0u);
  if (message.code == Window_Message_Code::Key_Up) {
    keyState |= Ibus_Connection::RELEASE;
  }
  // IBus clients send the key's Linux input code, which X numbers 8 higher
  // (and which is the PC scan code on the main keys).
  constexpr uint32_t X_KEYCODE_OFFSET = 8;
  const uint32_t keycode =
      message.keycode >= X_KEYCODE_OFFSET ? message.keycode - X_KEYCODE_OFFSET : Scan_Code_Of_Virtual_Key(message.key);
  Held key;
  key.message = message;
  key.keysym = keysym;
  key.keycode = keycode;
  key.keyState = keyState;
  key.sentMs = Now_Ms();
  held.push_back(key);
  if (Is_Taking_Keys()) {
    Send(held.back());
  }
  return true;
}

bool Input_Method::Type_Unfinished_Sequence(const Window_Message &message) {
  // SDL's text events type the keys and their dead keys, but a dead key
  // followed by a key it does not combine with types nothing there: the
  // layout follows the keys too, and types those itself, as desktop
  // programs do.
  if (!focused || source != Source::Sdl || layout == nullptr || message.keysym == 0 ||
      message.code != Window_Message_Code::Key_Down) {
    return false;
  }
  const std::u32string typed =
      layout->Compose(Layout_Key{message.keycode, message.keysym, message.character, message.keyState});
  if (!layout->Sequence_Cancelled()) {
    return false;
  }
  ready.push_back(message);
  for (const char32_t character : typed) {
    Window_Message typedCharacter;
    typedCharacter.code = Window_Message_Code::Char;
    typedCharacter.character = static_cast<uint32_t>(character);
    ready.push_back(typedCharacter);
  }
  return true;
}

void Input_Method::Send(Held &key) {
  key.serial = nextSerial++;
  key.sentMs = Now_Ms();
  connection->Process_Key(key.serial, key.keysym, key.keycode, key.keyState);
}

Input_Method::Key_Wait Input_Method::Judge_Wait(const Key_Wait_Facts &facts) {
  if (facts.sinceSentMs < static_cast<uint64_t>(KEY_ANSWER_MS) || facts.answerArrived) {
    return Key_Wait::Waiting;
  }
  // Unanswered in time, unless the answer is on its way: nothing is, from
  // a daemon gone silent; from one still talking, whatever it sent before
  // its reply to a ping has come by the time that reply has.
  if (facts.silent) {
    return Key_Wait::Overdue;
  }
  if (!facts.pinged) {
    return Key_Wait::Ping;
  }
  return facts.pingAnswered ? Key_Wait::Overdue : Key_Wait::Waiting;
}

bool Input_Method::Overdue(Held &key) {
  if (key.serial == 0) {
    return false;  // not sent yet: the wait for the daemon bounds it
  }
  Key_Wait_Facts facts;
  facts.sinceSentMs = Now_Ms() - key.sentMs;
  if (facts.sinceSentMs >= static_cast<uint64_t>(KEY_ANSWER_MS)) {
    facts.answerArrived = connection->Answer_Arrived(key.serial);
    facts.silent = connection->Silent_For(SILENT_MS);
    facts.pinged = key.pinged;
    facts.pingAnswered = key.pinged && connection->Ping_Answered();
  }
  switch (Judge_Wait(facts)) {
    case Key_Wait::Waiting: return false;
    case Key_Wait::Ping:
      key.pinged = true;
      connection->Ping();
      return false;
    case Key_Wait::Overdue: return true;
  }
  return false;
}

void Input_Method::End_Wait() {
  if (!awaiting) {
    return;
  }
  awaiting = false;
  if (!held.empty()) {
    std::fprintf(stderr, "input method: the daemon did not come within %d ms; the keys typed meanwhile are the "
                         "game's\n", KEY_ANSWER_MS);
  }
  for (Held &key : held) {
    key.answered = true;
    key.handled = false;
  }
  Release_Answered();
  if (focused) {
    SDL_StartTextInput();
  }
}

void Input_Method::Lose() {
  source = Source::Sdl;
  awaiting = false;
  languageAsked = 0;
  caretSent = false;
  if (caretKnown) {
    Send_Caret();
  }
  // The keys it held are the game's, in order.
  for (Held &key : held) {
    if (!key.answered) {
      key.answered = true;
      key.handled = false;
    }
  }
  Release_Answered();
  // What was composed goes; what was committed stays.
  Window_Message ended;
  ended.code = Window_Message_Code::Text_Editing;
  ready.push_back(ended);
  ended.code = Window_Message_Code::Candidates_Closed;
  ready.push_back(ended);
  tableCount = 0;
  if (focused) {
    SDL_StartTextInput();
  }
}

void Input_Method::Answer(const uint64_t serial, const bool handled) {
  if (serial >= serialAtFocus) {
    focusAnswered = true;
  }
  for (Held &key : held) {
    if (key.serial == serial && !key.answered) {
      key.answered = true;
      key.handled = handled;
    }
  }
  Release_Answered();
}

void Input_Method::Release_Answered() {
  while (!held.empty() && held.front().answered) {
    const Held key = std::move(held.front());
    held.pop_front();
    if (key.handled) {
      continue;
    }
    // A key the input method did not take acts where its answer came:
    // after what the input method sent before the answer.
    ready.push_back(key.message);
    if (key.message.code == Window_Message_Code::Key_Down) {
      Type_Passed_Back(key.message);
    }
  }
}

bool Input_Method::Takes_Commit() const { return focused && focusAnswered; }

void Input_Method::Translate_Events() {
  if (connection == nullptr) {
    return;
  }
  connection->Pump();
  std::deque<Ibus_Event> &events = connection->Events();
  while (!events.empty()) {
    const Ibus_Event event = std::move(events.front());
    events.pop_front();
    Translate(event);
  }
}

void Input_Method::Translate(const Ibus_Event &event) {
  Window_Message message;
  switch (event.kind) {
    case Ibus_Event::Kind::Key_Answer:
      Answer(event.serial, event.handled);
      return;
    case Ibus_Event::Kind::Lost:
      Lose();
      return;
    case Ibus_Event::Kind::Ready:
      // The daemon came (back): the box holding the focus types through it.
      if (focused && source != Source::Desktop) {
        serialAtFocus = nextSerial;
        focusAnswered = false;
        awaiting = false;
        Use_Desktop();
        // The keys pressed while it was awaited are its own, in order.
        for (Held &key : held) {
          if (key.serial == 0 && !key.answered) {
            Send(key);
          }
        }
      }
      return;
    case Ibus_Event::Kind::Forward_Key:
      Forward(event.keysym);
      return;
    case Ibus_Event::Kind::Preedit:
      message.code = Window_Message_Code::Text_Editing;
      message.text = To_Wide(event.text);
      message.x = static_cast<int32_t>(std::min<size_t>(event.cursor, event.text.size()));
      message.attributes = Composition_Attributes(event.text.size(), event.styles);
      compositionKept = event.commitOnFocusOut && !event.text.empty();
      break;
    case Ibus_Event::Kind::Commit:
      if (!Takes_Commit()) {
        std::fprintf(stderr, "input method: a commit after the focus left its box is dropped\n");
        return;
      }
      message.code = Window_Message_Code::Text_Commit;
      message.text = To_Wide(event.text);
      break;
    case Ibus_Event::Kind::Table:
      message.code = Window_Message_Code::Candidates;
      for (const std::u32string &candidate : event.candidates) {
        message.candidates.push_back(To_Wide(candidate));
      }
      for (const std::u32string &label : event.labels) {
        message.labels.push_back(To_Wide(label));
      }
      message.x = static_cast<int32_t>(std::min<uint32_t>(event.cursor, INT32_MAX));
      message.y = static_cast<int32_t>(std::min<uint32_t>(event.pageSize, INT32_MAX));
      tableCursor = event.cursor;
      tablePageSize = event.pageSize;
      tableCount = static_cast<uint32_t>(event.candidates.size());
      tableLabels = event.labels;
      break;
    case Ibus_Event::Kind::Hide_Table:
      message.code = Window_Message_Code::Candidates_Closed;
      tableCount = 0;
      break;
    case Ibus_Event::Kind::Language:
      languageAsked -= languageAsked > 0 ? 1 : 0;
      focusAnswered = focused && languageAsked == 0;
      message.code = Window_Message_Code::Input_Language;
      message.text = To_Wide(event.text);
      break;
  }
  ready.push_back(std::move(message));
}

void Input_Method::Forward(const uint32_t keysym) {
  Window_Message message;
  const uint32_t character = Keyboard_Layout::Character_Of(keysym);
  if (character >= 0x20 && character != 0x7F && (character < 0x80 || character >= 0xA0)) {
    message.code = Window_Message_Code::Char;
    message.character = character;
    ready.push_back(std::move(message));
    return;
  }
  // A key without a character (BackSpace, Return, the arrows) acts as
  // that key: pressed and let go.
  const uint32_t virtualKey = Virtual_Key_Of(keysym);
  if (virtualKey == 0) {
    std::fprintf(stderr, "input method: a forwarded key 0x%X has no counterpart here and is left out\n", keysym);
    return;
  }
  message.code = Window_Message_Code::Key_Down;
  message.key = virtualKey;
  message.repeat = 1;
  message.keysym = keysym;
  ready.push_back(message);
  message.code = Window_Message_Code::Key_Up;
  ready.push_back(std::move(message));
}

void Input_Method::Type_Passed_Back(const Window_Message &key) {
  std::u32string typed;
  if (layout != nullptr && key.keysym != 0) {
    typed = layout->Compose(Layout_Key{key.keycode, key.keysym, key.character, key.keyState});
  } else if (key.character >= 0x20 && !controlDown && !altDown) {
    typed.push_back(static_cast<char32_t>(key.character));
  }
  // The characters the key types follow it, as SDL's would.
  for (const char32_t character : typed) {
    Window_Message typedCharacter;
    typedCharacter.code = Window_Message_Code::Char;
    typedCharacter.character = static_cast<uint32_t>(character);
    ready.push_back(typedCharacter);
  }
}

bool Input_Method::Next(Window_Message &out) {
  Translate_Events();
  if (awaiting) {
    const int64_t waited = connection->Awaited_For_Ms();
    if (waited < 0 || waited >= KEY_ANSWER_MS) {
      End_Wait();  // it came to nothing, or too late
    }
  }
  if (!held.empty() && connection != nullptr && Overdue(held.front())) {
    std::fprintf(stderr, "input method: a key unanswered for %d ms gives the daemon up; typing goes on without it\n",
                 KEY_ANSWER_MS);
    connection->Give_Up();
    Translate_Events();
    if (!held.empty()) {
      Lose();  // already without a context
    }
  }
  if (ready.empty()) {
    return false;
  }
  out = std::move(ready.front());
  ready.pop_front();
  return true;
}

}  // namespace platform
