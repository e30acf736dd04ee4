/*
 * Drives an input script from its text to the window messages it posts, and checks both ends. A
 * line goes through Parse_Line alone, or a whole script through Parse or Load, and Play_Pass then
 * plays it pass by pass into a Recorder that keeps the messages. Cursor, held buttons and held
 * keys carry over from one pass to the next, so the number of Play_Pass calls before a check
 * matters as much as the script's text. Fakes stand in for the screen and the clocks; a test moves
 * them by hand between passes, after setting the clocks and parsing the script.
 */
#include "PelmWindows/Input_Script.h"
#include "tests/core/Temp_Directory.h"

#include "v/Structures/Bitmap.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace input_script_test {

namespace {

using Code = platform::Window_Message_Code;
using Command = Input_Script::Command;

// A table of accepted lines with the fields each must fill. Command words are written in small
// letters, while key names are matched in either case: 'key a' and 'key Z' give the codes of the
// capitals, and 'key f12' works like 'key F12'. The coordinate, wheel and wait cases sit on the
// ends of their ranges, so a bound that shrinks by one fails here.
TEST(Input_Script, ReadsEveryCommand) {
  const struct {
    const char *text;
    Command command;
    // The numbers a command does not take stay 0 in the table. Wheel and wait share count: 'wheel
    // -100' puts -100 there and 'wait 1' puts 1, while x and y stay 0.
    int32_t x, y, toX, toY, count;
    uint32_t key;
  } cases[] = {
      {"move 10 20", Command::Move, 10, 20, 0, 0, 0, 0},
      {"  click\t-32768 32767  ", Command::Click, -32768, 32767, 0, 0, 0, 0},
      {"rclick 1 2 # context menu", Command::Right_Click, 1, 2, 0, 0, 0, 0},
      {"dblclick 3 4\r", Command::Double_Click, 3, 4, 0, 0, 0, 0},
      {"down 5 6", Command::Down, 5, 6, 0, 0, 0, 0},
      {"up 7 8", Command::Up, 7, 8, 0, 0, 0, 0},
      {"rdown 9 10", Command::Right_Down, 9, 10, 0, 0, 0, 0},
      {"rup 11 12", Command::Right_Up, 11, 12, 0, 0, 0, 0},
      {"drag 100 60 180 100", Command::Drag, 100, 60, 180, 100, 0, 0},
      {"wheel -100", Command::Wheel, 0, 0, 0, 0, -100, 0},
      {"wheel 100", Command::Wheel, 0, 0, 0, 0, 100, 0},
      {"wait 1", Command::Wait, 0, 0, 0, 0, 1, 0},
      {"wait 5184000", Command::Wait, 0, 0, 0, 0, 5184000, 0},
      {"key a", Command::Key, 0, 0, 0, 0, 0, 'A'},
      {"key Z", Command::Key, 0, 0, 0, 0, 0, 'Z'},
      {"key 7", Command::Key, 0, 0, 0, 0, 0, '7'},
      {"key Enter", Command::Key, 0, 0, 0, 0, 0, 0x0D},
      {"key escape", Command::Key, 0, 0, 0, 0, 0, 0x1B},
      {"key Tab", Command::Key, 0, 0, 0, 0, 0, 0x09},
      {"key Backspace", Command::Key, 0, 0, 0, 0, 0, 0x08},
      {"key Delete", Command::Key, 0, 0, 0, 0, 0, 0x2E},
      {"key Home", Command::Key, 0, 0, 0, 0, 0, 0x24},
      {"key End", Command::Key, 0, 0, 0, 0, 0, 0x23},
      {"key Left", Command::Key, 0, 0, 0, 0, 0, 0x25},
      {"key Up", Command::Key, 0, 0, 0, 0, 0, 0x26},
      {"key Right", Command::Key, 0, 0, 0, 0, 0, 0x27},
      {"key Down", Command::Key, 0, 0, 0, 0, 0, 0x28},
      {"key Space", Command::Key, 0, 0, 0, 0, 0, 0x20},
      {"key F1", Command::Key, 0, 0, 0, 0, 0, 0x70},
      {"key f12", Command::Key, 0, 0, 0, 0, 0, 0x7B},
      {"key NumPlus", Command::Key, 0, 0, 0, 0, 0, 0x6B},
      {"key numminus", Command::Key, 0, 0, 0, 0, 0, 0x6D},
      {"quit", Command::Quit, 0, 0, 0, 0, 0, 0},
  };
  for (const auto &c : cases) {
    // A fresh line for each case, so that the zeros of the table test the defaults of Line and not
    // what an earlier case left behind.
    Input_Script::Line line;
    std::string why;
    // The assertion leaves the test at the first line that is refused, since the fields of a
    // refused line say nothing; the later cases are then not tried.
    ASSERT_EQ(Input_Script::Parse_Line(c.text, line, why), Input_Script::Parsed::Command) << c.text << ": " << why;
    EXPECT_EQ(line.command, c.command) << c.text;
    EXPECT_EQ(line.x, c.x) << c.text;
    EXPECT_EQ(line.y, c.y) << c.text;
    EXPECT_EQ(line.toX, c.toX) << c.text;
    EXPECT_EQ(line.toY, c.toY) << c.text;
    EXPECT_EQ(line.count, c.count) << c.text;
    EXPECT_EQ(line.key, c.key) << c.text;
  }
}

// A hash inside the quotes belongs to the text, one after the closing quote starts a comment. The
// text comes out as code points: the seven UTF-8 bytes after 'Gr' become three characters. A
// screenshot's file name has no quotes, may hold blanks inside, and loses the blanks before its
// comment.
TEST(Input_Script, ReadsQuotedTextsAndFileNames) {
  const struct {
    const char *text;
    // A case fills either typed or file and leaves the other empty, so each command is also
    // checked not to write into the other's field.
    std::u32string typed;
    std::string file;
  } cases[] = {
      {R"(text "Hello, world")", U"Hello, world", ""},
      {R"(text "a # b" # typed with its hash)", U"a # b", ""},
      {R"(text  "say \"hi\" \\ ok")", U"say \"hi\" \\ ok", ""},
      {"text \"Gr\xC3\xBC\xC3\x9F\xE2\x82\xAC\"", U"Gr\u00fc\u00df\u20ac", ""},
      {"screenshot shots/first frame.png  # kept", U"", "shots/first frame.png"},
  };
  for (const auto &c : cases) {
    Input_Script::Line line;
    std::string why;
    ASSERT_EQ(Input_Script::Parse_Line(c.text, line, why), Input_Script::Parsed::Command) << c.text << ": " << why;
    EXPECT_EQ(line.text, c.typed) << c.text;
    EXPECT_EQ(line.file, c.file) << c.text;
  }
}

// Nothing is a result of its own, apart from Command and Bad, so a blank line is neither played
// nor refused. The lone carriage return is what a blank line of a file with CRLF line ends leaves
// behind.
TEST(Input_Script, BlankAndCommentLinesAreNoCommand) {
  for (const char *text : {"", "   \t", "# a comment", "   # indented", "\r"}) {
    Input_Script::Line line;
    std::string why;
    EXPECT_EQ(Input_Script::Parse_Line(text, line, why), Input_Script::Parsed::Nothing) << '"' << text << '"';
  }
}

// The reasons are compared word for word, so a changed wording must be changed here too. The cases
// lie just outside the ranges, such as 32768 for a coordinate or 101 for the wheel. An escaped
// quote does not close a text, and a backslash as the last character is refused as a bad escape,
// not as a missing quote.
TEST(Input_Script, RefusesBadLinesSayingWhy) {
  const struct {
    std::string text;
    // Null marks a line that must be accepted. 'click 1 2#3' is one: the hash starts a comment
    // even without a blank before it. The other is the longest line: 'move 1 2 ' has 9 characters,
    // so 4096 - 9 blanks fill it to exactly 4096, and 4096 - 8 make it one too long.
    const char *why;
  } cases[] = {
      {"jump 1 2", "unknown command 'jump'"},
      {"Move 1 2", "unknown command 'Move'"},
      {"move 1", "'move' takes 2 numbers"},
      {"move 1 2 3", "'move' takes 2 numbers"},
      {"move 1 y", "'y' is not a whole number from -32768 to 32767"},
      {"move 1.5 2", "'1.5' is not a whole number from -32768 to 32767"},
      {"click 32768 0", "'32768' is not a whole number from -32768 to 32767"},
      {"click -32769 0", "'-32769' is not a whole number from -32768 to 32767"},
      {"drag 1 2 3", "'drag' takes 4 numbers"},
      {"wheel 101", "'101' is not a whole number from -100 to 100"},
      {"wheel -101", "'-101' is not a whole number from -100 to 100"},
      {"wait 0", "'0' is not a whole number from 1 to 5184000"},
      {"wait 5184001", "'5184001' is not a whole number from 1 to 5184000"},
      {"wait 99999999999", "'99999999999' is not a whole number from 1 to 5184000"},
      {"key", "'key' takes one key name"},
      {"key A B", "'key' takes one key name"},
      {"key F13", "unknown key 'F13'"},
      {"key F0", "unknown key 'F0'"},
      {"key F01", "unknown key 'F01'"},
      {"key Return", "unknown key 'Return'"},
      {"key !", "unknown key '!'"},
      {"text hello", "'text' takes a text in double quotes"},
      {"compose ka", "'compose' takes a text in double quotes"},
      {"text \"open", "the text has no closing quote"},
      {"text \"a\\\"", "the text has no closing quote"},
      {"text \"a\\n\"", "only \\\" and \\\\ may follow a backslash in a text"},
      {"text \"a\\", "only \\\" and \\\\ may follow a backslash in a text"},
      {"text \"a\" b", "something follows the text's closing quote"},
      {"text \"\"", "the text is empty"},
      {"screenshot", "'screenshot' takes a file name"},
      {"screenshot # none", "'screenshot' takes a file name"},
      {"quit now", "'quit' takes 0 numbers"},
      {"click 1 2#3", nullptr},
      {"move 1 2 " + std::string(4096 - 9, ' '), nullptr},
      {"move 1 2 " + std::string(4096 - 8, ' '), "line longer than 4096 characters"},
  };
  for (const auto &c : cases) {
    Input_Script::Line line;
    std::string why;
    const Input_Script::Parsed parsed = Input_Script::Parse_Line(c.text, line, why);
    if (c.why == nullptr) {
      // Names the case by its size, since an accepted case may be a line of 4096 characters,
      // mostly blanks.
      EXPECT_EQ(parsed, Input_Script::Parsed::Command) << c.text.size() << ": " << why;
      continue;
    }
    EXPECT_EQ(parsed, Input_Script::Parsed::Bad) << c.text;
    EXPECT_EQ(why, c.why) << c.text;
  }
}

// Line numbers count the lines of the source, with blank and comment lines included, while Lines()
// holds the commands alone. Here the move is entry 0 with number 2 and the click entry 1 with
// number 4.
TEST(Input_Script, NamesTheFirstBadLineAndKeepsNothing) {
  Input_Script script;
  ASSERT_TRUE(script.Parse("# demo\nmove 1 2\n\nclick 3 4\n"));
  ASSERT_EQ(script.Lines().size(), 2u);
  EXPECT_EQ(script.Lines()[0].number, 2u);
  EXPECT_EQ(script.Lines()[1].number, 4u);

  // Both the third and the fourth line are bad, and the error names the earlier one. The lines end
  // in CRLF, which must not change the count or the argument check.
  EXPECT_FALSE(script.Parse("move 1 2\r\n# fine\r\nclick 3\r\nbogus\r\n"));
  EXPECT_EQ(script.Error(), "line 3: 'click' takes 2 numbers");
  // The two lines are those of the script parsed before. Had the refused script left its valid
  // first move behind, the size would be 1 in its place or 3 added to it.
  EXPECT_EQ(script.Lines().size(), 2u);
}

// Load has two forms of error. A bad line gives the bare path, a colon and the error of Parse; a
// file that is too long or cannot be read gives the path in quotes and the reason.
TEST(Input_Script, LoadNamesTheFile) {
  // A folder of its own: the test's processes may run side by side.
  const Temp_Directory area;
  const std::filesystem::path folder = area.path;
  const std::string path = (folder / "bad.txt").string();
  // The stream is a temporary, closed at the end of this statement, so the text is in the file
  // before Load opens it. A named stream would have to be closed first.
  std::ofstream(path) << "wait 2\nkey Hyper\n";
  Input_Script script;
  EXPECT_FALSE(script.Load(path));
  EXPECT_EQ(script.Error(), path + ": line 2: unknown key 'Hyper'");
  // The longest script is 16 MiB: here of comment lines and a last move.
  const std::string longest = (folder / "longest.txt").string();
  // One line is 1 + 1022 + 1 = 1024 bytes, well under the limit of 4096 characters a line, so that
  // the file's size alone is put to the test.
  const std::string line = "#" + std::string(1022, '-') + "\n";
  std::string text;
  // Nine bytes are kept free for the closing 'move 1 2' and its newline. With the limit of
  // 16777216 bytes the loop stops after 16383 lines, at 16776192 bytes.
  while (text.size() + line.size() <= Input_Script::FILE_SIZE_MAX - 9) {
    text += line;
  }
  // The gap of 16777216 - 9 - 16776192 = 1015 bytes is filled with empty lines, which are no
  // commands, and the move then ends the text exactly on the limit.
  text += std::string(Input_Script::FILE_SIZE_MAX - 9 - text.size(), '\n') + "move 1 2\n";
  ASSERT_EQ(text.size(), Input_Script::FILE_SIZE_MAX);
  // Binary mode keeps the newlines as single bytes on every platform; a translated newline would
  // push the file over the limit.
  std::ofstream(longest, std::ios::binary) << text;
  EXPECT_TRUE(script.Load(longest)) << script.Error();
  EXPECT_EQ(script.Lines().size(), 1u);
  // Opening the stream again empties the file first, so this writes the same text with one byte
  // more, the smallest size that must be refused.
  std::ofstream(longest, std::ios::binary) << text << '\n';
  EXPECT_FALSE(script.Load(longest));
  EXPECT_EQ(script.Error(), "\"" + longest + "\" is longer than 16777216 bytes");
  EXPECT_FALSE(script.Load((folder / "missing.txt").string()));
  EXPECT_EQ(script.Error(), "\"" + (folder / "missing.txt").string() + "\" cannot be read");
}

// What one pass posted, in order.
struct Recorder {
  // Messages add up over the passes until a test clears them, so a test that looks at one pass
  // alone clears before it or uses a new recorder.
  std::vector<platform::Window_Message> messages;
  // The returned function holds a pointer to this recorder and not a copy of it. The recorder must
  // outlive the function, and a copy of the recorder gets no messages through it.
  Input_Script::Message_Poster Poster() {
    return [this](const platform::Window_Message &message) { messages.push_back(message); };
  }
};

// The part of a mouse message the tests compare. The button is 1 for left and 3 for right, but in
// flags, compared with keyFlags, the held left button is 1 and the held right one 2; the two
// numberings must not be mixed.
struct Expected {
  Code code;
  int32_t x, y;
  uint32_t button, flags;
};

void Expect_Messages(const std::vector<platform::Window_Message> &messages, const std::vector<Expected> &expected,
                     const char *what) {
  // The size is asserted before the loop, which indexes both lists. The assertion leaves this
  // helper alone and not the calling test, so the caller goes on after a failure.
  ASSERT_EQ(messages.size(), expected.size()) << what;
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(messages[i].code, expected[i].code) << what << " #" << i;
    EXPECT_EQ(messages[i].x, expected[i].x) << what << " #" << i;
    EXPECT_EQ(messages[i].y, expected[i].y) << what << " #" << i;
    EXPECT_EQ(messages[i].button, expected[i].button) << what << " #" << i;
    EXPECT_EQ(messages[i].keyFlags, expected[i].flags) << what << " #" << i;
  }
}

