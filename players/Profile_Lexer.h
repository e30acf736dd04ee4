#pragma once

#include "core/TLexer.h"

#include <cstdint>
#include <string>

// Token kinds of the player profile file.
enum ProfileTokens : int32_t {
  PROFILE_TOKEN_IDENTIFIER = 1,
  PROFILE_TOKEN_STRING = 2,
  PROFILE_TOKEN_OPEN_BRACE = 4,
  PROFILE_TOKEN_CLOSE_BRACE = 5,
  PROFILE_TOKEN_NUMBER = 6,
  PROFILE_TOKEN_USER = 7,
  PROFILE_TOKEN_END_USER = 8,
  PROFILE_TOKEN_NAME = 9,
  PROFILE_TOKEN_GUID = 10,
  PROFILE_TOKEN_UNLOCKED_LEVELS = 11,
  PROFILE_TOKEN_UNLOCKED_LEVELS_END = 12,
  PROFILE_TOKEN_CAMPAIGN = 13,
  PROFILE_TOKEN_CAMPAIGN_END = 14,
  PROFILE_TOKEN_END = 999,
};

// The lexer of profile files (UTF-16 text), set up with their keywords and
// symbols: carriage returns removed, strict, quoted strings that keep their
// backslashes.
class Profile_Lexer : public TLexer<char16_t, int32_t, -1> {
 public:
  Profile_Lexer();

  // The player's text for a failed Tokenise, with the line reached.
  std::string Error_Text(_LexErr error) const;
};
