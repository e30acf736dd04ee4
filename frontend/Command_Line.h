#pragma once

#include <cstdint>
#include <string>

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

// Options start with "-" or "/": "connect A.B.C.D" and "host N"; any other
// word, number or quoted text is ignored. Later options overwrite earlier
// ones. On an error the options may hold what came before it.
Command_Line_Error Parse_Command_Line(const std::string &text, Command_Line_Options &options);

// The process's options, parsed once at start-up.
Command_Line_Options &Process_Command_Line();

// The box for an error: the two literal texts of a tokenising failure, the
// language file's texts for the options. None shows nothing.
void Show_Command_Line_Error(Command_Line_Error error);