// A button command posts a move to its place first, then the button. A press carries its own
// button's flag as already held, and a release no longer carries it. In a double click the second
// press is the Mouse_Double_Click message, so the order is down, up, double click, up.
TEST(Input_Script, ClicksMoveFirstAndCarryTheButtonsKeyFlag) {
  const struct {
    const char *line;
    std::vector<Expected> expected;
  } cases[] = {
      {"move 5 6", {{Code::Mouse_Move, 5, 6, 0, 0}}},
      {"click 5 6", {{Code::Mouse_Move, 5, 6, 0, 0}, {Code::Mouse_Button_Down, 5, 6, 1, 1},
                     {Code::Mouse_Button_Up, 5, 6, 1, 0}}},
      {"rclick 5 6", {{Code::Mouse_Move, 5, 6, 0, 0}, {Code::Mouse_Button_Down, 5, 6, 3, 2},
                      {Code::Mouse_Button_Up, 5, 6, 3, 0}}},
      {"rdown 5 6", {{Code::Mouse_Move, 5, 6, 0, 0}, {Code::Mouse_Button_Down, 5, 6, 3, 2}}},
      {"rup 5 6", {{Code::Mouse_Move, 5, 6, 0, 0}, {Code::Mouse_Button_Up, 5, 6, 3, 0}}},
      {"dblclick 5 6", {{Code::Mouse_Move, 5, 6, 0, 0}, {Code::Mouse_Button_Down, 5, 6, 1, 1},
                        {Code::Mouse_Button_Up, 5, 6, 1, 0}, {Code::Mouse_Double_Click, 5, 6, 1, 1},
                        {Code::Mouse_Button_Up, 5, 6, 1, 0}}},
  };
  for (const auto &c : cases) {
    // From where the cursor already stands, one pass; from elsewhere, the
    // move has a pass of its own first, and the next pass is quiet.
    for (const bool movedThere : {true, false}) {
      // The first line sets where the cursor stands: on the target at 5 6, or one pixel beside it
      // at 5 7. The second line is the one under test.
      Input_Script script;
      ASSERT_TRUE(script.Parse(std::string(movedThere ? "move 5 6\n" : "move 5 7\n") + c.line));
      Recorder recorder;
      EXPECT_EQ(script.Play_Pass(recorder.Poster(), {}), Input_Script::Pass::Playing);
      // The move of the first line is checked nowhere here, so it is dropped to leave the messages
      // of the tested line alone.
      recorder.messages.clear();
      // More than one expected message means a button command. From 5 7, 'click 5 6' takes three
      // passes: the move, a quiet one, then move, press and release. A plain 'move 5 6' has one
      // expected message and needs no pass before it.
      if (!movedThere && c.expected.size() > 1) {
        EXPECT_EQ(script.Play_Pass(recorder.Poster(), {}), Input_Script::Pass::Playing);
        Expect_Messages(recorder.messages, {{Code::Mouse_Move, 5, 6, 0, 0}}, c.line);
        recorder.messages.clear();
        // A pass for the game to see the cursor there.
        EXPECT_EQ(script.Play_Pass(recorder.Poster(), {}), Input_Script::Pass::Playing);
        EXPECT_TRUE(recorder.messages.empty()) << c.line;
      }
      EXPECT_EQ(script.Play_Pass(recorder.Poster(), {}), Input_Script::Pass::Playing);
      Expect_Messages(recorder.messages, c.expected, c.line);
      // The pass that plays the last line still reports Playing; Ended comes with the pass after
      // it.
      EXPECT_EQ(script.Play_Pass(recorder.Poster(), {}), Input_Script::Pass::Ended);
    }
  }
  // A script's first button knows no cursor yet: it moves first too.
  Input_Script script;
  // The target is 0 0 on purpose: a cursor position that merely started as zeros would look as if
  // it were there already, and the press would come without its approach.
  ASSERT_TRUE(script.Parse("click 0 0"));
  Recorder recorder;
  script.Play_Pass(recorder.Poster(), {});
  Expect_Messages(recorder.messages, {{Code::Mouse_Move, 0, 0, 0, 0}}, "first click");
}

