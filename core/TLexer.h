#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// Results of TLexer::Tokenise. 102 and 103 are never raised by the lexer: its
// users report their own file failures with them, beside the lexer's codes.
enum _LexErr : int32_t {
  LEX_OK = 0,
  LEX_STRING_NOT_CLOSED = 100,
  LEX_UNKNOWN_SYMBOL = 101,
  LEX_CANNOT_OPEN_FILE = 102,
  LEX_FILE_READ_ERROR = 103,
  LEX_UNKNOWN_CHARACTER = 104,
  LEX_COMMENT_NOT_CLOSED = 105,
  // A line feed inside a quoted string. The lexer has already shown its own
  // box for it; the caller decides whether the program can go on.
  LEX_NEW_LINE_IN_STRING = 106,
  LEX_INTERNAL_ERROR = 999,
};

// The player's text for a failed Tokenise that reached the line; empty for
// LEX_OK and for LEX_NEW_LINE_IN_STRING, whose box the lexer has shown.
std::string Lexer_Error_Text(_LexErr error, int32_t line);

// The box a line feed inside a quoted string raises, with the string's line.
void Show_New_Line_In_String_Box(int32_t line);

// A small configurable tokeniser for text that is not a keyworded line file.
// The user sets the ids, the quote and escape characters, the flags and the
// three vocabularies, calls Tokenise once and walks Tokens(), which ends with
// the end token when tokenising succeeded. Default stands for "no id"; an
// enumeration used as Token_Id must be able to hold it.
template <typename Char, typename Token_Id, int32_t Default>
class TLexer {
 public:
  using String = std::basic_string<Char>;
  using View = std::basic_string_view<Char>;
  using Comment_Map = std::map<std::pair<String, String>, Token_Id>;

  struct Token {
    Token_Id id;
    // A string's contents without its quotes, a comment's without its
    // delimiters; empty for the end token.
    String text;
    // The value of a number (its low 32 bits when it does not fit), else 0.
    int32_t value;
    // The line on which the token ended; 0 for the end token.
    int32_t line;
  };

  TLexer() { Reset(); }

  // Empties the tokens and vocabularies and restores every setting.
  void Reset();

  // Appends the tokens of the buffer, which ends at the length or at its
  // first character 0, then the end token. On an error the tokens made so far
  // stay and the end token is missing.
  _LexErr Tokenise(const Char *buffer, size_t length);

  const std::vector<Token> &Tokens() const { return tokens; }
  // The line reached, for messages about an error.
  int32_t Get_Line() const { return line; }

  std::map<String, Token_Id, std::less<>> keywords;
  std::map<String, Token_Id, std::less<>> symbols;
  // Tried in the order of their (opening, closing) pairs; the first whose
  // opening string stands at the current position wins.
  Comment_Map comments;

  Token_Id stringId;
  Token_Id numberId;
  Token_Id identifierId;
  Token_Id endId;
  // Every character equal to the quote character opens a string, so an
  // unset one (Default as a character) must be one the text does not hold.
  Char quoteCharacter;
  Char escapeCharacter;
  // Unrecognised symbols and characters are errors rather than skipped.
  bool strict;
  bool stripCarriageReturns;

 private:
  using Comment_Definition = typename Comment_Map::value_type;

  static Token_Id Default_Id() { return static_cast<Token_Id>(Default); }
  static uint32_t Code(const Char c) { return static_cast<std::make_unsigned_t<Char>>(c); }
  static bool Is_Blank(Char c);
  static bool Is_Digit(Char c);
  static bool Is_Hex_Digit(Char c);
  static bool Is_Letter(Char c);
  static bool Is_Punctuation(Char c);
  static bool Is_Word_Character(Char c);
  static bool Starts_Number(View text, size_t position);
  static bool Starts_Hexadecimal(View text, size_t position);
  static int32_t Decimal_Value(View digits);
  static int32_t Hexadecimal_Value(View digits);
  static int32_t Count_Line_Feeds(View text);

