/*
 * Reads a script of mouse, keyboard and waiting commands and plays it into the program as window
 * messages. Parse checks the whole text and replaces the stored lines when every line is good;
 * Load does the same from a file. Play_Pass is then called once per pass and plays the line at
 * next, with step counting the passes spent on it. Held buttons, held keys and the cursor's last
 * place live on between passes, so that later messages carry the right flags and a click knows
 * whether the cursor must travel first. A failure sets error and sticks until another script
 * parses.
 */
#include "PelmWindows/Input_Script.h"

#include "PelmWindows/Virtual_Key_Codes.h"
#include "core/Printable_Text.h"
#include "core/Text_Encoding.h"
#include "platform/Tick_Count.h"
#include "v/Structures/Bitmap.h"
#include "v/Structures/Png_File.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using Command = Input_Script::Command;

struct Command_Name {
  std::string_view name;
  Command command;
  // Numbers after the name; -1: the rest of the line is read otherwise.
  int32_t numbers;
};

// Names are matched exactly, case included. Click_Text has no row, as no word names it:
// Parse_Text_Target makes it out of a click followed by a quoted text. The array's size must be
// kept equal to the number of rows: with fewer rows the rest would be entries with empty names.
constexpr std::array<Command_Name, 22> COMMANDS = {{
    {"move", Command::Move, 2},
    {"click", Command::Click, 2},
    {"rclick", Command::Right_Click, 2},
    {"dblclick", Command::Double_Click, 2},
    {"down", Command::Down, 2},
    {"up", Command::Up, 2},
    {"rdown", Command::Right_Down, 2},
    {"rup", Command::Right_Up, 2},
    {"drag", Command::Drag, 4},
    {"wheel", Command::Wheel, 1},
    {"key", Command::Key, -1},
    {"keydown", Command::Key_Down, -1},
    {"keyup", Command::Key_Up, -1},
    {"text", Command::Text, -1},
    {"compose", Command::Compose, -1},
    {"wait", Command::Wait, 1},
    {"screenshot", Command::Screenshot, -1},
    {"quit", Command::Quit, 0},
    {"waitfor", Command::Wait_For, -1},
    {"waitgone", Command::Wait_Gone, -1},
    {"waittime", Command::Wait_Time, -1},
    {"waitfile", Command::Wait_File, -1},
}};

struct Key_Name {
  std::string_view name;
  uint32_t code;
};

// The named keys; letters and digits are their upper-case character codes.
constexpr std::array<Key_Name, 17> KEYS = {{
    {"shift", VK_SHIFT},
    {"ctrl", VK_CONTROL},
    {"alt", VK_MENU},
    {"enter", VK_RETURN},
    {"escape", VK_ESCAPE},
    {"tab", VK_TAB},
    {"backspace", VK_BACK},
    {"delete", VK_DELETE},
    {"home", VK_HOME},
    {"end", VK_END},
    {"left", VK_LEFT},
    {"up", VK_UP},
    {"right", VK_RIGHT},
    {"down", VK_DOWN},
    {"space", VK_SPACE},
    // The numeric pad's + and -, which change the game's speed.
    {"numplus", VK_ADD},
    {"numminus", VK_SUBTRACT},
}};