// Ten passes play six lines, since the two button commands away from the cursor take three passes
// each: 1 + 1 + 1 + 3 + 3 + 1 = 10. The left button stays down from the second line to the fifth,
// so the moves between carry flag 1. The right click on top gives 1 + 2 = 3 on its press and falls
// back to 1 on its release.
TEST(Input_Script, MovesWhileAButtonIsDownCarryItsFlag) {
  Input_Script script;
  ASSERT_TRUE(script.Parse("move 10 10\ndown 10 10\nmove 20 10\nrclick 30 10\nup 40 10\nmove 50 10\n"));
  Recorder recorder;
  for (int i = 0; i < 10; ++i) {
    script.Play_Pass(recorder.Poster(), {});
  }
  Expect_Messages(recorder.messages,
                  {{Code::Mouse_Move, 10, 10, 0, 0},
                   {Code::Mouse_Move, 10, 10, 0, 0},
                   {Code::Mouse_Button_Down, 10, 10, 1, 1},
                   {Code::Mouse_Move, 20, 10, 0, 1},
                   {Code::Mouse_Move, 30, 10, 0, 1},
                   {Code::Mouse_Move, 30, 10, 0, 1},
                   {Code::Mouse_Button_Down, 30, 10, 3, 3},
                   {Code::Mouse_Button_Up, 30, 10, 3, 1},
                   {Code::Mouse_Move, 40, 10, 0, 1},
                   {Code::Mouse_Move, 40, 10, 0, 1},
                   {Code::Mouse_Button_Up, 40, 10, 1, 0},
                   {Code::Mouse_Move, 50, 10, 0, 0}},
                  "held left button");
}

// A drag is one press pass, four move passes and one release pass. Its steps are quarters of the
// way, rounded down: x goes 81 pixels, so 20.25, 40.5 and 60.75 give 120, 140 and 160; y goes 39,
// so 9.75, 19.5 and 29.25 give 69, 79 and 89. The fourth step lands on 181 99 exactly, without a
// rounding error adding up.
TEST(Input_Script, DragsOverSixPassesAndLandsExactly) {
  Input_Script script;
  ASSERT_TRUE(script.Parse("drag 100 60 181 99\nquit\n"));
  std::vector<std::vector<platform::Window_Message>> passes;
  for (int i = 0; i < 6; ++i) {
    // A recorder for each pass, so that the test also sees how the messages are spread over the
    // passes and not their order alone.
    Recorder recorder;
    EXPECT_EQ(script.Play_Pass(recorder.Poster(), {}), Input_Script::Pass::Playing) << i;
    passes.push_back(recorder.messages);
  }
  // Unlike a click, the drag presses in its first pass even though the script knows no cursor
  // position yet; the move to the start goes out just before the press.
  Expect_Messages(passes[0], {{Code::Mouse_Move, 100, 60, 0, 0}, {Code::Mouse_Button_Down, 100, 60, 1, 1}}, "press");
  Expect_Messages(passes[1], {{Code::Mouse_Move, 120, 69, 0, 1}}, "move 1");
  Expect_Messages(passes[2], {{Code::Mouse_Move, 140, 79, 0, 1}}, "move 2");
  Expect_Messages(passes[3], {{Code::Mouse_Move, 160, 89, 0, 1}}, "move 3");
  Expect_Messages(passes[4], {{Code::Mouse_Move, 181, 99, 0, 1}}, "move 4");
  Expect_Messages(passes[5], {{Code::Mouse_Button_Up, 181, 99, 1, 0}}, "release");
  Recorder last;
  // The quit posts Close to the window and also returns Quit, so both the window and the caller of
  // Play_Pass hear of the end.
  EXPECT_EQ(script.Play_Pass(last.Poster(), {}), Input_Script::Pass::Quit);
  ASSERT_EQ(last.messages.size(), 1u);
  EXPECT_EQ(last.messages[0].code, Code::Close);
}

