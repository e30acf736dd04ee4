#pragma once

#include "core/Text_File_Parser.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Named_Blueprint_Mapper.h"

#include <cstdint>
#include <string>
#include <vector>

class Named_Blueprint;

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

// Every registry, in the order in which a game set empties them: the game
// set's own first, then those added, in the order they were added.
const std::vector<Blueprint_Kind> &Blueprint_Kinds();
// Adds a registry of a library above the game set's own (the computer
// player's plans, say). The program adds them once where it starts, before
// it loads a game set: a block of a kind nobody added is passed over as an
// unknown word.
void Add_Blueprint_Kind(const Blueprint_Kind &kind);
// Null when the word opens no block or extension block.
const Blueprint_Kind *Find_Block_Kind(int32_t word);
const Blueprint_Kind *Find_Extension_Kind(int32_t word);
// The block word of the registry that holds the id; 0 when none does.
int32_t Find_Kind_Word_Of(int32_t blueprintId);

template <typename T, typename Registry>
bool Game_Set::First_Pass_Create(Text_File_Parser &parser, Registry &registry) {
  T *const blueprint = new T(parser);
  if (!blueprint->OK) {
    delete blueprint;
    Fail(parser, "a block without a name");
    return false;
  }
  // The first block of a name makes the blueprint; later blocks of the kind
  // only add their bodies to it in the second pass.
  if (registry.Find_By_Name(blueprint->Get_Name()) != nullptr || !registry.Add(blueprint)) {
    delete blueprint;
    return true;
  }
  registry.Add_Key(blueprint);
  return true;
}

template <typename T, typename Registry>
bool Game_Set::First_Pass_Block(Text_File_Parser &parser, Registry &registry, const int32_t closingKeyword) {
  if (!First_Pass_Create<T>(parser, registry)) {
    return false;
  }
  if (!parser.Skip_To_Keyword(closingKeyword)) {
    Fail(parser, std::string("no ") + Game_Set_Keyword_Table().Get_Text(closingKeyword) + " after this block");
    return false;
  }
  return true;
}

// The registry of blueprint class T (its static Registry), filled by blocks
// between blockWord and closingWord.
template <typename T>
Blueprint_Kind Blueprint_Kind_Of(const int32_t blockWord, const int32_t closingWord, const int32_t extensionWord = 0,
                                 const int32_t extensionClosingWord = 0,
                                 void (*destroyAll)() = [] { T::Registry.Destroy_All(); }) {
  return {
      blockWord,
      closingWord,
      extensionWord,
      extensionClosingWord,
      [](Game_Set &gameSet, Text_File_Parser &parser, const int32_t closing) {
        return gameSet.First_Pass_Block<T>(parser, T::Registry, closing);
      },
      [](Text_File_Parser &parser, const int32_t closing, std::string &name) {
        return T::Registry.Second_Pass_Parse(parser, closing, name);
      },
      [](const int32_t id) -> Named_Blueprint * { return T::Registry.Find_By_Id(id); },
      destroyAll,
  };
}

// A registry that no block fills but that the game set's teardown empties.
inline Blueprint_Kind Teardown_Only_Kind(void (*destroyAll)()) {
  return {0, 0, 0, 0, nullptr, nullptr, nullptr, destroyAll};
}
