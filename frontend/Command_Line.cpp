/*
 * Turns the command line into options for joining or hosting and tells the player what could not
 * be used. Parse_Command_Line splits the whole text into tokens, then Command_Line_Parser walks
 * them, with each handler leaving the current token just after what it took. The first error ends
 * the walk and is returned, while unknown parts are only collected in the options for
 * Warn_Of_Ignored_Command_Line to print. Process_Command_Line holds the one set of options the
 * process shares.
 */
#include "frontend/Command_Line.h"

#include "PelmWindows/PwMessageBox.h"
#include "core/CStringTable.h"
#include "core/Printable_Text.h"
#include "core/TLexer.h"
#include "core/Text_Encoding.h"
#include "platform/Message_Box.h"

#include <cstdio>
#include <vector>

namespace {

// Token kinds of the command line.
enum : int32_t {
  END_OF_INPUT = 0,
  INTRODUCER = 1,
  WORD = 2,
  QUOTED_TEXT = 3,
  NUMBER = 4,
  KEYWORD_CONNECT = 5,
  KEYWORD_HOST = 7,
  DOT = 8,
};

using Command_Lexer = TLexer<char, int32_t, -1>;

void Configure(Command_Lexer &lexer) {
  lexer.endId = END_OF_INPUT;
  lexer.identifierId = WORD;
  lexer.stringId = QUOTED_TEXT;
  lexer.numberId = NUMBER;
  lexer.quoteCharacter = '"';
  lexer.keywords = {{"connect", KEYWORD_CONNECT}, {"host", KEYWORD_HOST}};
  // Both introducers give the same token kind, so "/host 2" and "-host 2" are read alike; the
  // token's text still tells them apart in a warning.
  lexer.symbols = {{"/", INTRODUCER}, {"-", INTRODUCER}, {".", DOT}};
  lexer.strict = true;
}

// Walks the tokens, which end with the end-of-input token.
class Command_Line_Parser {
 public:
  Command_Line_Parser(const std::vector<Command_Lexer::Token> &tokens, Command_Line_Options &options)
      : tokens(tokens), options(options) {}

  // Each round takes at least one token or sets the error, so the loop ends.
  Command_Line_Error Walk() {
    while (Current().id != END_OF_INPUT && error == Command_Line_Error::None) {
      if (Current().id == INTRODUCER) {
        Option();
      } else {
        Ignore_Words(std::string());
      }
    }
    return error;
  }

 private:
  // Needs no bounds check as long as the list ends with the end-of-input token, which Step does
  // not pass.
  const Command_Lexer::Token &Current() const { return tokens[at]; }
  // Never past the end-of-input token.
  void Step() {
    if (Current().id != END_OF_INPUT) {
      ++at;
    }
  }

  // From an introducer: the option's name, then what it takes.
  void Option() {
    std::string name;
    // Gathers a run of introducers, so that "--width" can be named as written: "--" here, then
    // "width" glued on below.
    while (Current().id == INTRODUCER) {
      name += Current().text;
      Step();
    }
    if (Current().id == KEYWORD_CONNECT) {
      Connect();
    } else if (Current().id == KEYWORD_HOST) {
      // Introducers with nothing after them are still reported, without words.
      Host();
    } else if (Current().id == END_OF_INPUT) {
      options.ignored.push_back({name, std::string()});
    } else {
      Append_Token(name, true);
      Step();
      Ignore_Words(name);
    }
  }

  // The words up to the next option, ignored after the option named (or
  // after none).
  void Ignore_Words(const std::string &option) {
    std::string words;
    bool glued = false;
    // The whole run becomes one ignored part. For the tokens a, b, dot, c the text grows as "a",
    // "a b", "a b.", "a b.c".
    while (Current().id != INTRODUCER && Current().id != END_OF_INPUT) {
      glued = Append_Token(words, glued);
      Step();
    }
    options.ignored.push_back({option, words});
  }

  // The current token as written, a blank before it unless either side is a
  // dot ("1.2.3" stays whole); true when the next token is glued to it.
  bool Append_Token(std::string &text, const bool glued) const {
    const bool dot = Current().id == DOT;
    if (!text.empty() && !glued && !dot) {
      text += ' ';
    }
    // The quotes are put back so that the warning shows the text as it was typed.
    text += Current().id == QUOTED_TEXT ? '"' + Current().text + '"' : Current().text;
    return dot;
  }