// A carriage return is no space here; Parse_Line takes it off the line's end before any word is
// read.
bool Is_Space(const char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && Is_Space(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && Is_Space(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

// The text before a comment.
std::string_view Before_Comment(const std::string_view text) { return text.substr(0, text.find('#')); }

// Cuts the next word off the front of text and returns it, empty when nothing is left: "  move 10
// 20" gives "move" and leaves " 10 20". A '#' is an ordinary character here, so callers cut the
// comment first where one may follow. The word is a view into the caller's line and lives as long
// as that does.
std::string_view Take_Word(std::string_view &text) {
  text = Trim(text);
  size_t end = 0;
  while (end < text.size() && !Is_Space(text[end])) {
    ++end;
  }
  const std::string_view word = text.substr(0, end);
  text.remove_prefix(end);
  return word;
}

// Changes ASCII letters alone, so that the result does not depend on the program's locale.
char Lower(const char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool Equal_Ignoring_Case(const std::string_view a, const std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) {
      return false;
    }
  }
  return true;
}

bool Parse_Number(const std::string_view word, const int32_t low, const int32_t high, int32_t &out) {
  int32_t value = 0;
  const char *const end = word.data() + word.size();
  const auto [last, status] = std::from_chars(word.data(), end, value);
  // The whole word must be used up, so "12x" fails, as do an empty word, a leading '+' and a
  // number too large for 32 bits. On failure out keeps its old value.
  if (status != std::errc() || last != end || value < low || value > high) {
    return false;
  }
  out = value;
  return true;
}

bool Parse_Key(const std::string_view name, uint32_t &code) {
  if (name.size() == 1) {
    const char c = Lower(name[0]);
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      // Digits sort below the letters in ASCII, so this test tells them apart: 'q' becomes 'Q',
      // code 81, while '7' stays 55.
      code = static_cast<uint32_t>(c >= 'a' ? c - 'a' + 'A' : c);
      return true;
    }
  }
  for (const Key_Name &key : KEYS) {
    if (Equal_Ignoring_Case(name, key.name)) {
      code = key.code;
      return true;
    }
  }
  // F1 to F12.
  int32_t number = 0;
  // The test for '0' refuses "f05", which would otherwise read as 5. "F12" gives VK_F1 + 11. A
  // lone "f" has already been taken as the letter above.
  if (name.size() >= 2 && Lower(name[0]) == 'f' && Parse_Number(name.substr(1), 1, 12, number) &&
      name[1] != '0') {
    code = VK_F1 + static_cast<uint32_t>(number - 1);
    return true;
  }
  return false;
}

// A text in double quotes at the start of rest, with \" and \\ as its only
// escapes; rest is left after the closing quote.
bool Take_Quoted(const Command_Name &command, std::string_view &rest, std::string &utf8, std::string &why) {
  rest = Trim(rest);
  if (rest.empty() || rest.front() != '"') {
    why = "'" + std::string(command.name) + "' takes a text in double quotes";
    return false;
  }
  // Starts behind the opening quote and stops at the closing one, or at the end of rest if there
  // is none. A '#' on the way is part of the text. Characters are appended to utf8, so the caller
  // passes it in empty.
  size_t i = 1;
  for (; i < rest.size() && rest[i] != '"'; ++i) {
    if (rest[i] == '\\') {
      if (i + 1 == rest.size() || (rest[i + 1] != '"' && rest[i + 1] != '\\')) {
        why = "only \\\" and \\\\ may follow a backslash in a text";
        return false;
      }
      // Steps over the backslash, so that the loop's test for a closing quote does not see the
      // escaped one: "a\"b" in the script yields a"b.
      ++i;
    }
    utf8.push_back(rest[i]);
  }
  if (i == rest.size()) {
    why = "the text has no closing quote";
    return false;
  }
  rest.remove_prefix(i + 1);
  return true;
}

void Set_Text(const std::string &utf8, Input_Script::Line &out) {
  const std::wstring wide = Utf8_To_Wide(utf8);
  out.text.assign(wide.begin(), wide.end());
}

// The quoted text after "text" or "compose"; what follows the closing
// quote may only be a comment. Only an empty composition (its end) may be
// empty.
bool Parse_Quoted(const Command_Name &command, std::string_view rest, Input_Script::Line &out, std::string &why) {
  std::string utf8;
  if (!Take_Quoted(command, rest, utf8, why)) {
    return false;
  }
  // The comment is cut after the quoted text has been taken, since a '#' inside the quotes must
  // stay.
  if (!Trim(Before_Comment(rest)).empty()) {
    why = "something follows the text's closing quote";
    return false;
  }
  if (utf8.empty() && command.command != Command::Compose) {
    why = "the text is empty";
    return false;
  }
  Set_Text(utf8, out);
  return true;
}

bool Parse_Numbers(const Command_Name &command, std::string_view rest, Input_Script::Line &out,
                   std::string &why) {
  // Starts at zero, so a command with two numbers leaves toX and toY at 0. Four is the largest
  // count in COMMANDS, the one of drag; a command with more would need a larger array.
  std::array<int32_t, 4> values{};
  rest = Before_Comment(rest);
  for (int32_t i = 0; i < command.numbers; ++i) {
    const std::string_view word = Take_Word(rest);
    int32_t low = Input_Script::COORDINATE_MIN;
    int32_t high = Input_Script::COORDINATE_MAX;
    // The range depends on the command. Wait starts at 1 because a line of 0 passes would never
    // meet the end test in Play_Pass, where step is raised before it is compared.
    if (command.command == Command::Wheel) {
      low = -Input_Script::WHEEL_NOTCHES_MAX;
      high = Input_Script::WHEEL_NOTCHES_MAX;
    } else if (command.command == Command::Wait) {
      low = 1;
      high = Input_Script::WAIT_PASSES_MAX;
    }
    if (word.empty()) {
      why = "'" + std::string(command.name) + "' takes " + std::to_string(command.numbers) + " numbers";
      return false;
    }
    if (!Parse_Number(word, low, high, values[static_cast<size_t>(i)])) {
      why = "'" + std::string(word) + "' is not a whole number from " + std::to_string(low) + " to " +
            std::to_string(high);
      return false;
    }
  }
  // Refuses surplus words as well. For quit, with no numbers at all, this is the one check that
  // does anything.
  if (!Trim(rest).empty()) {
    why = "'" + std::string(command.name) + "' takes " + std::to_string(command.numbers) + " numbers";
    return false;
  }
  // A single number is a count; the others are places. After a quoted text in a click, x and y are
  // filled here too, but mean a distance from the text's corner.
  if (command.command == Command::Wheel || command.command == Command::Wait) {
    out.count = values[0];
  } else {
    out.x = values[0];
    out.y = values[1];
    out.toX = values[2];
    out.toY = values[3];
  }
  return true;
}

bool Is_Modifier(const uint32_t code) { return code == VK_SHIFT || code == VK_CONTROL || code == VK_MENU; }

// "Ctrl+Shift+A": modifiers first, each once, then the key itself.
bool Parse_Key_With_Modifiers(const std::string_view name, Input_Script::Line &out, std::string &why) {
  std::string_view rest = name;
  // Each turn takes the part before the next '+'. "Ctrl+Shift+A" stores Ctrl and Shift as
  // modifiers and ends with 'A' as the key. "Ctrl+" fails on its empty last part, and "Shift"
  // alone is a plain key.
  while (true) {
    const size_t plus = rest.find('+');
    const std::string_view part = rest.substr(0, plus);
    if (part.empty()) {
      why = "'" + std::string(name) + "' has an empty part";
      return false;
    }
    uint32_t code = 0;
    if (!Parse_Key(part, code)) {
      why = std::string(plus == std::string_view::npos ? "unknown key '" : "unknown modifier '") +
            std::string(part) + "'";
      return false;
    }
    if (plus == std::string_view::npos) {
      out.key = code;
      return true;
    }
    if (!Is_Modifier(code)) {
      why = "'" + std::string(part) + "' is no modifier (Shift, Ctrl or Alt)";
      return false;
    }
    // A modifier named twice would be pressed twice by Play_Key, since that looks at the keys held
    // by keydown and not at the ones it has just pressed.
    if (std::find(out.modifiers.begin(), out.modifiers.end(), code) != out.modifiers.end()) {
      why = "'" + std::string(part) + "' is named twice";
      return false;
    }
    out.modifiers.push_back(code);
    rest.remove_prefix(plus + 1);
  }
}

bool Parse_Held_Key(const Command_Name &command, const std::string_view name, Input_Script::Line &out,
                    std::string &why) {
  if (!Parse_Key(name, out.key)) {
    why = "unknown key '" + std::string(name) + "'";
    // No key name contains a '+', so one here means that a combination was tried.
    if (name.find('+') != std::string_view::npos) {
      why += "; '" + std::string(command.name) + "' holds one key";
    }
    return false;
  }
  return true;
}

// click "TEXT" [DX DY], waitfor "TEXT" [N] and waitgone "TEXT" [N]: the
// text, then nothing or the numbers.
bool Parse_Text_Target(const Command_Name &command, std::string_view rest, Input_Script::Line &out,
                       std::string &why) {
  std::string utf8;
  if (!Take_Quoted(command, rest, utf8, why)) {
    return false;
  }
  if (utf8.empty()) {
    why = "the text is empty";
    return false;
  }
  Set_Text(utf8, out);
  rest = Trim(Before_Comment(rest));
  const bool click = command.command == Command::Click;
  // A click becomes a command of its own, since its place is known only when the text is found
  // during play; the two waits keep theirs.
  out.command = click ? Command::Click_Text : command.command;
  // Stands when no number follows the text; Parse_Numbers overwrites it for a wait that has one. A
  // click on a text does not use it.
  out.count = Input_Script::WAIT_FOR_PASSES_DEFAULT;
  if (rest.empty()) {
    return true;
  }
  // Lends Parse_Numbers the count and the range of another command, so that "waitfor" is checked
  // like "wait", while the messages still show the name the script used.
  const Command_Name numbers = click ? Command_Name{command.name, Command::Click, 2}
                                     : Command_Name{command.name, Command::Wait, 1};
  if (!Parse_Numbers(numbers, rest, out, why)) {
    why += click ? " after the text" : " (passes) after the text";
    return false;
  }
  // Tells Play_Pass to read x and y as a distance from the text's top left corner instead of
  // aiming at its middle.
  out.offset = click;
  return true;
}

// waittime S: seconds of game time, whole or with decimals, kept as whole
// milliseconds.
bool Parse_Game_Seconds(std::string_view rest, Input_Script::Line &out, std::string &why) {
  rest = Before_Comment(rest);
  const std::string_view word = Take_Word(rest);
  double seconds = 0.0;
  const char *const end = word.data() + word.size();
  // The fixed format takes no exponent: of "1e3" just the "1" is read, last stops short of the
  // end, and the word is refused.
  const auto [last, status] = std::from_chars(word.data(), end, seconds, std::chars_format::fixed);
  const double milliseconds = std::round(seconds * 1000.0);
  // Written as a negated comparison so that a NaN, which from_chars accepts as a word, fails too.
  // 1.5 seconds become 1500; 0.0004 rounds to 0 and is refused.
  if (word.empty() || !Trim(rest).empty() || status != std::errc() || last != end || !(milliseconds >= 1.0) ||
      seconds > Input_Script::WAIT_TIME_SECONDS_MAX) {
    why = "'waittime' takes seconds of game time from 0.001 to " +
          std::to_string(Input_Script::WAIT_TIME_SECONDS_MAX);
    return false;
  }
  out.count = static_cast<int32_t>(milliseconds);
  return true;
}

bool Parse_Arguments(const Command_Name &command, const std::string_view rest, Input_Script::Line &out,
                     std::string &why) {
  switch (command.command) {
    case Command::Wait_Time:
      return Parse_Game_Seconds(rest, out, why);
    case Command::Text:
    case Command::Compose:
      return Parse_Quoted(command, rest, out, why);
    case Command::Wait_For:
    case Command::Wait_Gone:
      return Parse_Text_Target(command, rest, out, why);
    case Command::Click:
      // The first character decides between a click on a text and a click at a place.
      if (!Trim(rest).empty() && Trim(rest).front() == '"') {
        return Parse_Text_Target(command, rest, out, why);
      }
      return Parse_Numbers(command, rest, out, why);
    case Command::Screenshot:
    case Command::Wait_File:
      // The file name is everything up to a comment, without quotes: spaces inside it are kept,
      // but it cannot contain a '#'.
      out.file = std::string(Trim(Before_Comment(rest)));
      if (out.file.empty()) {
        why = "'" + std::string(command.name) + "' takes a file name";
        return false;
      }
      return true;
    case Command::Key:
    case Command::Key_Down:
    case Command::Key_Up: {
      std::string_view words = Before_Comment(rest);
      const std::string_view name = Take_Word(words);
      // A key combination must be one word: "Ctrl + A" with spaces is refused here.
      if (name.empty() || !Trim(words).empty()) {
        why = "'" + std::string(command.name) + "' takes one key name";
        return false;
      }
      return command.command == Command::Key ? Parse_Key_With_Modifiers(name, out, why)
                                             : Parse_Held_Key(command, name, out, why);
    }
    default:
      return Parse_Numbers(command, rest, out, why);
  }
}

// Whether a keydown or keyup fits what the lines before it hold.
bool Track_Held_Key(const Input_Script::Line &line, std::vector<uint32_t> &held, std::string &why) {
  // Follows keydown and keyup through the script while it is parsed, so that playing needs no such
  // checks: a key is pressed once and released after. Other commands pass through unchanged, and a
  // key still held at the script's end is accepted.
  const auto found = std::find(held.begin(), held.end(), line.key);
  if (line.command == Command::Key_Down) {
    if (found != held.end()) {
      why = "'keydown' of a key already held";
      return false;
    }
    held.push_back(line.key);
  } else if (line.command == Command::Key_Up) {
    if (found == held.end()) {
      why = "'keyup' of a key not held";
      return false;
    }
    held.erase(found);
  }
  return true;
}

}  // namespace

