/*
 * Supplies the operands that let an equation ask about the game, chosen by the word that comes
 * next in the file. Create_Node tries the built-in words first and then the makers registered
 * through Add_Game_Operands; null means that none of them knows the word. The factory takes part
 * in equation parsing while a Game_Set_Equation_Operands object has it in the factory list.
 */
#include "gameset/Game_Set_Equation_Node_Factory.h"

#include "core/Equation_Node_Factory_List.h"
#include "core/Text_File_Parser.h"
#include "gameset/Game_Set_Equation.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Relation_Operands.h"
#include "gameset/Terrain_Operands.h"
#include "gameset/Value_Operand.h"

#include <algorithm>
#include <vector>

namespace {

// The words that make a value operand; ATTRIBUTE_VALUE is a value kind but
// no operand word.
constexpr int32_t VALUE_WORDS[] = {
    GSK_ITEM_VALUE,
    GSK_EQUATION_RESULT,
    GSK_AVERAGE_ITEM_VALUE,
    GSK_TOTAL_ITEM_VALUE,
    GSK_MAX_ITEM_VALUE,
    GSK_MIN_ITEM_VALUE,
    GSK_AVERAGE_EQUATION_RESULT,
    GSK_TOTAL_EQUATION_RESULT,
    GSK_MAX_EQUATION_RESULT,
    GSK_MIN_EQUATION_RESULT,
    GSK_VALUE_TAG_INTERPRETATION,
    GSK_AVERAGE_VALUE_TAG_INTERPRETATION,
    GSK_TOTAL_VALUE_TAG_INTERPRETATION,
    GSK_MAX_VALUE_TAG_INTERPRETATION,
    GSK_MIN_VALUE_TAG_INTERPRETATION,
    GSK_CONSTANT,
    GSK_DEFINED_VALUE,
    GSK_BLUEPRINT_ITEM_VALUE,
};

bool Is_Value_Word(const int32_t keyword) {
  for (const int32_t word : VALUE_WORDS) {
    if (word == keyword) {
      return true;
    }
  }
  return false;
}

Game_Set_Equation_Node_Factory gameSetFactory;

// A static inside the function is made on the first call, so makers can be added even while other
// globals are still being initialised.
std::vector<Game_Operand_Maker> &Added_Makers() {
  static std::vector<Game_Operand_Maker> makers;
  return makers;
}

// The operand of a word, or null for a word that names none.
std::unique_ptr<Equation_Node> Make_Operand(const int32_t keyword, Text_File_Parser &parser, Game_Set_Equation &equation) {
  using Relation = Association_Operand::Question;
  using State = Player_State_Operand::Question;
  using Ground = Terrain_Operand::Question;
  // The word has only been peeked at, so each operand's constructor gets the parser with that word
  // still unread. One class serves several words, and the question passed to it tells them apart.
  switch (keyword) {
    case GSK_IS_ACCESSIBLE:
      return std::make_unique<Terrain_Operand>(parser, equation, Ground::ACCESSIBLE);
    case GSK_CAN_TRAVERSE_TILE:
      return std::make_unique<Terrain_Operand>(parser, equation, Ground::TRAVERSE);
    case GSK_CAN_TRAVERSE_NEIGHBOURING_TILE:
      return std::make_unique<Terrain_Operand>(parser, equation, Ground::TRAVERSE_NEIGHBOURING);
    case GSK_TILE_ITEM:
      return std::make_unique<Terrain_Operand>(parser, equation, Ground::TILE_ITEM);
    case GSK_WATER_BENEATH:
      return std::make_unique<Terrain_Operand>(parser, equation, Ground::WATER);
    case GSK_MOVEMENT_SPEED_OF:
      return std::make_unique<Terrain_Operand>(parser, equation, Ground::SPEED);
    case GSK_ARE_ASSOCIATED:
      return std::make_unique<Association_Operand>(parser, equation, Relation::ASSOCIATED);
    case GSK_NUM_ASSOCIATES:
      return std::make_unique<Association_Operand>(parser, equation, Relation::ASSOCIATES);
    case GSK_NUM_ASSOCIATORS:
      return std::make_unique<Association_Operand>(parser, equation, Relation::ASSOCIATORS);
    case GSK_NUM_REFERENCERS:
      return std::make_unique<Association_Operand>(parser, equation, Relation::REFERENCERS);
    case GSK_SAME_PLAYER:
      return std::make_unique<Player_Relation_Operand>(parser, equation, false);
    case GSK_DIPLOMATIC_STATUS_AT_LEAST:
      return std::make_unique<Player_Relation_Operand>(parser, equation, true);
    case GSK_NUM_PLAYERS_REMAINING:
      return std::make_unique<Player_State_Operand>(parser, equation, State::REMAINING);
    case GSK_IS_MUSIC_PLAYING:
      return std::make_unique<Player_State_Operand>(parser, equation, State::MUSIC);
    case GSK_USER_INTERFACE_STATE:
      return std::make_unique<Player_State_Operand>(parser, equation, State::INTERFACE);
    default:
      // The value words share one class without a question, so Value_Operand has to tell them
      // apart from the parser itself.
      return Is_Value_Word(keyword) ? std::make_unique<Value_Operand>(parser, equation) : nullptr;
  }
}

}  // namespace

std::unique_ptr<Equation_Node> Game_Set_Equation_Node_Factory::Create_Node(Text_File_Parser &parser,
                                                                           Equation &equation) {
  // The operands need the object that a Game_Set_Equation carries during evaluation, so an
  // equation of another type gets no node from here.
  auto *const gameSetEquation = dynamic_cast<Game_Set_Equation *>(&equation);
  if (gameSetEquation == nullptr) {
    return nullptr;
  }
  // Peeking leaves the word in place, both for the operand that reads it and for whoever tries it
  // after a null result.
  const int32_t keyword = parser.Read_Keyword(PEEK);
  if (std::unique_ptr<Equation_Node> own = Make_Operand(keyword, parser, *gameSetEquation)) {
    return own;
  }
  // Makers are asked in the order they were added and the first node wins. A maker that returns
  // null must not have consumed anything, since the next one is offered the same word. A built-in
  // word cannot be overridden here.
  for (const Game_Operand_Maker maker : Added_Makers()) {
    if (std::unique_ptr<Equation_Node> added = maker(keyword, parser, *gameSetEquation)) {
      return added;
    }
  }
  return nullptr;
}

// Adding the same maker again changes nothing, so callers may repeat the call. There is no
// removal: a maker stays until the program ends.
void Add_Game_Operands(const Game_Operand_Maker maker) {
  std::vector<Game_Operand_Maker> &makers = Added_Makers();
  if (std::find(makers.begin(), makers.end(), maker) == makers.end()) {
    makers.push_back(maker);
  }
}

Game_Set_Equation_Operands::Game_Set_Equation_Operands() { Equation_Node_Factory_List::Add_Factory(gameSetFactory); }

// Takes out whichever factory was added last, so these objects must be destroyed in the reverse
// order of their making, and a factory added in between has to be removed first.
Game_Set_Equation_Operands::~Game_Set_Equation_Operands() { Equation_Node_Factory_List::Remove_Last_Factory(); }