  _LexErr Tokenise_Text(View text);
  _LexErr Read_Next(View text, size_t &position);
  void Read_Number(View text, size_t &position);
  _LexErr Read_String(View text, size_t &position);
  void Read_Word(View text, size_t &position);
  const Comment_Definition *Comment_Opening_At(View text, size_t position) const;
  _LexErr Read_Comment(View text, size_t &position, const Comment_Definition &definition);
  _LexErr Read_Symbol(View text, size_t &position);
  const Token_Id *Symbol_Id(View symbol) const;
  void Append(Token_Id id, View text, int32_t value);

  std::vector<Token> tokens;
  int32_t line;
};

template <typename Char, typename Token_Id, int32_t Default>
void TLexer<Char, Token_Id, Default>::Reset() {
  tokens.clear();
  keywords.clear();
  symbols.clear();
  comments.clear();
  stringId = Default_Id();
  numberId = Default_Id();
  identifierId = Default_Id();
  endId = Default_Id();
  quoteCharacter = static_cast<Char>(Default);
  escapeCharacter = static_cast<Char>(Default);
  line = 1;
  strict = true;
  stripCarriageReturns = false;
}

template <typename Char, typename Token_Id, int32_t Default>
_LexErr TLexer<Char, Token_Id, Default>::Tokenise(const Char *const buffer, const size_t length) {
  View text;
  if (buffer != nullptr) {
    text = View(buffer, length);
    text = text.substr(0, text.find(Char(0)));
  }
  try {
    if (!stripCarriageReturns) {
      return Tokenise_Text(text);
    }
    String stripped;
    stripped.reserve(text.size());
    for (const Char c : text) {
      if (Code(c) != '\r') {
        stripped.push_back(c);
      }
    }
    return Tokenise_Text(stripped);
  } catch (const std::bad_alloc &) {
    // The containers' only failure; nothing leaves the lexer as an exception.
    return LEX_INTERNAL_ERROR;
  }
}

template <typename Char, typename Token_Id, int32_t Default>
_LexErr TLexer<Char, Token_Id, Default>::Tokenise_Text(const View text) {
  line = 1;
  size_t position = 0;
  while (position < text.size()) {
    const _LexErr result = Read_Next(text, position);
    if (result != LEX_OK) {
      return result;
    }
  }
  tokens.push_back(Token{endId, String(), 0, 0});
  return LEX_OK;
}

template <typename Char, typename Token_Id, int32_t Default>
_LexErr TLexer<Char, Token_Id, Default>::Read_Next(const View text, size_t &position) {
  const Char c = text[position];
  if (Is_Blank(c)) {
    if (Code(c) == '\n') {
      ++line;
    }
    ++position;
    return LEX_OK;
  }
  if (Starts_Number(text, position)) {
    Read_Number(text, position);
    return LEX_OK;
  }
  if (c == quoteCharacter) {
    return Read_String(text, position);
  }
  if (Is_Letter(c) || Code(c) == '_') {
    Read_Word(text, position);
    return LEX_OK;
  }
  if (const Comment_Definition *const comment = Comment_Opening_At(text, position)) {
    return Read_Comment(text, position, *comment);
  }
  if (Is_Punctuation(c)) {
    return Read_Symbol(text, position);
  }
  if (strict) {
    return LEX_UNKNOWN_CHARACTER;
  }
  ++position;
  return LEX_OK;
}

template <typename Char, typename Token_Id, int32_t Default>
void TLexer<Char, Token_Id, Default>::Read_Number(const View text, size_t &position) {
  const size_t start = position;
  if (Starts_Hexadecimal(text, position)) {
    position += 2;
    while (position < text.size() && Is_Hex_Digit(text[position])) {
      ++position;
    }
    const View number = text.substr(start, position - start);
    Append(numberId, number, Hexadecimal_Value(number.substr(2)));
    return;
  }
  ++position;  // the first digit or the minus sign
  while (position < text.size() && Is_Digit(text[position])) {
    ++position;
  }
  const View number = text.substr(start, position - start);
  Append(numberId, number, Decimal_Value(number));
}