Input_Script::Parsed Input_Script::Parse_Line(std::string_view text, Line &out, std::string &why) {
  // Parse splits at '\n', so a file with Windows line ends leaves a '\r' behind each line.
  if (!text.empty() && text.back() == '\r') {
    text.remove_suffix(1);
  }
  if (text.size() > LINE_LENGTH_MAX) {
    why = "line longer than " + std::to_string(LINE_LENGTH_MAX) + " characters";
    return Parsed::Bad;
  }
  std::string_view rest = text;
  const std::string_view word = Take_Word(rest);
  if (word.empty() || word.front() == '#') {
    return Parsed::Nothing;
  }
  for (const Command_Name &command : COMMANDS) {
    if (word == command.name) {
      // Filled apart from out, so that a bad line leaves out as it was.
      Line line;
      line.command = command.command;
      if (!Parse_Arguments(command, rest, line, why)) {
        return Parsed::Bad;
      }
      out = std::move(line);
      return Parsed::Command;
    }
  }
  // A comment stuck to the word is cut from the message: "jump#now" is reported as 'jump'.
  why = "unknown command '" + std::string(Before_Comment(word)) + "'";
  return Parsed::Bad;
}

bool Input_Script::Parse(const std::string_view text) {
  // Everything is gathered in locals and moved into the script at the end. A text with a bad line
  // therefore changes error alone, and the script loaded before keeps its lines and its position.
  std::vector<Line> parsed;
  std::vector<uint32_t> held;
  uint32_t number = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    // Blank lines and comments count as well, so that the number in a message is the one an editor
    // shows.
    ++number;
    Line line;
    std::string why;
    Parsed result = Parse_Line(text.substr(start, end - start), line, why);
    if (result == Parsed::Command && !Track_Held_Key(line, held, why)) {
      result = Parsed::Bad;
    }
    if (result == Parsed::Bad) {
      error = "line " + std::to_string(number) + ": " + Printable_Text(why);
      return false;
    }
    if (result == Parsed::Command) {
      line.number = number;
      parsed.push_back(std::move(line));
    }
    // Passes over the '\n'. After the last line start is at or beyond the text's size, which ends
    // the loop, so a final line break adds no empty line.
    start = end + 1;
  }
  // From here on nothing can fail: the new lines start at their first pass with no key or button
  // held, and an earlier failure is forgotten.
  lines = std::move(parsed);
  next = 0;
  step = 0;
  heldButtons = 0;
  heldKeys.clear();
  failed = false;
  error.clear();
  return true;
}

