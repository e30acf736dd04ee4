#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One word of a client request's body as the tools take it on their
// command line: a number is a 32-bit field; "x:" and an even count of hex
// digits gives fields of other widths (item 3 as 16 bits: x:0300);
// "KIND:NAME" is the 32-bit id of the game set's blueprint of that kind
// (as `qvtool gameset` lists it: ORDER, COMMAND, CHARACTER, BUILDING...)
// and name, which only the loaded game set can give, and which stays right
// however the game set grows.
struct Request_Word {
  // The bytes of a number or hex word, in the order they are sent.
  std::vector<uint8_t> bytes;
  // A named blueprint's kind word and name; empty for the others.
  std::string kind;
  std::string name;
};

// False when the text is none of the three forms.
bool Parse_Request_Word(const std::string &text, Request_Word &word);

// The body the words make over the loaded game set, each named blueprint as
// its id, least significant byte first. False, naming the word and what the
// game set holds under that name instead on standard error (prefixed by the
// command's name), when the game set has no blueprint of that kind and name:
// a request for a building by the name of an equation would be sent, and
// come to nothing, without a word.
bool Request_Body(const std::vector<Request_Word> &words, const char *commandName, std::vector<uint8_t> &body);