template <typename Char, typename Token_Id, int32_t Default>
_LexErr TLexer<Char, Token_Id, Default>::Read_String(const View text, size_t &position) {
  const size_t start = position + 1;
  for (size_t at = start; at < text.size(); ++at) {
    // The escape character stays in the contents, and the character before
    // a quote is taken raw: an escaped escape does not free the quote.
    if (text[at] == quoteCharacter && text[at - 1] != escapeCharacter) {
      Append(stringId, text.substr(start, at - start), 0);
      position = at + 1;
      return LEX_OK;
    }
    if (Code(text[at]) == '\n') {
      Show_New_Line_In_String_Box(line);
      return LEX_NEW_LINE_IN_STRING;
    }
  }
  return LEX_STRING_NOT_CLOSED;
}

template <typename Char, typename Token_Id, int32_t Default>
void TLexer<Char, Token_Id, Default>::Read_Word(const View text, size_t &position) {
  const size_t start = position;
  while (position < text.size() && Is_Word_Character(text[position])) {
    ++position;
  }
  const View word = text.substr(start, position - start);
  const auto keyword = keywords.find(word);
  if (keyword != keywords.end() && keyword->second != Default_Id()) {
    Append(keyword->second, word, 0);
    return;
  }
  if (!strict && identifierId == Default_Id()) {
    return;
  }
  Append(identifierId, word, 0);
}

template <typename Char, typename Token_Id, int32_t Default>
const typename TLexer<Char, Token_Id, Default>::Comment_Definition *
TLexer<Char, Token_Id, Default>::Comment_Opening_At(const View text, const size_t position) const {
  const View rest = text.substr(position);
  for (const Comment_Definition &definition : comments) {
    const String &opening = definition.first.first;
    // An empty opening would match everywhere without moving on.
    if (!opening.empty() && rest.substr(0, opening.size()) == View(opening)) {
      return &definition;
    }
  }
  return nullptr;
}

template <typename Char, typename Token_Id, int32_t Default>
_LexErr TLexer<Char, Token_Id, Default>::Read_Comment(const View text, size_t &position,
                                                     const Comment_Definition &definition) {
  const String &opening = definition.first.first;
  const String &closing = definition.first.second;
  const size_t contentStart = position + opening.size();
  const size_t closingAt = text.find(closing, contentStart);
  if (closingAt == View::npos) {
    line += Count_Line_Feeds(text.substr(position));
    return LEX_COMMENT_NOT_CLOSED;
  }
  const size_t after = closingAt + closing.size();
  line += Count_Line_Feeds(text.substr(position, after - position));
  position = after;
  Append(definition.second, text.substr(contentStart, closingAt - contentStart), 0);
  return LEX_OK;
}

template <typename Char, typename Token_Id, int32_t Default>
_LexErr TLexer<Char, Token_Id, Default>::Read_Symbol(const View text, size_t &position) {
  size_t runEnd = position;
  while (runEnd < text.size() && Is_Punctuation(text[runEnd])) {
    ++runEnd;
  }
  const View run = text.substr(position, runEnd - position);
  // Only the whole run and the run less its last character are tried.
  View symbol = run;
  const Token_Id *id = Symbol_Id(symbol);
  if (id == nullptr && run.size() > 1) {
    symbol = run.substr(0, run.size() - 1);
    id = Symbol_Id(symbol);
  }
  if (id != nullptr) {
    Append(*id, symbol, 0);
    position += symbol.size();
    return LEX_OK;
  }
  if (strict) {
    return LEX_UNKNOWN_SYMBOL;
  }
  position += run.size() > 1 ? run.size() - 1 : 1;
  return LEX_OK;
}

template <typename Char, typename Token_Id, int32_t Default>
const Token_Id *TLexer<Char, Token_Id, Default>::Symbol_Id(const View symbol) const {
  const auto found = symbols.find(symbol);
  if (found == symbols.end() || found->second == Default_Id()) {
    return nullptr;
  }
  return &found->second;
}