bool Input_Script::Load(const std::string &path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "\"" + Printable_Text(path) + "\" cannot be read";
    return false;
  }
  std::string text;
  char buffer[65536];
  // The last read usually comes up short and reports failure although it delivered bytes, so
  // gcount is asked as well; without that the file's tail would be lost.
  while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
    text.append(buffer, static_cast<size_t>(file.gcount()));
    // Checked after each block, so that an endless or huge file is given up at most one block past
    // the limit instead of filling the memory.
    if (text.size() > FILE_SIZE_MAX) {
      error = "\"" + Printable_Text(path) + "\" is longer than " + std::to_string(FILE_SIZE_MAX) + " bytes";
      return false;
    }
  }
  // Reaching the end of the file also stops the loop, but sets other flags; bad marks a real read
  // error, after which the text may be cut short.
  if (file.bad()) {
    error = "\"" + Printable_Text(path) + "\" cannot be read";
    return false;
  }
  if (!Parse(text)) {
    error = Printable_Text(path) + ": " + error;
    return false;
  }
  return true;
}

namespace {

using Code = platform::Window_Message_Code;

// The flags are bits combined in a message's keyFlags and tell what is held; the button values
// below name the one button a message is about.
constexpr uint32_t LEFT_BUTTON_FLAG = platform::KEY_FLAG_LEFT_BUTTON;
constexpr uint32_t RIGHT_BUTTON_FLAG = platform::KEY_FLAG_RIGHT_BUTTON;
constexpr uint32_t LEFT_BUTTON = platform::MOUSE_BUTTON_LEFT;
constexpr uint32_t RIGHT_BUTTON = platform::MOUSE_BUTTON_RIGHT;
// The moves of a drag between its press and its release.
constexpr uint32_t DRAG_MOVES = 4;

// A whole pixel part of the way from a to b.
int32_t Between(const int32_t a, const int32_t b, const uint32_t part, const uint32_t parts) {
  // Works in 64 bits so that the difference and its product cannot overflow, and rounds toward a.
  // From 10 to 15 in 4 parts gives 11, 12, 13 and 15: the last part lands exactly on b.
  return a + static_cast<int32_t>((int64_t{b} - a) * part / parts);
}

// Posts mouse messages, keeping the key flags of the buttons held down.
class Mouse_Player {
 public:
  // keyFlags: those of the modifier keys held meanwhile.
  Mouse_Player(const Input_Script::Message_Poster &post, uint32_t &heldButtons, const uint32_t keyFlags,
               bool &cursorKnown, int32_t &cursorX, int32_t &cursorY)
      : post(post),
        heldButtons(heldButtons),
        keyFlags(keyFlags),
        cursorKnown(cursorKnown),
        cursorX(cursorX),
        cursorY(cursorY) {}