// One script played through in order: each block below depends on the passes before it. The key is
// pass 1, the text 2, the move 3, the press 4, the wheel 5, the wait 6 to 8 and the last move 9.
TEST(Input_Script, TypesKeysTextAndWheelNotches) {
  Input_Script script;
  ASSERT_TRUE(script.Parse("key Enter\ntext \"a\xE2\x82\xAC\"\nmove 1 1\ndown 1 1\nwheel -2\nwait 3\nmove 1 1\n"));
  Recorder recorder;
  script.Play_Pass(recorder.Poster(), {});
  ASSERT_EQ(recorder.messages.size(), 2u);
  EXPECT_EQ(recorder.messages[0].code, Code::Key_Down);
  EXPECT_EQ(recorder.messages[0].key, 0x0Du);
  EXPECT_EQ(recorder.messages[0].repeat, 1u);
  EXPECT_EQ(recorder.messages[1].code, Code::Key_Up);
  EXPECT_EQ(recorder.messages[1].key, 0x0Du);

  recorder.messages.clear();
  script.Play_Pass(recorder.Poster(), {});
  // A text is typed in a single pass, one Char message for each character. The three UTF-8 bytes
  // of the second character arrive as the one code 0x20AC.
  ASSERT_EQ(recorder.messages.size(), 2u);
  EXPECT_EQ(recorder.messages[0].code, Code::Char);
  EXPECT_EQ(recorder.messages[0].character, uint32_t{'a'});
  EXPECT_EQ(recorder.messages[1].character, 0x20ACu);

  // Two notches towards the player, turned with the left button held.
  script.Play_Pass(recorder.Poster(), {});
  script.Play_Pass(recorder.Poster(), {});
  recorder.messages.clear();
  script.Play_Pass(recorder.Poster(), {});
  ASSERT_EQ(recorder.messages.size(), 2u);
  // 'wheel -2' becomes two messages of -120 each and not one of -240, so a reader that counts
  // messages sees both notches.
  for (const platform::Window_Message &message : recorder.messages) {
    EXPECT_EQ(message.code, Code::Mouse_Wheel);
    EXPECT_EQ(message.wheelDelta, -120);
    EXPECT_EQ(message.keyFlags, 1u);
  }

  // The wait takes three passes of its own, then the move comes.
  recorder.messages.clear();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(script.Play_Pass(recorder.Poster(), {}), Input_Script::Pass::Playing);
  }
  EXPECT_TRUE(recorder.messages.empty());
  script.Play_Pass(recorder.Poster(), {});
  // The move goes to 1 1, where the cursor already stands, and is posted all the same.
  EXPECT_EQ(recorder.messages.size(), 1u);
}

TEST(Input_Script, ScreenshotWritesTheFrameOrFailsNamingItsLine) {
  const Temp_Directory area;
  const std::filesystem::path folder = area.path;
  const std::string good = (folder / "frame.png").string();
  const std::string bad = (folder / "no such folder" / "frame.png").string();
  Input_Script script;
  ASSERT_TRUE(script.Parse("screenshot " + good + "\n# then\nscreenshot " + bad + "\nquit\n"));
  int reads = 0;
  // Gives a blank frame of 4 by 2 pixels and counts how often it is asked, so the test can tell
  // whether a pass read a frame at all.
  const Input_Script::Frame_Reader reader = [&reads](Bitmap &frame) {
    ++reads;
    return frame.Allocate(4, 2, Pixel_format::Colour_32(true));
  };
  Recorder recorder;
  EXPECT_EQ(script.Play_Pass(recorder.Poster(), reader), Input_Script::Pass::Playing);
  EXPECT_TRUE(std::filesystem::exists(good));
  EXPECT_EQ(script.Play_Pass(recorder.Poster(), reader), Input_Script::Pass::Failed);
  EXPECT_EQ(script.Error(), "line 3: \"" + bad + "\" could not be written");
  // A failed script plays nothing more, not even its quit.
  EXPECT_EQ(script.Play_Pass(recorder.Poster(), reader), Input_Script::Pass::Failed);
  EXPECT_TRUE(recorder.messages.empty());
  // One read for the written frame and one for the frame that could not be written; the pass after
  // the failure asked for none.
  EXPECT_EQ(reads, 2);

  Input_Script blind;
  ASSERT_TRUE(blind.Parse("wait 1\nscreenshot " + good + "\n"));
  // The wait plays without a frame reader, since a reader is needed by a screenshot line alone.
  // The next pass gets a reader that has no frame to give, which fails with another error than a
  // failed write.
  blind.Play_Pass(recorder.Poster(), {});
  EXPECT_EQ(blind.Play_Pass(recorder.Poster(), [](Bitmap &) { return false; }), Input_Script::Pass::Failed);
  EXPECT_EQ(blind.Error(), "line 2: no frame to write to \"" + good + "\"");
  std::filesystem::remove_all(folder);
}

}  // namespace

namespace {

// Windows virtual-key codes, the numbering that key messages use. VK_MENU is the Alt key.
constexpr uint32_t VK_SHIFT = 0x10;
constexpr uint32_t VK_CONTROL = 0x11;
constexpr uint32_t VK_MENU = 0x12;

// Each key message of the messages as (down, key).
std::vector<std::pair<bool, uint32_t>> Keys_Of(const std::vector<platform::Window_Message> &messages) {
  std::vector<std::pair<bool, uint32_t>> keys;
  for (const platform::Window_Message &message : messages) {
    // Other messages are dropped, so the result shows the order of the key messages among
    // themselves and not where they fell between mouse messages.
    if (message.code == Code::Key_Down || message.code == Code::Key_Up) {
      keys.emplace_back(message.code == Code::Key_Down, message.key);
    }
  }
  return keys;
}

// Modifiers are kept in the order they are written, which later sets the order they are pressed
// in: 'Alt+Shift+F1' gives Alt, then Shift. A modifier that stands alone, as in 'key Ctrl', is the
// key itself and leaves the list empty.
TEST(Input_Script, ReadsModifiersAndHeldKeys) {
  const struct {
    const char *text;
    Command command;
    uint32_t key;
    std::vector<uint32_t> modifiers;
  } cases[] = {
      {"key Ctrl+1", Command::Key, '1', {VK_CONTROL}},
      {"key shift+a", Command::Key, 'A', {VK_SHIFT}},
      {"key Alt+Shift+F1", Command::Key, 0x70, {VK_MENU, VK_SHIFT}},
      {"key Ctrl", Command::Key, VK_CONTROL, {}},
      {"keydown Shift # held", Command::Key_Down, VK_SHIFT, {}},
      {"keyup q", Command::Key_Up, 'Q', {}},
  };
  for (const auto &c : cases) {
    Input_Script::Line line;
    std::string why;
    ASSERT_EQ(Input_Script::Parse_Line(c.text, line, why), Input_Script::Parsed::Command) << c.text << ": " << why;
    EXPECT_EQ(line.command, c.command) << c.text;
    EXPECT_EQ(line.key, c.key) << c.text;
    EXPECT_EQ(line.modifiers, c.modifiers) << c.text;
  }
}

// Whether a key is held depends on the lines before, so keydown and keyup are paired when the
// whole script is parsed. These cases therefore go through Parse and not Parse_Line. An error is
// found before a single message is posted.
TEST(Input_Script, RefusesUnknownKeysAndModifiersNamingTheLine) {
  const struct {
    std::string text;
    const char *error;
  } cases[] = {
      {"key Ctrl+1", nullptr},
      {"key Hyper+1", "line 2: unknown modifier 'Hyper'"},
      {"key Ctrl+Esc", "line 2: unknown key 'Esc'"},
      {"key A+1", "line 2: 'A' is no modifier (Shift, Ctrl or Alt)"},
      {"key Ctrl+Ctrl+1", "line 2: 'Ctrl' is named twice"},
      {"key Ctrl+", "line 2: 'Ctrl+' has an empty part"},
      {"key +1", "line 2: '+1' has an empty part"},
      {"keydown Ctrl+A", "line 2: unknown key 'Ctrl+A'; 'keydown' holds one key"},
      {"keydown", "line 2: 'keydown' takes one key name"},
      {"keyup Shift Ctrl", "line 2: 'keyup' takes one key name"},
      // What the lines before hold decides keydown and keyup.
      {"keydown Shift\nkeyup Shift", nullptr},
      {"keydown Shift\nkeydown Shift", "line 3: 'keydown' of a key already held"},
      {"keydown Shift\nkeyup Ctrl", "line 3: 'keyup' of a key not held"},
      {"keyup A", "line 2: 'keyup' of a key not held"},
      {"keydown A\nkeyup A\nkeyup A", "line 4: 'keyup' of a key not held"},
  };
  for (const auto &c : cases) {
    Input_Script script;
    const bool parsed = script.Parse("move 1 1\n" + c.text + "\n");
    if (c.error == nullptr) {
      EXPECT_TRUE(parsed) << c.text << ": " << script.Error();
      continue;
    }
    EXPECT_FALSE(parsed) << c.text;
    EXPECT_EQ(script.Error(), c.error) << c.text;
    // Refused before anything plays.
    Recorder recorder;
    // The script is new for each case, so after the refusal it holds no lines at all and its first
    // pass is already the end.
    EXPECT_EQ(script.Play_Pass(recorder.Poster(), {}), Input_Script::Pass::Ended) << c.text;
    EXPECT_TRUE(recorder.messages.empty()) << c.text;
  }
}

// The modifiers are released in the reverse order of pressing: Ctrl, Shift, A down, then A, Shift,
// Ctrl up, all in one pass.
TEST(Input_Script, ModifiersGoDownFirstAndUpLastUnlessAlreadyHeld) {
  Input_Script script;
  ASSERT_TRUE(script.Parse("key Ctrl+Shift+A\nkeydown Ctrl\nkey Ctrl+1\nkeyup Ctrl\n"));
  Recorder recorder;
  script.Play_Pass(recorder.Poster(), {});
  EXPECT_EQ(Keys_Of(recorder.messages), (std::vector<std::pair<bool, uint32_t>>{
                                            {true, VK_CONTROL},
                                            {true, VK_SHIFT},
                                            {true, 'A'},
                                            {false, 'A'},
                                            {false, VK_SHIFT},
                                            {false, VK_CONTROL},
                                        }));
  recorder.messages.clear();
  for (int i = 0; i < 3; ++i) {
    script.Play_Pass(recorder.Poster(), {});
  }
  // Three passes give four key messages. 'key Ctrl+1' finds Ctrl already held and posts the 1
  // alone; were it to release Ctrl as well, the hold would end before its keyup.
  EXPECT_EQ(Keys_Of(recorder.messages), (std::vector<std::pair<bool, uint32_t>>{
                                            {true, VK_CONTROL},
                                            {true, '1'},
                                            {false, '1'},
                                            {false, VK_CONTROL},
                                        }));
}

// The twelve passes are one for each of the nine lines besides the click, and three for the click,
// whose first approach needs a move and a quiet pass. The flags follow the keys held at that
// moment: both on the wheel, Ctrl alone after Shift is released, none at the end.
TEST(Input_Script, MouseMessagesCarryTheFlagsOfTheHeldShiftAndCtrl) {
  Input_Script script;
  ASSERT_TRUE(script.Parse("keydown Shift\nclick 5 6\nkeydown Ctrl\nkeydown Alt\nwheel 1\nkeyup Shift\n"
                           "move 7 8\nkeyup Ctrl\nkeyup Alt\nmove 9 9\n"));
  Recorder recorder;
  for (int i = 0; i < 12; ++i) {
    script.Play_Pass(recorder.Poster(), {});
  }
  std::vector<platform::Window_Message> mouse;
  for (const platform::Window_Message &message : recorder.messages) {
    if (message.code != Code::Key_Down && message.code != Code::Key_Up) {
      mouse.push_back(message);
    }
  }
  constexpr uint32_t SHIFT = platform::KEY_FLAG_SHIFT;
  constexpr uint32_t CONTROL = platform::KEY_FLAG_CONTROL;
  // Alt is held during the wheel too but adds no flag. The wheel message has 0 0 as its place even
  // though the cursor stands at 5 6.
  Expect_Messages(mouse,
                  {{Code::Mouse_Move, 5, 6, 0, SHIFT},
                   {Code::Mouse_Move, 5, 6, 0, SHIFT},
                   {Code::Mouse_Button_Down, 5, 6, 1, SHIFT | 1},
                   {Code::Mouse_Button_Up, 5, 6, 1, SHIFT},
                   {Code::Mouse_Wheel, 0, 0, 0, SHIFT | CONTROL},
                   {Code::Mouse_Move, 7, 8, 0, CONTROL},
                   {Code::Mouse_Move, 9, 9, 0, 0}},
                  "held modifiers");
  EXPECT_EQ(Keys_Of(recorder.messages), (std::vector<std::pair<bool, uint32_t>>{
                                            {true, VK_SHIFT},
                                            {true, VK_CONTROL},
                                            {true, VK_MENU},
                                            {false, VK_SHIFT},
                                            {false, VK_CONTROL},
                                            {false, VK_MENU},
                                        }));
}

}  // namespace