template <typename Char, typename Token_Id, int32_t Default>
void TLexer<Char, Token_Id, Default>::Append(const Token_Id id, const View text, const int32_t value) {
  tokens.push_back(Token{id, String(text), value, line});
}

template <typename Char, typename Token_Id, int32_t Default>
bool TLexer<Char, Token_Id, Default>::Is_Blank(const Char c) {
  const uint32_t code = Code(c);
  return code == ' ' || (code >= '\t' && code <= '\r');
}

template <typename Char, typename Token_Id, int32_t Default>
bool TLexer<Char, Token_Id, Default>::Is_Digit(const Char c) {
  return Code(c) >= '0' && Code(c) <= '9';
}

template <typename Char, typename Token_Id, int32_t Default>
bool TLexer<Char, Token_Id, Default>::Is_Hex_Digit(const Char c) {
  const uint32_t code = Code(c);
  return Is_Digit(c) || (code >= 'A' && code <= 'F') || (code >= 'a' && code <= 'f');
}

template <typename Char, typename Token_Id, int32_t Default>
bool TLexer<Char, Token_Id, Default>::Is_Letter(const Char c) {
  const uint32_t code = Code(c);
  return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
}

template <typename Char, typename Token_Id, int32_t Default>
bool TLexer<Char, Token_Id, Default>::Is_Punctuation(const Char c) {
  const uint32_t code = Code(c);
  return code > ' ' && code < 0x7F && !Is_Digit(c) && !Is_Letter(c);
}

template <typename Char, typename Token_Id, int32_t Default>
bool TLexer<Char, Token_Id, Default>::Is_Word_Character(const Char c) {
  return Is_Letter(c) || Is_Digit(c) || Code(c) == '_';
}

template <typename Char, typename Token_Id, int32_t Default>
bool TLexer<Char, Token_Id, Default>::Starts_Number(const View text, const size_t position) {
  if (Is_Digit(text[position])) {
    return true;
  }
  return Code(text[position]) == '-' && position + 1 < text.size() && Is_Digit(text[position + 1]);
}

template <typename Char, typename Token_Id, int32_t Default>
bool TLexer<Char, Token_Id, Default>::Starts_Hexadecimal(const View text, const size_t position) {
  return Code(text[position]) == '0' && position + 1 < text.size() && Code(text[position + 1]) == 'x';
}

// Numbers wider than 32 bits keep their low 32 bits, which is what the users
// that store 16-bit codes need.
template <typename Char, typename Token_Id, int32_t Default>
int32_t TLexer<Char, Token_Id, Default>::Decimal_Value(const View digits) {
  const bool negative = Code(digits[0]) == '-';
  uint32_t value = 0;
  for (size_t i = negative ? 1 : 0; i < digits.size(); ++i) {
    value = value * 10u + (Code(digits[i]) - '0');
  }
  return static_cast<int32_t>(negative ? 0u - value : value);
}

template <typename Char, typename Token_Id, int32_t Default>
int32_t TLexer<Char, Token_Id, Default>::Hexadecimal_Value(const View digits) {
  uint32_t value = 0;
  for (const Char c : digits) {
    const uint32_t code = Code(c);
    const uint32_t digit = Is_Digit(c) ? code - '0' : (code | 0x20u) - 'a' + 10u;
    value = value * 16u + digit;
  }
  return static_cast<int32_t>(value);
}

template <typename Char, typename Token_Id, int32_t Default>
int32_t TLexer<Char, Token_Id, Default>::Count_Line_Feeds(const View text) {
  int32_t count = 0;
  for (const Char c : text) {
    if (Code(c) == '\n') {
      ++count;
    }
  }
  return count;
}

// The instances with plain integer ids, for the command line (8-bit) and the
// language string table (16-bit text as UTF-16 code units).
extern template class TLexer<char, int32_t, -1>;
extern template class TLexer<char16_t, int32_t, -1>;
