#pragma once

#include "clientserver/Server.h"
#include "core/Save_Game_Parser.h"

#include <cstdint>
#include <string>

// The plain-parse reference of the level benches: every keyword line of the
// level file and each of its words read, nothing built from them.
inline int64_t Read_Every_Level_Word(const char *const path) {
  Save_Game_Parser parser(path, &Server::Level_Keywords());
  int64_t words = 0;
  std::string word;
  while (parser.Next_Keyword()) {
    while (parser.Peek_Character() != '\0') {
      parser.Read_Word(word, CONSUME);
      ++words;
    }
  }
  return words;
}
