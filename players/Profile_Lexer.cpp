/*
 * Turns the shared lexer into one for profile text by filling in its keyword, symbol, token-number
 * and quoting settings, and words a failed run for the player.
 */
#include "players/Profile_Lexer.h"

Profile_Lexer::Profile_Lexer() {
  keywords = {
      {u"User", PROFILE_TOKEN_USER},
      {u"End_User", PROFILE_TOKEN_END_USER},
      {u"Name", PROFILE_TOKEN_NAME},
      {u"Guid", PROFILE_TOKEN_GUID},
      {u"Unlocked_Levels", PROFILE_TOKEN_UNLOCKED_LEVELS},
      {u"Unlocked_Levels_End", PROFILE_TOKEN_UNLOCKED_LEVELS_END},
      {u"Campaign", PROFILE_TOKEN_CAMPAIGN},
      {u"Campaign_End", PROFILE_TOKEN_CAMPAIGN_END},
  };
  symbols = {{u"{", PROFILE_TOKEN_OPEN_BRACE}, {u"}", PROFILE_TOKEN_CLOSE_BRACE}};
  identifierId = PROFILE_TOKEN_IDENTIFIER;
  stringId = PROFILE_TOKEN_STRING;
  numberId = PROFILE_TOKEN_NUMBER;
  endId = PROFILE_TOKEN_END;
  quoteCharacter = u'"';
  escapeCharacter = u'\\';
  strict = true;
  stripCarriageReturns = true;
}

// Get_Line() is read at this call, so ask for the text before the lexer moves on.
std::string Profile_Lexer::Error_Text(const _LexErr error) const { return Lexer_Error_Text(error, Get_Line()); }