  void Move(const int32_t x, const int32_t y) { Send(Code::Mouse_Move, x, y, 0); }
  void Press(const int32_t x, const int32_t y, const uint32_t button, const uint32_t flag) {
    // Set before sending, so that the press message already shows its own button as held; Release
    // clears the flag first, so its message shows the button as up.
    heldButtons |= flag;
    Send(Code::Mouse_Button_Down, x, y, button);
  }
  void Release(const int32_t x, const int32_t y, const uint32_t button, const uint32_t flag) {
    heldButtons &= ~flag;
    Send(Code::Mouse_Button_Up, x, y, button);
  }
  void Wheel(const int32_t notches) {
    platform::Window_Message message;
    message.code = Code::Mouse_Wheel;
    message.keyFlags = heldButtons | keyFlags;
    message.wheelDelta = notches < 0 ? -platform::WHEEL_NOTCH : platform::WHEEL_NOTCH;
    // One message per notch, each with the same delta: -3 posts three messages of one notch down,
    // 0 posts none. The cursor's remembered place is left alone.
    for (int32_t i = 0; i < (notches < 0 ? -notches : notches); ++i) {
      post(message);
    }
  }
  // The second press of a double click.
  void Press_Again(const int32_t x, const int32_t y) {
    heldButtons |= LEFT_BUTTON_FLAG;
    Send(Code::Mouse_Double_Click, x, y, LEFT_BUTTON);
  }

 private:
  void Send(const Code code, const int32_t x, const int32_t y, const uint32_t button) {
    platform::Window_Message message;
    message.code = code;
    message.x = x;
    message.y = y;
    message.button = button;
    message.keyFlags = heldButtons | keyFlags;
    post(message);
    // Remembers where the game was last told the cursor is; Play_Pass compares this with the place
    // of the next click.
    cursorKnown = true;
    cursorX = x;
    cursorY = y;
  }