// A composition is a single Text_Editing message that holds the text so far. An empty one is valid
// and posts an empty text, which ends the composition, so 'compose' must not share the rule that
// refuses an empty 'text'.
TEST(Input_Script, ComposesAsTheInputMethodDoesAndEndsWithAnEmptyComposition) {
  Input_Script script;
  ASSERT_TRUE(script.Parse("compose \"k\xC3\xA1\"\ncompose \"\"\n")) << script.Error();
  Recorder recorder;
  script.Play_Pass(recorder.Poster(), {});
  script.Play_Pass(recorder.Poster(), {});
  ASSERT_EQ(recorder.messages.size(), 2u);
  EXPECT_EQ(recorder.messages[0].code, Code::Text_Editing);
  EXPECT_EQ(recorder.messages[0].text, L"k\u00E1");
  // The x of this message is 2, as many as the text has characters, not the three bytes they take
  // in UTF-8.
  EXPECT_EQ(recorder.messages[0].x, 2);
  EXPECT_EQ(recorder.messages[1].code, Code::Text_Editing);
  EXPECT_TRUE(recorder.messages[1].text.empty());
  // Only a composition may be empty.
  EXPECT_FALSE(Input_Script().Parse("text \"\"\n"));
}

// Without a number the two waits last 3000 passes. The offset flag is what tells a click with
// numbers from one without: x and y are 0 in the plain click, and 0 0 could also be written as an
// offset.
TEST(Input_Script, ReadsTextClicksAndWaitsWithTheirNumbers) {
  const struct {
    const char *text;
    Command command;
    const char32_t *sought;
    int32_t x, y, count;
    bool offset;
  } cases[] = {
      {"click \"Host Game\"", Command::Click_Text, U"Host Game", 0, 0, 3000, false},
      {"click \"OK\" -32768 32767 # corner", Command::Click_Text, U"OK", -32768, 32767, 3000, true},
      {"click \"a # b\"", Command::Click_Text, U"a # b", 0, 0, 3000, false},
      {"waitfor \"Ready\"", Command::Wait_For, U"Ready", 0, 0, 3000, false},
      {"waitfor \"Say \\\"hi\\\"\" 1", Command::Wait_For, U"Say \"hi\"", 0, 0, 1, false},
      {"waitfor \"Ready\" 5184000", Command::Wait_For, U"Ready", 0, 0, 5184000, false},
      {"waitgone \"Next\"", Command::Wait_Gone, U"Next", 0, 0, 3000, false},
      {"waitgone \"Next\" 2", Command::Wait_Gone, U"Next", 0, 0, 2, false},
  };
  for (const auto &c : cases) {
    Input_Script::Line line;
    std::string why;
    ASSERT_EQ(Input_Script::Parse_Line(c.text, line, why), Input_Script::Parsed::Command) << c.text << ": " << why;
    EXPECT_EQ(line.command, c.command) << c.text;
    EXPECT_EQ(line.text, c.sought) << c.text;
    EXPECT_EQ(line.x, c.x) << c.text;
    EXPECT_EQ(line.y, c.y) << c.text;
    EXPECT_EQ(line.count, c.count) << c.text;
    EXPECT_EQ(line.offset, c.offset) << c.text;
  }
  // With a quoted text in front, the number errors end in 'after the text', and for the two waits
  // they also name the unit, passes. The same wrong number in a plain 'click 32768 0' gives the
  // shorter reason.
  const struct {
    const char *text;
    const char *why;
  } bad[] = {
      {"click \"\"", "the text is empty"},
      {"click \"OK", "the text has no closing quote"},
      {"click \"OK\" 5", "'click' takes 2 numbers after the text"},
      {"click \"OK\" 5 6 7", "'click' takes 2 numbers after the text"},
      {"click \"OK\" 32768 0", "'32768' is not a whole number from -32768 to 32767 after the text"},
      {"waitfor Ready", "'waitfor' takes a text in double quotes"},
      {"waitfor \"Ready\" 0", "'0' is not a whole number from 1 to 5184000 (passes) after the text"},
      {"waitfor \"Ready\" 5184001", "'5184001' is not a whole number from 1 to 5184000 (passes) after the text"},
      {"waitfor \"Ready\" 1 2", "'waitfor' takes 1 numbers (passes) after the text"},
      {"waitgone Next", "'waitgone' takes a text in double quotes"},
      {"waitgone \"Next\" 0", "'0' is not a whole number from 1 to 5184000 (passes) after the text"},
  };
  for (const auto &c : bad) {
    Input_Script::Line line;
    std::string why;
    EXPECT_EQ(Input_Script::Parse_Line(c.text, line, why), Input_Script::Parsed::Bad) << c.text;
    EXPECT_EQ(why, c.why) << c.text;
  }
}

