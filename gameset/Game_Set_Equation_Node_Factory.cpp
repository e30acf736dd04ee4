#include "gameset/Game_Set_Equation_Node_Factory.h"

#include "core/Equation_Node_Factory_List.h"
#include "core/Text_File_Parser.h"
#include "gameset/Game_Set_Equation.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Geometric_Operands.h"
#include "gameset/Line_Of_Sight_Operand.h"
#include "gameset/Object_State_Operands.h"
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

std::vector<Game_Operand_Maker> &Added_Makers() {
  static std::vector<Game_Operand_Maker> makers;
  return makers;
}

// The operand of a word, or null for a word that names none.
std::unique_ptr<Equation_Node> Make_Operand(const int32_t keyword, Text_File_Parser &parser, Game_Set_Equation &equation) {
  using Test = Object_Test_Operand::Test;
  using Pair = Object_Pair_Operand::Test;
  using Count = Object_Count_Operand::Count;
  using Arc = Within_Arc_Operand::Kind;
  using Relation = Association_Operand::Question;
  using State = Player_State_Operand::Question;
  using Ground = Terrain_Operand::Question;
  switch (keyword) {
    case GSK_ANGLE_BETWEEN:
      return std::make_unique<Angle_Between_Operand>(parser, equation);
    case GSK_DISTANCE_BETWEEN:
      return std::make_unique<Distance_Between_Operand>(parser, equation, false);
    case GSK_DISTANCE_BETWEEN_INCLUDING_RADIUS:
      return std::make_unique<Distance_Between_Operand>(parser, equation, true);
    case GSK_FRONT_BACK_LEFT_RIGHT:
      return std::make_unique<Front_Back_Left_Right_Operand>(parser, equation);
    case GSK_GRADIENT_IN_FRONT:
      return std::make_unique<Gradient_In_Front_Operand>(parser, equation);
    case GSK_IS_BEHIND:
      return std::make_unique<Is_Behind_Operand>(parser, equation, true);
    case GSK_IS_IN_FRONT_OF:
      return std::make_unique<Is_Behind_Operand>(parser, equation, false);
    case GSK_WITHIN_ARC:
      return std::make_unique<Within_Arc_Operand>(parser, equation, Arc::CENTRED);
    case GSK_WITHIN_ARC_TOWARDS:
      return std::make_unique<Within_Arc_Operand>(parser, equation, Arc::TOWARDS);
    case GSK_WITHIN_FORWARD_ARC:
      return std::make_unique<Within_Arc_Operand>(parser, equation, Arc::FORWARD);
    case GSK_HAS_DIRECT_LINE_OF_SIGHT_TO:
      return std::make_unique<Has_Direct_Line_Of_Sight_To_Operand>(parser, equation);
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
    case GSK_OBJECT_CLASS:
      return std::make_unique<Object_Test_Operand>(parser, equation, Test::CLASS);
    case GSK_OBJECT_TYPE:
      return std::make_unique<Object_Test_Operand>(parser, equation, Test::TYPE);
    case GSK_BUILDING_TYPE_OPERAND:
      return std::make_unique<Object_Test_Operand>(parser, equation, Test::BUILDING_TYPE);
    case GSK_OBJECT_NAME:
      return std::make_unique<Object_Test_Operand>(parser, equation, Test::NAME);
    case GSK_HAS_APPEARANCE:
      return std::make_unique<Object_Test_Operand>(parser, equation, Test::APPEARANCE);
    case GSK_IS_IDLE:
      return std::make_unique<Object_Test_Operand>(parser, equation, Test::IDLE);
    case GSK_CURRENTLY_DOING_ORDER:
      return std::make_unique<Object_Test_Operand>(parser, equation, Test::ORDER);
    case GSK_CURRENTLY_DOING_TASK:
      return std::make_unique<Object_Test_Operand>(parser, equation, Test::TASK);
    case GSK_OBJECT_ID:
      return std::make_unique<Object_Pair_Operand>(parser, equation, Pair::SAME_ID);
    case GSK_DOING_SAME_ORDER:
      return std::make_unique<Object_Pair_Operand>(parser, equation, Pair::SAME_ORDER);
    case GSK_IS_SUBSET_OF:
      return std::make_unique<Object_Pair_Operand>(parser, equation, Pair::SUBSET);
    case GSK_NUM_OBJECTS:
      return std::make_unique<Object_Count_Operand>(parser, equation, Count::OBJECTS);
    case GSK_FINDER_RESULTS_COUNT:
      return std::make_unique<Object_Count_Operand>(parser, equation, Count::FINDER_RESULTS);
    case GSK_ATTACHMENT_POINT_COUNT:
      return std::make_unique<Object_Count_Operand>(parser, equation, Count::ATTACHMENT_POINTS);
    case GSK_GAME_TIME:
      return std::make_unique<Game_Time_Operand>(parser, equation);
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
      return Is_Value_Word(keyword) ? std::make_unique<Value_Operand>(parser, equation) : nullptr;
  }
}

}  // namespace

std::unique_ptr<Equation_Node> Game_Set_Equation_Node_Factory::Create_Node(Text_File_Parser &parser,
                                                                           Equation &equation) {
  auto *const gameSetEquation = dynamic_cast<Game_Set_Equation *>(&equation);
  if (gameSetEquation == nullptr) {
    return nullptr;
  }
  const int32_t keyword = parser.Read_Keyword(PEEK);
  if (std::unique_ptr<Equation_Node> own = Make_Operand(keyword, parser, *gameSetEquation)) {
    return own;
  }
  for (const Game_Operand_Maker maker : Added_Makers()) {
    if (std::unique_ptr<Equation_Node> added = maker(keyword, parser, *gameSetEquation)) {
      return added;
    }
  }
  return nullptr;
}

void Add_Game_Operands(const Game_Operand_Maker maker) {
  std::vector<Game_Operand_Maker> &makers = Added_Makers();
  if (std::find(makers.begin(), makers.end(), maker) == makers.end()) {
    makers.push_back(maker);
  }
}

Game_Set_Equation_Operands::Game_Set_Equation_Operands() { Equation_Node_Factory_List::Add_Factory(gameSetFactory); }

Game_Set_Equation_Operands::~Game_Set_Equation_Operands() { Equation_Node_Factory_List::Remove_Last_Factory(); }
