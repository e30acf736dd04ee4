#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Part of the command line the game takes nothing from: an option it does
// not know ("--width", written as its introducers and its name) with the
// words that follow it up to the next option, or words that follow no
// option (option empty).
struct Ignored_Command_Line_Part {
  std::string option;
  std::string words;

  bool operator==(const Ignored_Command_Line_Part &) const = default;
};

// What the command line asked for: join a server at an IPv4 address, host
// a game for a number of clients, or both. Start-up reads it to skip the
// pre-cache screen; the main menu and the multiplayer screens read it to go
// straight to joining or hosting.
struct Command_Line_Options {
  bool join = false;
  // The four numbers as "%d.%d.%d.%d", each as given (even above 255).
  std::wstring serverAddress;
  bool host = false;
  int32_t numberOfClients = -1;
  // In the order they stand; start-up names each in a warning.
  std::vector<Ignored_Command_Line_Part> ignored;
};

enum class Command_Line_Error : uint8_t {
  None,
  // A character the tokeniser cannot take, or an unclosed quote.
  Invalid_Character,
  // "connect" not followed by number, dot, number, dot, number, dot, number.
  Invalid_Ip_Address,
  // "host" not followed by a number of clients a game can have.
  Missing_Number_Of_Clients,
};

// A hosted game has room for the host and at most seven clients.
constexpr int32_t HOSTED_CLIENTS_MIN = 1;
constexpr int32_t HOSTED_CLIENTS_MAX = 7;

// Options start with "-" or "/" (introducers in a row count as one, so
// "--host 2" is "-host 2"): "connect A.B.C.D" and "host N"; any other
// option, word, number or quoted text is ignored and listed in the
// options' ignored parts. Later options overwrite earlier ones. On an error
// the options may hold what came before it.
Command_Line_Error Parse_Command_Line(const std::string &text, Command_Line_Options &options);

// The process's options, parsed once at start-up.
Command_Line_Options &Process_Command_Line();

// The box for an error: the two literal texts of a tokenising failure, the
// language file's texts for the options. None shows nothing.
void Show_Command_Line_Error(Command_Line_Error error);

// One warning line on the error output for each ignored part, naming it;
// the program goes on.
void Warn_Of_Ignored_Command_Line(const Command_Line_Options &options);