// A screen holding one text from a given pass on.
struct Fake_Screen {
  // Compared with the sought text as a whole, so a part of it is not found.
  std::wstring text;
  Input_Script::Text_Place place;
  // The text shows from this pass on. The finder does not count passes itself: a test must set
  // pass, and with pass left at 0 a value of 1 means the text never shows.
  int32_t shownFromPass = 0;
  int32_t pass = 0;
  // The function points to this object, so a change of pass is seen by finders handed out before,
  // and the object must outlive them.
  Input_Script::Text_Finder Finder() {
    return [this](const std::wstring &sought, Input_Script::Text_Place &found) {
      if (pass < shownFromPass || sought != text) {
        return false;
      }
      found = place;
      return true;
    };
  }
};

// The place is given as left, top, right and bottom. Without an offset the click goes to the
// centre, rounded down: (100 + 201) / 2 = 150 and (200 + 251) / 2 = 225. An offset counts from the
// top left corner and may lead outside the place: 100 + 5 = 105 and 200 - 3 = 197.
TEST(Input_Script, ClicksATextAtItsCentreOrOffsetAndFailsWhenItIsNotShown) {
  const struct {
    const char *line;
    int32_t x, y;
  } cases[] = {
      {"click \"Join\"", 150, 225},
      {"click \"Join\" 5 -3", 105, 197},
  };
  for (const auto &c : cases) {
    Fake_Screen screen{L"Join", {100, 200, 201, 251}};
    Input_Script script;
    // The first line moves the cursor to where the click must land, so the click needs no approach
    // and plays in a single pass. A wrong centre or offset would show as a lone move in that pass.
    ASSERT_TRUE(script.Parse(std::string("move ") + std::to_string(c.x) + " " + std::to_string(c.y) + "\n" + c.line));
    Recorder recorder;
    EXPECT_EQ(script.Play_Pass(recorder.Poster(), {}, screen.Finder()), Input_Script::Pass::Playing) << c.line;
    recorder.messages.clear();
    EXPECT_EQ(script.Play_Pass(recorder.Poster(), {}, screen.Finder()), Input_Script::Pass::Playing) << c.line;
    Expect_Messages(recorder.messages,
                    {{Code::Mouse_Move, c.x, c.y, 0, 0}, {Code::Mouse_Button_Down, c.x, c.y, 1, 1},
                     {Code::Mouse_Button_Up, c.x, c.y, 1, 0}},
                    c.line);
  }
  // The text would show from pass 1, but pass stays 0 here. The click does not wait for it: it
  // fails on its first pass, and the click after it is not played.
  Fake_Screen screen{L"Join", {0, 0, 10, 10}, 1};
  Input_Script script;
  ASSERT_TRUE(script.Parse("wait 1\nclick \"Join\"\nclick 1 1"));
  Recorder recorder;
  EXPECT_EQ(script.Play_Pass(recorder.Poster(), {}, screen.Finder()), Input_Script::Pass::Playing);
  EXPECT_EQ(script.Play_Pass(recorder.Poster(), {}, screen.Finder()), Input_Script::Pass::Failed);
  EXPECT_EQ(script.Error(), "line 2: no \"Join\"");
  EXPECT_EQ(script.Play_Pass(recorder.Poster(), {}, screen.Finder()), Input_Script::Pass::Failed);
  EXPECT_TRUE(recorder.messages.empty());
  // Without a finder nothing shows.
  ASSERT_TRUE(script.Parse("click \"Join\""));
  EXPECT_EQ(script.Play_Pass(recorder.Poster(), {}), Input_Script::Pass::Failed);
}

// 'waitfor "Lobby" 3' looks on passes 0, 1 and 2. A text shown from pass 2 is found by the last
// look; one shown from pass 3 comes too late, and the wait has failed on pass 2.
TEST(Input_Script, WaitsForATextAtMostItsPassesThenFailsNamingIt) {
  // Shown on the pass the wait may last to, and one pass later.
  for (const int32_t shownFrom : {2, 3}) {
    Fake_Screen screen{L"Lobby", {0, 0, 10, 10}, shownFrom};
    Input_Script script;
    ASSERT_TRUE(script.Parse("waitfor \"Lobby\" 3\nmove 1 1"));
    Recorder recorder;
    Input_Script::Pass played = Input_Script::Pass::Playing;
    // The loop variable is the screen's own pass, which the finder reads, so the screen moves on
    // with each pass played. Leaving the loop on a failure keeps it at the failing pass for the
    // check below.
    for (screen.pass = 0; screen.pass <= shownFrom; ++screen.pass) {
      played = script.Play_Pass(recorder.Poster(), {}, screen.Finder());
      if (played != Input_Script::Pass::Playing) {
        break;
      }
    }
    if (shownFrom == 2) {
      EXPECT_EQ(played, Input_Script::Pass::Playing);
      // Finding the text uses up the pass, so the move has not been posted yet.
      EXPECT_TRUE(recorder.messages.empty());
      // The next line plays in the pass after the text showed.
      EXPECT_EQ(script.Play_Pass(recorder.Poster(), {}, screen.Finder()), Input_Script::Pass::Playing);
      ASSERT_EQ(recorder.messages.size(), 1u);
      EXPECT_EQ(script.Play_Pass(recorder.Poster(), {}, screen.Finder()), Input_Script::Pass::Ended);
    } else {
      EXPECT_EQ(played, Input_Script::Pass::Failed);
      EXPECT_EQ(screen.pass, 2);
      EXPECT_EQ(script.Error(), "line 1: no \"Lobby\"");
      EXPECT_TRUE(recorder.messages.empty());
    }
  }
}

// Only a line that waits on the game (a text, its clock, a file) is a wait
// the program may pace; a count of passes, input and a finished or failed
// script are not.
TEST(Input_Script, OnlyALineWaitingOnTheGameIsWaiting) {
  const struct {
    const char *text;
    bool waiting;
  } cases[] = {
      {"waitfor \"Lobby\"", true}, {"waitgone \"Lobby\"", true}, {"waittime 1", true},
      {"waitfile x", true},        {"wait 5", false},              {"key A", false},
      {"screenshot x.png", false},
  };
  for (const auto &c : cases) {
    Input_Script script;
    // Waiting is asked before any pass and tells about the line that is due next. The time and
    // file waits parse without a clock or a file, which they need only once they play.
    ASSERT_TRUE(script.Parse(c.text)) << c.text;
    EXPECT_EQ(script.Waiting(), c.waiting) << c.text;
  }
  Input_Script done;
  ASSERT_TRUE(done.Parse("key A"));
  Recorder recorder;
  // The last line has been played but the script has not reported Ended yet; Waiting must already
  // be false here.
  EXPECT_EQ(done.Play_Pass(recorder.Poster(), {}), Input_Script::Pass::Playing);
  EXPECT_FALSE(done.Waiting());
  Input_Script failed;
  ASSERT_TRUE(failed.Parse("waitfor \"Lobby\" 1"));
  // The wait of one pass has no finder, so its single look fails and the script is over at once.
  EXPECT_EQ(failed.Play_Pass(recorder.Poster(), {}), Input_Script::Pass::Failed);
  EXPECT_FALSE(failed.Waiting());
}

// The mirror of the waitfor test: three looks on passes 0 to 2, where a text gone from pass 2 on
// is noticed by the last look and one gone from pass 3 on is not. The error then says that the
// text still shows.
TEST(Input_Script, WaitsForATextToGoAtMostItsPassesThenFailsNamingIt) {
  // Gone on the pass the wait may last to, and one pass later.
  for (const int32_t goneFrom : {2, 3}) {
    int32_t pass = 0;
    // Takes pass by reference, so that the loop below moves the screen on, and leaves the place
    // unfilled, since a waitgone needs the answer alone.
    const Input_Script::Text_Finder finder = [&pass, goneFrom](const std::wstring &sought,
                                                               Input_Script::Text_Place &) {
      return pass < goneFrom && sought == L"Next";
    };
    Input_Script script;
    ASSERT_TRUE(script.Parse("waitgone \"Next\" 3\nmove 1 1"));
    Recorder recorder;
    Input_Script::Pass played = Input_Script::Pass::Playing;
    for (pass = 0; pass <= goneFrom; ++pass) {
      played = script.Play_Pass(recorder.Poster(), {}, finder);
      if (played != Input_Script::Pass::Playing) {
        break;
      }
    }
    EXPECT_TRUE(recorder.messages.empty());
    if (goneFrom == 2) {
      EXPECT_EQ(played, Input_Script::Pass::Playing);
      EXPECT_EQ(script.Play_Pass(recorder.Poster(), {}, finder), Input_Script::Pass::Playing);
      EXPECT_EQ(recorder.messages.size(), 1u);
    } else {
      EXPECT_EQ(played, Input_Script::Pass::Failed);
      EXPECT_EQ(pass, 2);
      EXPECT_EQ(script.Error(), "line 1: \"Next\" still shows");
    }
  }
}

