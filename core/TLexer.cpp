/*
 * Supplies the message texts for lexer errors and the two compiled instances of the lexer
 * template.
 */
#include "core/TLexer.h"

#include "platform/Message_Box.h"

#include <cstdio>

void Show_New_Line_In_String_Box(const int32_t line) {
  char text[64];
  std::snprintf(text, sizeof text, "New line in string constant on line %d", static_cast<int>(line));
  platform::Show_Message_Box("", text, platform::Message_Box_Buttons::Ok);
}

std::string Lexer_Error_Text(const _LexErr error, const int32_t line) {
  const char *format = "Unknow lexer error : Line %d";
  // There is no default case, so a value outside the enumeration keeps the general text set above.
  switch (error) {
    case LEX_STRING_NOT_CLOSED:
      format = "pen string at the end of the file : Line %d";
      break;
    case LEX_UNKNOWN_SYMBOL:
      format = "Unknow symbol : Line %d";
      break;
    case LEX_CANNOT_OPEN_FILE:
      // This text has no place for the line; snprintf ignores the surplus argument.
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
    case LEX_NEW_LINE_IN_STRING:
    case LEX_OK:
      return {};
  }
  char text[96];
  std::snprintf(text, sizeof text, format, static_cast<int>(line));
  return text;
}

// The header declares these two extern, so code using them links to the bodies generated here; any
// other combination of arguments is instantiated where it is used.
template class TLexer<char, int32_t, -1>;
template class TLexer<char16_t, int32_t, -1>;
