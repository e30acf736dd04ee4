#include "players/Profile_Lexer.h"

#include <cstdio>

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

std::string Profile_Lexer::Error_Text(const _LexErr error) const {
  const char *format = "Unknow lexer error : Line %d";
  switch (error) {
    case LEX_STRING_NOT_CLOSED:
      format = "pen string at the end of the file : Line %d";
      break;
    case LEX_UNKNOWN_SYMBOL:
      format = "Unknow symbol : Line %d";
      break;
    case LEX_CANNOT_OPEN_FILE:
      format = "Cannot open file";
      break;
    case LEX_FILE_READ_ERROR:
      format = "Error reading from file : Line %d";
      break;
    case LEX_UNKNOWN_CHARACTER:
      format = "Unknown character encountered : Line %d";
      break;
    case LEX_COMMENT_NOT_CLOSED:
      format = "Missing block terminator : Line %d";
      break;
    case LEX_INTERNAL_ERROR:
      format = "Caught unhandled exception : Line %d";
      break;
    case LEX_OK:
    case LEX_NEW_LINE_IN_STRING:
      break;
  }
  char text[96];
  std::snprintf(text, sizeof text, format, static_cast<int>(Get_Line()));
  return text;
}