  // After the fourth number the token stepped to stays current.
  void Connect() {
    int32_t parts[4] = {};
    for (int32_t i = 0; i < 4; ++i) {
      Step();
      if (Current().id != NUMBER) {
        error = Command_Line_Error::Invalid_Ip_Address;
        return;
      }
      parts[i] = Current().value;
      Step();
      if (i < 3 && Current().id != DOT) {
        error = Command_Line_Error::Invalid_Ip_Address;
        return;
      }
    }
    // Four numbers of at most 11 characters, three dots and the terminator need 48 bytes.
    char address[64];
    std::snprintf(address, sizeof address, "%d.%d.%d.%d", parts[0], parts[1], parts[2], parts[3]);
    // Written only when all four numbers were read; an error leaves the address and the join flag
    // as they were.
    options.serverAddress = Utf8_To_Wide(address);
    options.join = true;
  }

  // A game hosts one to seven clients; any other count is refused like a
  // missing one rather than reaching the session as it stands.
  void Host() {
    Step();
    const int32_t clients = Current().value;
    // The kind is tested first, so the value counts only for a number: 1 and 7 pass, 0 and 8 are
    // refused.
    if (Current().id != NUMBER || clients < HOSTED_CLIENTS_MIN || clients > HOSTED_CLIENTS_MAX) {
      error = Command_Line_Error::Missing_Number_Of_Clients;
      return;
    }
    options.host = true;
    options.numberOfClients = clients;
    Step();
  }

  const std::vector<Command_Lexer::Token> &tokens;
  Command_Line_Options &options;
  size_t at = 0;
  Command_Line_Error error = Command_Line_Error::None;
};

}  // namespace

Command_Line_Error Parse_Command_Line(const std::string &text, Command_Line_Options &options) {
  Command_Lexer lexer;
  Configure(lexer);
  // The whole text is split before any option is read, so a bad character anywhere leaves the
  // options untouched.
  if (lexer.Tokenise(text.data(), text.size()) != LEX_OK) {
    return Command_Line_Error::Invalid_Character;
  }
  return Command_Line_Parser(lexer.Tokens(), options).Walk();
}

Command_Line_Options &Process_Command_Line() {
  // Made on the first call; each caller gets the same object and may change it.
  static Command_Line_Options options;
  return options;
}

void Show_Command_Line_Error(const Command_Line_Error error) {
  switch (error) {
    case Command_Line_Error::None:
      return;
    case Command_Line_Error::Invalid_Character:
      platform::Show_Message_Box("Commandline Error", "Invalid character in commandline",
                                 platform::Message_Box_Buttons::Ok);
      return;
    case Command_Line_Error::Invalid_Ip_Address:
    case Command_Line_Error::Missing_Number_Of_Clients: {
      const wchar_t *const key = error == Command_Line_Error::Invalid_Ip_Address
                                     ? L"COMMANDLINE_INVALID_IP_ADDRESS"
                                     : L"COMMANDLINE_MISSING_NUMBER_OF_CLIENTS";
      platform::Show_Message_Box(Wide_To_Utf8(Global_String_Table().Lookup(L"COMMANDLINE_ERROR_TITLE")),
                                 Wide_To_Utf8(Global_String_Table().Lookup(key)), platform::Message_Box_Buttons::Ok);
      return;
    }
  }
}

void Warn_Of_Ignored_Command_Line(const Command_Line_Options &options) {
  for (const Ignored_Command_Line_Part &part : options.ignored) {
    const std::string option = Printable_Text(part.option);
    const std::string words = Printable_Text(part.words);
    // An ignored part has an option, words or both. For "--width 800" the last form is printed,
    // with "--width" as the option and "800" as the words.
    if (option.empty()) {
      std::fprintf(stderr, "quellvane: warning: \"%s\" follows no option; ignored\n", words.c_str());
    } else if (words.empty()) {
      std::fprintf(stderr, "quellvane: warning: unknown option \"%s\" ignored\n", option.c_str());
    } else {
      std::fprintf(stderr, "quellvane: warning: unknown option \"%s\" ignored, with \"%s\" after it\n", option.c_str(),
                   words.c_str());
    }
  }
}