namespace {

// Seconds become whole milliseconds in count: 0.5 gives 500, and the longest wait, 86400 seconds,
// gives 86400000. A value below one millisecond such as 0.0004 is refused, as are units, exponents
// and a second number.
TEST(Input_Script, ReadsGameSecondsOfWaitTime) {
  const struct {
    const char *text;
    int32_t milliseconds;
  } cases[] = {
      {"waittime 2", 2000},
      {"waittime 0.5 # half", 500},
      {"waittime 0.001", 1},
      {"waittime 86400", 86400000},
      {"waittime 0.0004", 0},
      {"waittime 0", 0},
      {"waittime -1", 0},
      {"waittime 86400.001", 0},
      {"waittime", 0},
      {"waittime 2s", 0},
      {"waittime 1 2", 0},
      {"waittime 1e3", 0},
  };
  for (const auto &c : cases) {
    Input_Script::Line line;
    std::string why;
    const Input_Script::Parsed parsed = Input_Script::Parse_Line(c.text, line, why);
    // Zero can mark the refused cases because the shortest valid wait is one millisecond. They
    // share one reason, whether the number is missing, malformed or out of range.
    if (c.milliseconds == 0) {
      EXPECT_EQ(parsed, Input_Script::Parsed::Bad) << c.text;
      EXPECT_EQ(why, "'waittime' takes seconds of game time from 0.001 to 86400") << c.text;
      continue;
    }
    ASSERT_EQ(parsed, Input_Script::Parsed::Command) << c.text << ": " << why;
    EXPECT_EQ(line.command, Command::Wait_Time) << c.text;
    EXPECT_EQ(line.count, c.milliseconds) << c.text;
  }
}

// A game clock read once a pass: -1 while no game runs.
struct Fake_Clocks {
  // One reading for each pass, in milliseconds. It must hold at least one entry, since the lookup
  // below subtracts one from its size.
  std::vector<int64_t> game;
  size_t pass = 0;
  uint32_t wallMs = 0;
  Input_Script::Game_Clock Game() {
    return [this](uint32_t &milliseconds) {
      // Passes beyond the end repeat the last reading, so a short list means a clock that stays
      // where it stopped.
      const int64_t now = game[std::min(pass, game.size() - 1)];
      milliseconds = static_cast<uint32_t>(now);
      // For -1 the answer is false, which says that no game runs; the milliseconds written before
      // are then a meaningless large number.
      return now >= 0;
    };
  }
};

// Only the game clock's advance while a game runs counts: not a pause
// between games, nor the jump to a new game's time, nor a clock set back.
TEST(Input_Script, WaitsOnGameTimeAndGoesOnOnThePassThatReachesIt) {
  const struct {
    std::vector<int64_t> game;
    size_t reachedOnPass;
  } cases[] = {
      {{0, 500, 1999, 2000}, 3},
      // A game still loading as the wait begins.
      {{-1, -1, 100, 1000, 2099, 2100}, 5},
      // A game replaced: the new clock's start is not time waited.
      {{5000, 5600, -1, 70000, 71399, 71400}, 5},
      // A clock set back by a loaded save counts on from there.
      {{5000, 6000, 300, 1299, 1300}, 4},
      // A paused clock adds nothing.
      {{10, 10, 10, 2009, 2010}, 4},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    Fake_Clocks clocks{cases[i].game};
    Input_Script script;
    script.Set_Game_Clock(clocks.Game());
    // A game counts as open even while its clock gives no reading, so the -1 entries mean loading
    // and do not fail the wait at once. The machine's clock stays at 0, so no time bound can
    // strike either.
    script.Set_Game_Presence([] { return true; });
    script.Set_Wall_Clock([&clocks] { return clocks.wallMs; });
    ASSERT_TRUE(script.Parse("waittime 2\nmove 1 1"));
    Recorder recorder;
    // Includes the pass that reaches the time: that pass still posts nothing, and the move follows
    // in the next one.
    for (clocks.pass = 0; clocks.pass <= cases[i].reachedOnPass; ++clocks.pass) {
      EXPECT_EQ(script.Play_Pass(recorder.Poster(), {}), Input_Script::Pass::Playing) << i;
      EXPECT_TRUE(recorder.messages.empty()) << i << " pass " << clocks.pass;
    }
    EXPECT_EQ(script.Play_Pass(recorder.Poster(), {}), Input_Script::Pass::Playing) << i;
    EXPECT_EQ(recorder.messages.size(), 1u) << i;
  }
}

// A clock that never gets there fails the run once a minute and ten times
// the time waited for have gone by on the machine's clock, naming the line.
TEST(Input_Script, WaitTimeFailsAStuckGameAfterItsBoundAndWithoutAClock) {
  Fake_Clocks clocks{{1000, 1500}};
  Input_Script script;
  script.Set_Game_Clock(clocks.Game());
  script.Set_Wall_Clock([&clocks] { return clocks.wallMs; });
  ASSERT_TRUE(script.Parse("wait 1\nwaittime 2\nmove 1 1"));
  Recorder recorder;
  // Starts 4096 milliseconds before the 32-bit clock wraps, so the 80000 added below run past
  // zero. The time gone by must be taken as an unsigned difference; comparing against an end time
  // would go wrong here.
  clocks.wallMs = 0xFFFFF000u;
  EXPECT_EQ(script.Play_Pass(recorder.Poster(), {}), Input_Script::Pass::Playing);
  EXPECT_EQ(script.Play_Pass(recorder.Poster(), {}), Input_Script::Pass::Playing);
  clocks.pass = 1;
  clocks.wallMs += 80000;
  EXPECT_EQ(script.Play_Pass(recorder.Poster(), {}), Input_Script::Pass::Playing);
  clocks.wallMs += 1;
  EXPECT_EQ(script.Play_Pass(recorder.Poster(), {}), Input_Script::Pass::Failed);
  EXPECT_EQ(script.Error(),
            "line 2: the game's clock advanced 0.500 of 2.000 seconds in 80.0 seconds; the game is stuck or does "
            "not run");
  EXPECT_TRUE(recorder.messages.empty());

  // Without a game clock the line still parses, and fails on its first pass instead of waiting for
  // its bound.
  Input_Script unclocked;
  ASSERT_TRUE(unclocked.Parse("waittime 1"));
  EXPECT_EQ(unclocked.Play_Pass(recorder.Poster(), {}), Input_Script::Pass::Failed);
  EXPECT_EQ(unclocked.Error(), "line 1: 'waittime' has no game clock to read here");
}

// Outside a game no game time comes, however long the wait: the line fails
// on its first pass, while a game still loading is waited for. A wait whose
// game does not run (still loading, or gone and followed by none) fails a
// minute of the machine's time later, not ten times the time waited for.
TEST(Input_Script, WaitTimeOutsideAGameFailsAtOnceAndAGameNotRunningForAMinuteFailsTheWait) {
  Recorder recorder;
  {
    // No reading and no open game: the plain wait before it plays normally, and the waittime fails
    // on its first pass without the machine's clock having moved.
    Fake_Clocks clocks{{-1}};
    Input_Script script;
    script.Set_Game_Clock(clocks.Game());
    script.Set_Game_Presence([] { return false; });
    script.Set_Wall_Clock([&clocks] { return clocks.wallMs; });
    ASSERT_TRUE(script.Parse("wait 1\nwaittime 86400\nmove 1 1"));
    EXPECT_EQ(script.Play_Pass(recorder.Poster(), {}), Input_Script::Pass::Playing);
    EXPECT_EQ(script.Play_Pass(recorder.Poster(), {}), Input_Script::Pass::Failed);
    EXPECT_EQ(script.Error(), "line 2: 'waittime' waits on a running game's clock, and no game is open");
  }
  // A game that never runs, and one gone after the second pass, a second
  // of the machine's time into the wait.
  const struct {
    std::vector<int64_t> game;
    // When the game was last seen running, in milliseconds after the wait began. The minute counts
    // from there: for the first case from the start of the wait, for the second from pass 1, a
    // second later, when the clock still read 1500.
    uint32_t lastRunMs;
    const char *error;
  } cases[] = {
      {{-1}, 0, "line 1: the game's clock advanced 0.000 of 86400.000 seconds, and no game has run for 60.0 seconds"},
      {{1000, 1500, -1}, 1000,
       "line 1: the game's clock advanced 0.500 of 86400.000 seconds, and no game has run for 60.0 seconds"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.error);
    Fake_Clocks clocks{c.game};
    Input_Script script;
    script.Set_Game_Clock(clocks.Game());
    script.Set_Game_Presence([] { return true; });
    script.Set_Wall_Clock([&clocks] { return clocks.wallMs; });
    ASSERT_TRUE(script.Parse("waittime 86400\nmove 1 1"));
    clocks.wallMs = 0xFFFFF000u;
    EXPECT_EQ(script.Play_Pass(recorder.Poster(), {}), Input_Script::Pass::Playing);
    clocks.pass = 1;
    clocks.wallMs += 1000;
    EXPECT_EQ(script.Play_Pass(recorder.Poster(), {}), Input_Script::Pass::Playing);
    clocks.pass = 2;
    // The last moment that is still allowed, counted from the start value set above. The sum wraps
    // past 32 bits, as the clock itself would; one millisecond more fails the wait.
    clocks.wallMs = 0xFFFFF000u + c.lastRunMs + Input_Script::WAIT_TIME_GRACE_MS;
    EXPECT_EQ(script.Play_Pass(recorder.Poster(), {}), Input_Script::Pass::Playing);
    clocks.wallMs += 1;
    EXPECT_EQ(script.Play_Pass(recorder.Poster(), {}), Input_Script::Pass::Failed);
    EXPECT_EQ(script.Error(), c.error);
  }
  EXPECT_TRUE(recorder.messages.empty());
}

// A waitfile moves on the pass that finds its file, and fails a run whose
// file never comes within its bound of the machine's time.
TEST(Input_Script, WaitFileGoesOnOnceTheFileIsThereAndFailsAfterItsBound) {
  // The process number in the name keeps test processes that run side by side from finding each
  // other's file. The removal that follows clears one left by an earlier run, which would end the
  // wait too soon.
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("input_script_go_" + std::to_string(::getpid()));
  std::filesystem::remove(file);
  // So close to the 32-bit limit that the first advance wraps the clock, as in the waittime test.
  uint32_t wallMs = 0xFFFFFF00u;
  Input_Script script;
  script.Set_Wall_Clock([&wallMs] { return wallMs; });
  ASSERT_TRUE(script.Parse("waitfile " + file.string() + "\nmove 1 1\nwaitfile " + file.string() + ".never"));
  Recorder recorder;
  EXPECT_EQ(script.Play_Pass(recorder.Poster(), {}), Input_Script::Pass::Playing);
  wallMs += Input_Script::WAIT_FILE_MS;
  EXPECT_EQ(script.Play_Pass(recorder.Poster(), {}), Input_Script::Pass::Playing);
  EXPECT_TRUE(recorder.messages.empty());
  // Created while the clock stands exactly on the bound, so the next pass must find the file and
  // not time out.
  std::ofstream(file) << "go";
  EXPECT_EQ(script.Play_Pass(recorder.Poster(), {}), Input_Script::Pass::Playing);
  EXPECT_TRUE(recorder.messages.empty());
  EXPECT_EQ(script.Play_Pass(recorder.Poster(), {}), Input_Script::Pass::Playing);
  EXPECT_EQ(recorder.messages.size(), 1u);
  EXPECT_EQ(script.Play_Pass(recorder.Poster(), {}), Input_Script::Pass::Playing);
  wallMs += Input_Script::WAIT_FILE_MS;
  EXPECT_EQ(script.Play_Pass(recorder.Poster(), {}), Input_Script::Pass::Playing);
  wallMs += 1;
  EXPECT_EQ(script.Play_Pass(recorder.Poster(), {}), Input_Script::Pass::Failed);
  EXPECT_EQ(script.Error(), "line 3: no file \"" + file.string() + ".never\" within 120 seconds");
  std::filesystem::remove(file);
}

// What a script names (the texts it seeks, the files it waits for or
// writes, a word it does not know, the script's own path) is given with its
// control characters escaped in the error lines.
TEST(Input_Script, ErrorLinesShowTheNamesOfTheScriptEscaped) {
  const Input_Script::Text_Finder everywhere = [](const std::wstring &, Input_Script::Text_Place &) { return true; };
  // The texts hold the escape character, the delete character and U+009B, written in UTF-8 as two
  // bytes but shown as the single code \x9B. Take care when changing them: in C++ a \x escape
  // swallows any hex digits that follow, and here it ends because the next character is none.
  const struct {
    const char *line;
    // Whether the screen shows the text. The waitgone case needs a text that stays in order to
    // fail; the click and the waitfor need one that is missing.
    bool shown;
    const char *error;
  } played[] = {
      {"click \"Odd\x1b[2J\"", false, "line 1: no \"Odd\\x1B[2J\""},
      {"waitfor \"Odd\xc2\x9b\" 2", false, "line 1: no \"Odd\\x9B\""},
      {"waitgone \"Odd\x7f\" 2", true, "line 1: \"Odd\\x7F\" still shows"},
      {"screenshot odd\x1b.png", false, "line 1: no frame to write to \"odd\\x1B.png\""},
      {"waitfile odd\x1b.never", false, "line 1: no file \"odd\\x1B.never\" within 120 seconds"},
  };
  for (const auto &c : played) {
    SCOPED_TRACE(c.line);
    uint32_t wallMs = 0;
    Input_Script script;
    script.Set_Wall_Clock([&wallMs] { return wallMs; });
    ASSERT_TRUE(script.Parse(c.line)) << script.Error();
    Recorder recorder;
    Input_Script::Pass pass = Input_Script::Pass::Playing;
    // The cases fail at different passes: the click and the screenshot on the first, the two text
    // waits on the second, the waitfile on the third, once the clock is past its bound. The limit
    // of five ends the loop should a line never fail.
    for (int i = 0; i < 5 && pass == Input_Script::Pass::Playing; ++i) {
      pass = script.Play_Pass(recorder.Poster(), {}, c.shown ? everywhere : Input_Script::Text_Finder());
      wallMs += Input_Script::WAIT_FILE_MS;
    }
    EXPECT_EQ(pass, Input_Script::Pass::Failed);
    EXPECT_EQ(script.Error(), c.error);
  }
  Input_Script script;
  // The same escaping holds for errors found while parsing, here in an unknown command word. The
  // script object is used again for the two loads below, each of which replaces the error.
  EXPECT_FALSE(script.Parse("move 1 1\njump\x1b[2J 1"));
  EXPECT_EQ(script.Error(), "line 2: unknown command 'jump\\x1B[2J'");
  const std::string missing = (std::filesystem::temp_directory_path() / "no\x1b[2J.txt").string();
  EXPECT_FALSE(script.Load(missing));
  EXPECT_EQ(script.Error(),
            "\"" + (std::filesystem::temp_directory_path() / "no\\x1B[2J.txt").string() + "\" cannot be read");
  // Looks for the raw escape character itself, so it also holds when the folder part of the path
  // changes.
  EXPECT_EQ(script.Error().find('\x1b'), std::string::npos);
  // A script that is read but holds a bad line.
  const Temp_Directory area;
  // Here the path stands in front of a parse error, without quotes, which is a different message
  // from the one for an unreadable file and needs the escaping as well.
  const std::string odd = (area.path / "odd\x1b[2J.txt").string();
  std::ofstream(odd) << "jump\n";
  EXPECT_FALSE(script.Load(odd));
  EXPECT_EQ(script.Error(), (area.path / "odd\\x1B[2J.txt").string() + ": line 1: unknown command 'jump'");
}

}  // namespace

}  // namespace input_script_test
