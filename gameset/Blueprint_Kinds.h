#pragma once

#include "gameset/Named_Blueprint_Mapper.h"

#include <cstdint>
#include <string>
#include <vector>

class Game_Set;
class Named_Blueprint;
class Text_File_Parser;

// One registry of blueprints with the words that fill it and the steps that
// the passes and the game set's teardown run on it.
struct Blueprint_Kind {
  // 0 for a registry that no block fills.
  int32_t blockWord;
  int32_t closingWord;
  // 0 when the kind has no extension blocks.
  int32_t extensionWord;
  int32_t extensionClosingWord;
  // Creates the block's blueprint and skips to its closing word.
  bool (*firstPass)(Game_Set &gameSet, Text_File_Parser &parser, int32_t closingWord);
  Second_Pass_Result (*secondPass)(Text_File_Parser &parser, int32_t closingWord, std::string &name);
  Named_Blueprint *(*findById)(int32_t id);
  // Deletes every blueprint of the registry and empties it.
  void (*destroyAll)();
};

// Every registry, in the order in which a game set empties them.
const std::vector<Blueprint_Kind> &Blueprint_Kinds();
// Null when the word opens no block or extension block.
const Blueprint_Kind *Find_Block_Kind(int32_t word);
const Blueprint_Kind *Find_Extension_Kind(int32_t word);
// The block word of the registry that holds the id; 0 when none does.
int32_t Find_Kind_Word_Of(int32_t blueprintId);