  const Input_Script::Message_Poster &post;
  // A player is built anew for each pass, so buttons and cursor are references into the script,
  // where changes outlast it. The modifier flags are a copy taken when the pass begins.
  uint32_t &heldButtons;
  uint32_t keyFlags;
  bool &cursorKnown;
  int32_t &cursorX;
  int32_t &cursorY;
};

// The key flags mouse messages carry while these keys are held; Alt has
// none.
uint32_t Modifier_Key_Flags(const std::vector<uint32_t> &heldKeys) {
  uint32_t flags = 0;
  for (const uint32_t key : heldKeys) {
    if (key == VK_SHIFT) {
      flags |= platform::KEY_FLAG_SHIFT;
    } else if (key == VK_CONTROL) {
      flags |= platform::KEY_FLAG_CONTROL;
    }
  }
  return flags;
}

void Post_Key(const Input_Script::Message_Poster &post, const Code code, const uint32_t key) {
  platform::Window_Message message;
  message.repeat = 1;
  message.code = code;
  message.key = key;
  post(message);
}

// The modifiers go down first and up last; one already held by keydown
// stays as it is.
void Play_Key(const Input_Script::Line &line, const std::vector<uint32_t> &heldKeys,
              const Input_Script::Message_Poster &post) {
  // The modifiers pressed here, to be released in reverse order. With Shift held by keydown,
  // "Ctrl+Shift+A" posts Ctrl down, A down, A up, Ctrl up; releasing Shift too would end the hold
  // before its keyup.
  std::vector<uint32_t> pressed;
  for (const uint32_t modifier : line.modifiers) {
    if (std::find(heldKeys.begin(), heldKeys.end(), modifier) == heldKeys.end()) {
      Post_Key(post, Code::Key_Down, modifier);
      pressed.push_back(modifier);
    }
  }
  Post_Key(post, Code::Key_Down, line.key);
  Post_Key(post, Code::Key_Up, line.key);
  for (auto modifier = pressed.rbegin(); modifier != pressed.rend(); ++modifier) {
    Post_Key(post, Code::Key_Up, *modifier);
  }
}

void Play_Drag(const Input_Script::Line &line, const uint32_t step, Mouse_Player &mouse) {
  // One call per pass, steps 0 to 5: press, four moves, release. Dragging from (0, 0) to (40, 80)
  // moves to (10, 20), (20, 40), (30, 60) and (40, 80), so the button goes up where the last move
  // ended.
  if (step == 0) {
    mouse.Move(line.x, line.y);
    mouse.Press(line.x, line.y, LEFT_BUTTON, LEFT_BUTTON_FLAG);
  } else if (step <= DRAG_MOVES) {
    mouse.Move(Between(line.x, line.toX, step, DRAG_MOVES), Between(line.y, line.toY, step, DRAG_MOVES));
  } else {
    mouse.Release(line.toX, line.toY, LEFT_BUTTON, LEFT_BUTTON_FLAG);
  }
}

// Every click starts with a move, so that the cursor is where the button
// goes down, as it is for a player.
void Play_Mouse(const Input_Script::Line &line, Mouse_Player &mouse) {
  mouse.Move(line.x, line.y);
  switch (line.command) {
    case Command::Down:
      mouse.Press(line.x, line.y, LEFT_BUTTON, LEFT_BUTTON_FLAG);
      break;
    case Command::Up:
      mouse.Release(line.x, line.y, LEFT_BUTTON, LEFT_BUTTON_FLAG);
      break;
    case Command::Right_Down:
      mouse.Press(line.x, line.y, RIGHT_BUTTON, RIGHT_BUTTON_FLAG);
      break;
    case Command::Right_Up:
      mouse.Release(line.x, line.y, RIGHT_BUTTON, RIGHT_BUTTON_FLAG);
      break;
    case Command::Click:
      mouse.Press(line.x, line.y, LEFT_BUTTON, LEFT_BUTTON_FLAG);
      mouse.Release(line.x, line.y, LEFT_BUTTON, LEFT_BUTTON_FLAG);
      break;
    case Command::Right_Click:
      mouse.Press(line.x, line.y, RIGHT_BUTTON, RIGHT_BUTTON_FLAG);
      mouse.Release(line.x, line.y, RIGHT_BUTTON, RIGHT_BUTTON_FLAG);
      break;
    case Command::Double_Click:
      mouse.Press(line.x, line.y, LEFT_BUTTON, LEFT_BUTTON_FLAG);
      mouse.Release(line.x, line.y, LEFT_BUTTON, LEFT_BUTTON_FLAG);
      // The second press arrives as a double click message in place of a button down one, so the
      // sequence is down, up, double click, up.
      mouse.Press_Again(line.x, line.y);
      mouse.Release(line.x, line.y, LEFT_BUTTON, LEFT_BUTTON_FLAG);
      break;
    default:
      break;
  }
}

// Each character of a text is typed.
void Play_Keyboard(const Input_Script::Line &line, const Input_Script::Message_Poster &post) {
  platform::Window_Message message;
  message.repeat = 1;
  switch (line.command) {
    case Command::Text:
      message.code = Code::Char;
      // The one message is reused with a new character each time. No key goes down or up for it,
      // so nothing here depends on a keyboard layout.
      for (const char32_t c : line.text) {
        message.character = static_cast<uint32_t>(c);
        post(message);
      }
      break;
    case Command::Quit:
      message.code = Code::Close;
      post(message);
      break;
    case Command::Compose:
      message.code = Code::Text_Editing;
      // The whole composition goes in one message, unlike typed text, and x is its length. An
      // empty text still posts one, which is how a script ends a composition.
      for (const char32_t c : line.text) {
        message.text.push_back(static_cast<wchar_t>(c));
      }
      message.x = static_cast<int32_t>(message.text.size());
      post(message);
      break;
    default:
      break;
  }
}

}  // namespace

uint32_t Input_Script::Pass_Count(const Line &line) {
  switch (line.command) {
    // The press and the release come on top of the moves: 4 + 2 = 6 passes, matching the steps of
    // Play_Drag.
    case Command::Drag: return DRAG_MOVES + 2;
    // For a wait this is its length, for the two waits on a text the largest number of passes they
    // may look. The waits on game time and on a file keep their own limits by the clock and do not
    // come here.
    case Command::Wait:
    case Command::Wait_For:
    case Command::Wait_Gone: return static_cast<uint32_t>(line.count);
    default: return 1;
  }
}

bool Input_Script::Waiting() const {
  if (failed || next == lines.size()) {
    return false;
  }
  // True for the lines whose end depends on something outside the script. A plain wait is not
  // among them, since it ends by counting passes.
  switch (lines[next].command) {
    case Command::Wait_For:
    case Command::Wait_Gone:
    case Command::Wait_Time:
    case Command::Wait_File: return true;
    default: return false;
  }
}

Input_Script::Pass Input_Script::Play_Pass(const Message_Poster &post, const Frame_Reader &readFrame) {
  // Without a finder no text is ever found: a click on a text fails at once, waitfor fails when
  // its passes run out, and waitgone is met immediately.
  return Play_Pass(post, readFrame, Text_Finder());
}

