/*
 * Runs TLexer over short inputs and compares its return code, tokens and line numbers with fixed
 * expectations. The usual path is that Configure fills in a lexer's public tables and ids,
 * Tokenise appends to the token list the lexer keeps, and Render flattens that list into one
 * string. Tokens made before an error stay in the list, but the end token comes only with success,
 * so the rendered text also shows how far a failing input got. Wide text, an enumerated id type
 * and Reset have tests of their own.
 */
#include "core/TLexer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace lexer_test {

namespace {

using Narrow_Lexer = TLexer<char, int32_t, -1>;
using Wide_Lexer = TLexer<char16_t, int32_t, -1>;

enum Test_Token {
  IDENTIFIER = 1,
  NUMBER = 2,
  STRING = 3,
  END = 9,
  MINUS = 10,
  POINT = 11,
  EQUALS_EQUALS = 12,
  EQUALS = 13,
  BLOCK_COMMENT = 20,
  LINE_COMMENT = 21,
  KEY = 30,
};

enum class Mode { STRICT, LENIENT, STRIP_CR };

// Must run before Tokenise: a newly constructed lexer has -1 for its ids and no symbols, keywords
// or comments.
void Configure(Narrow_Lexer &lexer, const Mode mode) {
  lexer.numberId = NUMBER;
  lexer.stringId = STRING;
  lexer.endId = END;
  lexer.quoteCharacter = '"';
  lexer.escapeCharacter = '\\';
  // The ~ entry here and the keyword UNSET below carry the default id -1, which counts as having
  // none. In strict mode ~ therefore fails as an unknown symbol, and UNSET falls back to a plain
  // identifier.
  lexer.symbols = {{"-", MINUS}, {".", POINT}, {"==", EQUALS_EQUALS}, {"=", EQUALS}, {"~", -1}};
  lexer.keywords = {{"KEY", KEY}, {"UNSET", -1}};
  lexer.comments = {{{"/*", "*/"}, BLOCK_COMMENT}, {{"//", "\n"}, LINE_COMMENT}};
  // Leniency drops words only while identifiers have no id of their own.
  lexer.strict = mode != Mode::LENIENT;
  lexer.identifierId = mode == Mode::LENIENT ? -1 : IDENTIFIER;
  lexer.stripCarriageReturns = mode == Mode::STRIP_CR;
}

// "id:text" per token, "=value" after numbers, joined by blanks.
template <typename Lexer>
std::string Render(const Lexer &lexer) {
  std::string out;
  for (const auto &token : lexer.Tokens()) {
    out += out.empty() ? "" : " ";
    // An empty text leaves nothing after the colon, so the end token shows as "9:" and an empty
    // string as "3:".
    out += std::to_string(token.id) + ":" + std::string(token.text.begin(), token.text.end());
    if (token.id == NUMBER) {
      out += "=" + std::to_string(token.value);
    }
  }
  return out;
}

// The final 1 passed to setenv replaces a value already in the environment, so a driver chosen
// outside the test run does not count.
class Lexer_Test : public testing::Test {
 protected:
  // Without a display the box goes to standard error instead of waiting.
  void SetUp() override { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
};

}  // namespace

TEST_F(Lexer_Test, TokensAndErrors) {
  struct Case {
    // A std::string carries its own length, which lets one case hold a zero byte: ab, zero, cd is
    // five bytes long, and the lexer stops at the zero.
    std::string input;
    Mode mode;
    _LexErr result;
    const char *tokens;
  };
  // Numbers keep their low 32 bits: 0xFFFFFFFF gives -1, and 4294967297, which is 2^32 + 1, gives
  // 1. A minus directly before a digit belongs to the number, so 5-3 is 5 and then -3, with no
  // MINUS token. For symbols, a===b reads the run ===, finds it unregistered, drops one character
  // to match ==, then reads the remaining =. With --. the shortened run -- is unknown too, so the
  // lexer gives up although a single - is registered.
  const Case cases[] = {
      // numbers
      {"-5", Mode::STRICT, LEX_OK, "2:-5=-5 9:"},
      {"- 5", Mode::STRICT, LEX_OK, "10:- 2:5=5 9:"},
      {"5-3", Mode::STRICT, LEX_OK, "2:5=5 2:-3=-3 9:"},
      {"0x1F", Mode::STRICT, LEX_OK, "2:0x1F=31 9:"},
      {"0xa0B1", Mode::STRICT, LEX_OK, "2:0xa0B1=41137 9:"},
      {"0X1F", Mode::STRICT, LEX_OK, "2:0=0 1:X1F 9:"},
      {"0x", Mode::STRICT, LEX_OK, "2:0x=0 9:"},
      {"-0x1", Mode::STRICT, LEX_OK, "2:-0=0 1:x1 9:"},
      {"12ab", Mode::STRICT, LEX_OK, "2:12=12 1:ab 9:"},
      {"1.5", Mode::STRICT, LEX_OK, "2:1=1 11:. 2:5=5 9:"},
      {"0xFFFFFFFF 4294967297 -2147483648", Mode::STRICT, LEX_OK,
       "2:0xFFFFFFFF=-1 2:4294967297=1 2:-2147483648=-2147483648 9:"},
      // words
      {"KEY key _a_1 UNSET", Mode::STRICT, LEX_OK, "30:KEY 1:key 1:_a_1 1:UNSET 9:"},
      {"foo KEY bar", Mode::LENIENT, LEX_OK, "30:KEY 9:"},
      // symbols: the whole run, then the run less its last character, once
      {"-.", Mode::STRICT, LEX_OK, "10:- 11:. 9:"},
      {"a===b", Mode::STRICT, LEX_OK, "1:a 12:== 13:= 1:b 9:"},
      {"=\"s\"", Mode::STRICT, LEX_OK, "13:= 3:s 9:"},
      {"--.", Mode::STRICT, LEX_UNKNOWN_SYMBOL, ""},
      {"a @", Mode::STRICT, LEX_UNKNOWN_SYMBOL, "1:a"},
      {"~", Mode::STRICT, LEX_UNKNOWN_SYMBOL, ""},
      {"@#- 1", Mode::LENIENT, LEX_OK, "10:- 2:1=1 9:"},
      {"@ ~", Mode::LENIENT, LEX_OK, "9:"},
      // strings
      {"\"\\\"\"", Mode::STRICT, LEX_OK, "3:\\\" 9:"},
      {"\"\" \"a b\"", Mode::STRICT, LEX_OK, "3: 3:a b 9:"},
      {"\"a\\\\\" x", Mode::STRICT, LEX_STRING_NOT_CLOSED, ""},
      {"1 \"abc", Mode::STRICT, LEX_STRING_NOT_CLOSED, "2:1=1"},
      {"\"ab\ncd\"", Mode::STRICT, LEX_NEW_LINE_IN_STRING, ""},
      {"\"a\rb\"", Mode::STRICT, LEX_OK, "3:a\rb 9:"},
      {"\"a\rb\"", Mode::STRIP_CR, LEX_OK, "3:ab 9:"},
      // comments
      {"/* a\nb */x", Mode::STRICT, LEX_OK, "20: a\nb  1:x 9:"},
      {"// note\r\nKEY", Mode::STRICT, LEX_OK, "21: note\r 30:KEY 9:"},
      {"// note\r\nKEY", Mode::STRIP_CR, LEX_OK, "21: note 30:KEY 9:"},
      {"x /* open", Mode::STRICT, LEX_COMMENT_NOT_CLOSED, "1:x"},
      {"// no line feed", Mode::STRICT, LEX_COMMENT_NOT_CLOSED, ""},
      // blanks, characters of no class, the end of the input
      {" \t\r\n\v\f ", Mode::STRICT, LEX_OK, "9:"},
      {"", Mode::STRICT, LEX_OK, "9:"},
      {"a \xE9", Mode::STRICT, LEX_UNKNOWN_CHARACTER, "1:a"},
      {"a \x01", Mode::STRICT, LEX_UNKNOWN_CHARACTER, "1:a"},
      {"a\xE9" "b", Mode::LENIENT, LEX_OK, "9:"},
      {std::string("ab\0cd", 5), Mode::STRICT, LEX_OK, "1:ab 9:"},
  };
  for (const Case &c : cases) {
    // Each case needs a new lexer, since Tokenise appends to the tokens already held and Configure
    // does not clear them.
    Narrow_Lexer lexer;
    Configure(lexer, c.mode);
    EXPECT_EQ(lexer.Tokenise(c.input.data(), c.input.size()), c.result) << '"' << c.input << '"';
    EXPECT_EQ(Render(lexer), c.tokens) << '"' << c.input << '"';
  }
}

TEST_F(Lexer_Test, InputEndsAtTheGivenLength) {
  Narrow_Lexer lexer;
  Configure(lexer, Mode::STRICT);
  // The unterminated rest lies beyond the length and must not be read.
  EXPECT_EQ(lexer.Tokenise("ab \"cd", 2), LEX_OK);
  EXPECT_EQ(Render(lexer), "1:ab 9:");
  Narrow_Lexer empty;
  // A null input counts as empty whatever length comes with it, and yields the end token alone,
  // even with no endId set.
  EXPECT_EQ(empty.Tokenise(nullptr, 10), LEX_OK);
  EXPECT_EQ(empty.Tokens().size(), 1u);
}

TEST_F(Lexer_Test, TokensCarryTheLineOnWhichTheyEnded) {
  Narrow_Lexer lexer;
  Configure(lexer, Mode::STRICT);
  const std::string input = "a\nb\n\n\"s\"\n/*x\ny*/ c // z\n5";
  ASSERT_EQ(lexer.Tokenise(input.data(), input.size()), LEX_OK);
  const int32_t expected[] = {1, 2, 4, 6, 6, 7, 7, 0};
  ASSERT_EQ(lexer.Tokens().size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(lexer.Tokens()[i].line, expected[i]) << i;
  }
  EXPECT_EQ(lexer.Get_Line(), 7);

  // A second input is appended, its lines counted from 1 again.
  ASSERT_EQ(lexer.Tokenise("\nq", 2), LEX_OK);
  // The first end token stays in the list, so the new tokens, q and a second end token, begin at
  // index 8.
  ASSERT_EQ(lexer.Tokens().size(), std::size(expected) + 2);
  EXPECT_EQ(lexer.Tokens()[std::size(expected)].text, "q");
  EXPECT_EQ(lexer.Tokens()[std::size(expected)].line, 2);
}

TEST_F(Lexer_Test, NewLineInStringShowsItsBoxAndReturnsToTheCaller) {
  Narrow_Lexer lexer;
  Configure(lexer, Mode::STRICT);
  const std::string input = "a\nKEY \"one\ntwo\" b";
  // Capturing must start before Tokenise, which writes the message while it runs.
  testing::internal::CaptureStderr();
  EXPECT_EQ(lexer.Tokenise(input.data(), input.size()), LEX_NEW_LINE_IN_STRING);
  const std::string shown = testing::internal::GetCapturedStderr();
  EXPECT_NE(shown.find("New line in string constant on line 2"), std::string::npos) << shown;
  EXPECT_EQ(Render(lexer), "1:a 30:KEY");
  // The line feed that breaks the string is not counted; otherwise this would be 3.
  EXPECT_EQ(lexer.Get_Line(), 2);
}

TEST_F(Lexer_Test, WideTextLikeTheLanguageFile) {
  Wide_Lexer lexer;
  lexer.comments = {{{u"/*", u"*/"}, 3}, {{u"//", u"\n"}, 4}};
  lexer.quoteCharacter = u'"';
  lexer.escapeCharacter = u'\\';
  lexer.stringId = 2;
  lexer.identifierId = 1;
  lexer.endId = 999;
  const std::u16string input = u"GREETING \"Caf\u00e9 \\\"\u4e2d\\\"\" // note\n/* c */ 7";
  ASSERT_EQ(lexer.Tokenise(input.data(), input.size()), LEX_OK);
  const auto &tokens = lexer.Tokens();
  ASSERT_EQ(tokens.size(), 6u);
  EXPECT_EQ(tokens[0].text, u"GREETING");
  EXPECT_EQ(tokens[1].id, 2);
  // Escape characters stay in the text: they keep an inner quote from closing the string but are
  // not removed.
  EXPECT_EQ(tokens[1].text, u"Caf\u00e9 \\\"\u4e2d\\\"");
  EXPECT_EQ(tokens[2].text, u" note");
  EXPECT_EQ(tokens[3].id, 3);
  EXPECT_EQ(tokens[4].id, -1);  // numbers were given no id
  EXPECT_EQ(tokens[4].value, 7);
  EXPECT_EQ(tokens[5].id, 999);

  // Outside strings a character beyond ASCII belongs to no class.
  Wide_Lexer strict;
  strict.quoteCharacter = u'"';
  EXPECT_EQ(strict.Tokenise(u"\u00e9", 1), LEX_UNKNOWN_CHARACTER);
}

namespace {
enum Table_Token { TABLE_NONE, TABLE_COMMENT, TABLE_NUMBER, TABLE_END };
}  // namespace

TEST_F(Lexer_Test, EnumeratedIdsWithZeroAsDefault) {
  // TABLE_NONE is 0 and so equals the third template argument, the id a token gets where none was
  // set.
  TLexer<char, Table_Token, 0> lexer;
  lexer.comments[{"#", "\n"}] = TABLE_COMMENT;
  lexer.numberId = TABLE_NUMBER;
  lexer.endId = TABLE_END;
  const std::string input = "# codes\n0x8140 12288\n";
  ASSERT_EQ(lexer.Tokenise(input.data(), input.size()), LEX_OK);
  const auto &tokens = lexer.Tokens();
  ASSERT_EQ(tokens.size(), 4u);
  EXPECT_EQ(tokens[0].id, TABLE_COMMENT);
  EXPECT_EQ(tokens[1].value, 0x8140);
  EXPECT_EQ(tokens[2].value, 12288);
  EXPECT_EQ(tokens[3].id, TABLE_END);

  // With Default 0 the unset quote character is 0, which no input holds.
  EXPECT_EQ(lexer.quoteCharacter, '\0');
  // A word with no identifier id still makes a token while strict.
  lexer.Reset();
  ASSERT_EQ(lexer.Tokenise("w", 1), LEX_OK);
  EXPECT_EQ(lexer.Tokens()[0].id, TABLE_NONE);
}

TEST_F(Lexer_Test, ResetRestoresTheConstructedState) {
  Narrow_Lexer lexer;
  Configure(lexer, Mode::STRIP_CR);
  // Together with Configure and the two-line input, this moves the state checked below off its
  // constructed values, so that Reset has something to undo.
  lexer.strict = false;
  ASSERT_EQ(lexer.Tokenise("a\nb", 3), LEX_OK);
  lexer.Reset();
  EXPECT_TRUE(lexer.Tokens().empty());
  EXPECT_TRUE(lexer.keywords.empty());
  EXPECT_TRUE(lexer.symbols.empty());
  EXPECT_TRUE(lexer.comments.empty());
  for (const int32_t id : {lexer.stringId, lexer.numberId, lexer.identifierId, lexer.endId}) {
    EXPECT_EQ(id, -1);
  }
  EXPECT_EQ(lexer.Get_Line(), 1);
  EXPECT_TRUE(lexer.strict);
  EXPECT_FALSE(lexer.stripCarriageReturns);
  // The unset quote character is the byte 255: it still opens a string.
  EXPECT_EQ(static_cast<unsigned char>(lexer.quoteCharacter), 255u);
  EXPECT_EQ(static_cast<unsigned char>(lexer.escapeCharacter), 255u);
  // The literal is split because the hex escape would otherwise take in a, b and c as further
  // digits.
  EXPECT_EQ(lexer.Tokenise("\xFF" "abc", 4), LEX_STRING_NOT_CLOSED);
  EXPECT_EQ(Wide_Lexer().quoteCharacter, u'\xFFFF');
}

}  // namespace lexer_test