Input_Script::Pass Input_Script::Play_Pass(const Message_Poster &post, const Frame_Reader &readFrame,
                                           const Text_Finder &find) {
  if (failed) {
    return Pass::Failed;
  }
  if (next == lines.size()) {
    return Pass::Ended;
  }
  // Stays valid after next moves on, as playing does not change lines; the last statement still
  // reads it.
  const Line &line = lines[next];
  Mouse_Player mouse(post, heldButtons, Modifier_Key_Flags(heldKeys), cursorKnown, cursorX, cursorY);
  // The button goes down where the cursor already stands. A cursor
  // elsewhere moves there first, and a pass goes by before the button, so
  // that the game has seen and worked out what lies under it (a unit, the
  // minimap), as it has for a player's hand.
  const auto bringCursor = [this, &mouse](const int32_t x, const int32_t y) {
    // Returns true while the click must hold off. A distant cursor costs one pass for the move and
    // MOVE_SETTLE_PASSES more before the button goes down. The caller returns without touching
    // step, so the line remains the current one. A move line to the same place sets no settling,
    // and the click after it goes ahead at once.
    if (!cursorKnown || cursorX != x || cursorY != y) {
      mouse.Move(x, y);
      settling = MOVE_SETTLE_PASSES;
      return true;
    }
    if (settling > 0) {
      --settling;
      return true;
    }
    return false;
  };
  switch (line.command) {
    case Command::Down:
    case Command::Up:
    case Command::Right_Down:
    case Command::Right_Up:
    case Command::Click:
    case Command::Right_Click:
    case Command::Double_Click:
      if (bringCursor(line.x, line.y)) {
        return Pass::Playing;
      }
      Play_Mouse(line, mouse);
      break;
    case Command::Move:
      Play_Mouse(line, mouse);
      break;
    case Command::Drag:
      Play_Drag(line, step, mouse);
      break;
    case Command::Wheel:
      mouse.Wheel(line.count);
      break;
    case Command::Click_Text: {
      Text_Place place;
      // Searched again on each pass, also while the cursor settles. If the text has moved
      // meanwhile, bringCursor sees a new place and starts over; if it has vanished, the line
      // fails.
      if (!Find_Text(line, find, place)) {
        return Fail_Not_Shown(line);
      }
      Line click = line;
      click.command = Command::Click;
      // Without an offset the middle is aimed at: a text from 100 to 140 is clicked at 120. With
      // an offset of 5 it is clicked at 105.
      click.x = line.offset ? place.left + line.x : place.left + (place.right - place.left) / 2;
      click.y = line.offset ? place.top + line.y : place.top + (place.bottom - place.top) / 2;
      if (bringCursor(click.x, click.y)) {
        return Pass::Playing;
      }
      Play_Mouse(click, mouse);
      break;
    }
    case Command::Wait_Time:
      return Play_Wait_Time(line);
    case Command::Wait_File:
      return Play_Wait_File(line);
    case Command::Wait_For: {
      Text_Place place;
      // A text that shows ends the line early, so step is put back here instead of by the count at
      // the end.
      if (Find_Text(line, find, place)) {
        step = 0;
        ++next;
        return Pass::Playing;
      }
      // With a count of 3 the text is looked for at steps 0, 1 and 2, and the third miss fails.
      // The line therefore never runs out by the common count below, which would pass it as done.
      if (step + 1 >= Pass_Count(line)) {
        return Fail_Not_Shown(line);
      }
      break;
    }
    case Command::Wait_Gone: {
      Text_Place place;
      if (!Find_Text(line, find, place)) {
        step = 0;
        ++next;
        return Pass::Playing;
      }
      if (step + 1 >= Pass_Count(line)) {
        return Fail_Still_Shown(line);
      }
      break;
    }
    case Command::Screenshot:
      if (!Take_Screenshot(line, readFrame)) {
        failed = true;
        return Pass::Failed;
      }
      break;
    case Command::Wait:
      break;
    case Command::Key:
      Play_Key(line, heldKeys, post);
      break;
    case Command::Key_Down:
      Post_Key(post, Code::Key_Down, line.key);
      // Kept for later passes: mouse messages then carry the flag of a held Shift or Ctrl, and
      // Play_Key leaves the key alone.
      heldKeys.push_back(line.key);
      break;
    case Command::Key_Up:
      Post_Key(post, Code::Key_Up, line.key);
      std::erase(heldKeys, line.key);
      break;
    default:
      Play_Keyboard(line, post);
      break;
  }
  // Common end of the lines that break out of the switch: those of one pass are done now, a drag
  // or a wait when its last pass has been played.
  if (++step == Pass_Count(line)) {
    step = 0;
    ++next;
  }
  return line.command == Command::Quit ? Pass::Quit : Pass::Playing;
}

// Only game time counts: the clock's advance between passes while a game
// runs, so that a game replaced or loaded meanwhile neither counts its
// clock's jump nor stops the wait. Outside a game no game time comes: the
// line fails at once. A game still loading is given the grace to run, and
// a wait whose game ended fails once no game has run for the grace,
// whatever time it waits for.
Input_Script::Pass Input_Script::Play_Wait_Time(const Line &line) {
  // The clock is an optional function; without one the wait could not end, so the line fails right
  // away.
  if (!gameClock) {
    error = "line " + std::to_string(line.number) + ": 'waittime' has no game clock to read here";
    failed = true;
    return Pass::Failed;
  }
  const uint32_t nowMs = wallClock ? wallClock() : platform::GetTickCount();
  uint32_t gameMs = 0;
  const bool running = gameClock(gameMs);
  if (step == 0) {
    // Asked on the first pass alone: a game that is open but not running yet may still be loading,
    // and is left to the grace period below.
    if (!running && !(gamePresence && gamePresence())) {
      error = "line " + std::to_string(line.number) + ": 'waittime' waits on a running game's clock, and no game is open";
      failed = true;
      return Pass::Failed;
    }
    waitBeganMs = nowMs;
    gameSeenMs = nowMs;
    waitedMs = 0;
    gameClockRead = false;
  }
  if (running) {
    // Adds up the advance between two passes in a row that both read the clock. Readings of 5000
    // and 5040, a pass without a running game, then 90000 and 90030 give 40 + 30 = 70 ms. A clock
    // that went back adds nothing for that pass.
    if (gameClockRead && gameMs >= lastGameMs) {
      waitedMs += gameMs - lastGameMs;
    }
    gameClockRead = true;
    lastGameMs = gameMs;
    gameSeenMs = nowMs;
  } else {
    gameClockRead = false;
  }
  // Tested before both time limits, so a wait fulfilled on this very pass succeeds however late it
  // is.
  if (waitedMs >= static_cast<uint64_t>(line.count)) {
    step = 0;
    ++next;
    return Pass::Playing;
  }
  // The unsigned difference stays right when the 32-bit tick count wraps: 10 - 4294967290 gives
  // 16.
  if (!running && nowMs - gameSeenMs > WAIT_TIME_GRACE_MS) {
    char text[160];
    std::snprintf(text, sizeof text,
                  ": the game's clock advanced %.3f of %.3f seconds, and no game has run for %.1f seconds",
                  static_cast<double>(waitedMs) / 1000.0, line.count / 1000.0, (nowMs - gameSeenMs) / 1000.0);
    error = "line " + std::to_string(line.number) + text;
    failed = true;
    return Pass::Failed;
  }
  // Limits a wait whose game runs but whose clock creeps or stands still: the longer the game time
  // asked for, the more real time it gets. The braces widen the product to 64 bits before it is
  // taken.
  const uint64_t limitMs = WAIT_TIME_GRACE_MS + uint64_t{WAIT_TIME_SLACK} * static_cast<uint64_t>(line.count);
  const uint32_t spentMs = nowMs - waitBeganMs;
  if (spentMs > limitMs) {
    char text[160];
    std::snprintf(text, sizeof text,
                  ": the game's clock advanced %.3f of %.3f seconds in %.1f seconds; the game is stuck or "
                  "does not run",
                  static_cast<double>(waitedMs) / 1000.0, line.count / 1000.0, spentMs / 1000.0);
    error = "line " + std::to_string(line.number) + text;
    failed = true;
    return Pass::Failed;
  }
  // Here step just marks that the wait has begun, so that the first pass's setup is not repeated.
  ++step;
  return Pass::Playing;
}

// A test that stops and starts programs around the script tells it when
// it may go on by making a file: the moment it says so, not a number of
// passes that a fast machine runs through before the test has acted.
Input_Script::Pass Input_Script::Play_Wait_File(const Line &line) {
  const uint32_t nowMs = wallClock ? wallClock() : platform::GetTickCount();
  if (step == 0) {
    waitBeganMs = nowMs;
  }
  // With an error code exists does not throw; a path that cannot be examined counts as not there
  // yet, and the wait goes on.
  std::error_code ignored;
  if (std::filesystem::exists(line.file, ignored)) {
    step = 0;
    ++next;
    return Pass::Playing;
  }
  // Reached after the look for the file, so one that appears late but before this pass still
  // counts.
  if (nowMs - waitBeganMs > WAIT_FILE_MS) {
    error = "line " + std::to_string(line.number) + ": no file \"" + Printable_Text(line.file) + "\" within " +
            std::to_string(WAIT_FILE_MS / 1000) + " seconds";
    failed = true;
    return Pass::Failed;
  }
  ++step;
  return Pass::Playing;
}

bool Input_Script::Find_Text(const Line &line, const Text_Finder &find, Text_Place &place) {
  // An empty finder counts as not found. The place is to be used just when this returns true.
  return find && find(std::wstring(line.text.begin(), line.text.end()), place);
}

Input_Script::Pass Input_Script::Fail_Not_Shown(const Line &line) {
  const std::wstring wide(line.text.begin(), line.text.end());
  // The text comes from the script, so it is made printable before it goes into a message.
  error = "line " + std::to_string(line.number) + ": no \"" + Printable_Utf8(wide) + "\"";
  failed = true;
  return Pass::Failed;
}

Input_Script::Pass Input_Script::Fail_Still_Shown(const Line &line) {
  const std::wstring wide(line.text.begin(), line.text.end());
  error = "line " + std::to_string(line.number) + ": \"" + Printable_Utf8(wide) + "\" still shows";
  failed = true;
  return Pass::Failed;
}

bool Input_Script::Take_Screenshot(const Line &line, const Frame_Reader &readFrame) {
  Bitmap frame;
  // The reader may be empty, as in a run without a picture to read; that is reported like a reader
  // that returns false. Take_Screenshot sets error but leaves failed to Play_Pass.
  if (!readFrame || !readFrame(frame)) {
    error = "line " + std::to_string(line.number) + ": no frame to write to \"" + Printable_Text(line.file) + "\"";
    return false;
  }
  if (!Png_File::Save(frame, line.file)) {
    error = "line " + std::to_string(line.number) + ": \"" + Printable_Text(line.file) + "\" could not be written";
    return false;
  }
  return true;
}
