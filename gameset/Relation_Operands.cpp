/*
 * Answers game-set questions about how found objects relate to each other and to players, as a
 * float: 1 or 0 for a yes/no question, a total for a count. Each constructor reads its words in
 * the order the line gives them and keeps the finders; evaluation later runs those finders from a
 * context object. The association and player relation operands share one template body between
 * server and client, and the overloads in the unnamed namespace absorb the differences between the
 * two object kinds. In those two operands a finder that reports failure makes the answer 0.
 */
#include "gameset/Relation_Operands.h"

#include "clientserver/Client_Side_Object.h"
#include "clientserver/Server_Side_Object.h"
#include "core/Text_File_Parser.h"
#include "gameset/Associate_Category_Registry.h"
#include "gameset/Finder_Role_Sources.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Equation.h"
#include "gameset/Item_Declaration_Registry.h"
#include "gameset/Name_Registry.h"
#include "gameset/Object_Places.h"
#include "gameset/Object_Referencing_Task.h"
#include "gameset/Operand_Sides.h"

#include <algorithm>

namespace {

// The server's set is looked up by network id. The association flag tells a holder with no set for
// the category from one whose set lacks the member; both return false.
bool Holds(Server_Side_Object &holder, const int32_t category, Server_Side_Object &member, bool &association) {
  const auto *const members = holder.Find_Associates(category);
  association = members != nullptr;
  return association && members->count(member.Network_Id()) != 0;
}

// A replica's set holds object pointers, so membership here is identity of the instance, not
// equality of ids.
bool Holds(Client_Side_Object &holder, const int32_t category, Client_Side_Object &member, bool &association) {
  const Client_Side_Object::Member_Set *const members = holder.Find_Association(category);
  association = members != nullptr;
  return association && members->count(&member) != 0;
}

int32_t Associates(Server_Side_Object &object, const int32_t category) { return object.Count_Associates(category); }
int32_t Associates(Client_Side_Object &object, const int32_t category) { return object.Association_Size(category); }
int32_t Associators(Server_Side_Object &object, const int32_t category) { return object.Count_Referrers(category); }
int32_t Associators(Client_Side_Object &object, const int32_t category) {
  // A replica counts its associators through back references, which are filed under a reason id,
  // so the category has to be translated first.
  return object.Count_Back_References(Associate_Category_Registry::Get_Reason_Id(category));
}

// The player an object plays for: a player object itself, else its owner
// on the server and its controlling player on a replica.
Server_Side_Object *Player_Of(Server_Side_Object &object) {
  return Answers(object, Object_Interface::PLAYER) ? &object : object.Owner();
}
Client_Side_Object *Player_Of(Client_Side_Object &object) {
  return Answers(object, Object_Interface::PLAYER) ? &object : object.Controller();
}
// Unlike Player_Of, this makes no exception for a player object: its own Owner() or Controller()
// is what gets compared.
Server_Side_Object *Owning_Player_Of(Server_Side_Object &object) { return object.Owner(); }
Client_Side_Object *Owning_Player_Of(Client_Side_Object &object) { return object.Controller(); }

}  // namespace

Association_Operand::Association_Operand(Text_File_Parser &parser, Game_Set_Equation &equation,
                                         const Question question)
    : Game_Operand(equation), question(question) {
  Pass_Word(parser);
  // The order of reading is the order of the line: the members' finder, the category, then the
  // holders' finder.
  if (question == Question::ASSOCIATED) {
    a = Read_Finder(parser);
    category = Read_Name_Index(parser, Associate_Category_Registry::Names());
    b = Read_Finder(parser);
    return;
  }
  // The index points into one of two name lists depending on the question, so category means
  // nothing without question beside it.
  category = Read_Name_Index(
      parser, question == Question::REFERENCERS ? Game_Set::Task_Categories : Associate_Category_Registry::Names());
  // The single finder goes into b, so that Answer can begin with b for every question.
  b = Read_Finder(parser);
}

float Association_Operand::Evaluate_Server(Server_Side_Object &context) { return Answer(context); }

float Association_Operand::Evaluate_Client(Client_Side_Object &context) {
  // The question must be tested first: for REFERENCERS the category is a task-category index and
  // must not reach the associate registry.
  if (question == Question::REFERENCERS ||
      Associate_Category_Registry::Get_Visibility(category) == Item_Declaration_Registry::SERVER_ONLY) {
    return 0.0f;
  }
  return Answer(context);
}

int32_t Association_Operand::Referencers(Server_Side_Object &object) const {
  const Game_Set *const gameSet = Game_Set::Get_Current();
  const std::vector<Back_Reference> *const records =
      gameSet != nullptr ? object.Find_Back_References(gameSet->Get_Task_Category_Reason_Id(category)) : nullptr;
  if (records == nullptr) {
    return 0;
  }
  // A record counts only if its holder is an active Object_Referencing_Task. With three records,
  // one held by an inactive task and one by another kind of holder, the result is 1.
  return static_cast<int32_t>(std::count_if(records->begin(), records->end(), [](const Back_Reference &record) {
    const auto *const task = dynamic_cast<const Object_Referencing_Task *>(record.holder);
    return task != nullptr && task->Is_Active();
  }));
}

template <typename Object>
float Association_Operand::Answer(Object &context) const {
  std::list<Object *> holders;
  if (!Find_Objects(*b, context, holders)) {
    return 0.0f;
  }
  if (question == Question::ASSOCIATED) {
    std::list<Object *> members;
    if (!Find_Objects(*a, context, members)) {
      return 0.0f;
    }
    // Every pair has to hold, and the first miss settles the answer: 2 holders and 3 members take
    // up to 6 lookups. A holder without a set for the category is a miss too.
    for (Object *const holder : holders) {
      for (Object *const member : members) {
        bool association = false;
        if (!Holds(*holder, category, *member, association)) {
          return 0.0f;
        }
      }
    }
    return 1.0f;
  }
  int32_t total = 0;
  // Sums per found object without removing duplicates: two objects with 3 and 2 associates give 5
  // even if they share one.
  for (Object *const object : holders) {
    if (question == Question::ASSOCIATES) {
      total += Associates(*object, category);
    } else if (question == Question::ASSOCIATORS) {
      total += Associators(*object, category);
    } else if constexpr (std::is_same_v<Object, Server_Side_Object>) {
      // Referencers takes a server object only, so if constexpr keeps this call out of the
      // client's instantiation.
      total += Referencers(*object);
    }
  }
  return static_cast<float>(total);
}

Player_Relation_Operand::Player_Relation_Operand(Text_File_Parser &parser, Game_Set_Equation &equation,
                                                 const bool diplomatic)
    : Game_Operand(equation), diplomatic(diplomatic) {
  Pass_Word(parser);
  // The status word stands before both finders, so it has to be read first.
  if (diplomatic) {
    status = Read_Name_Index(parser, Game_Set::Diplomatic_Statuses);
  }
  a = Read_Finder(parser);
  b = Read_Finder(parser);
}

template <typename Object>
float Player_Relation_Operand::Answer(Object &context) const {
  return diplomatic ? Status_At_Least(context) : Same_Player(context);
}

template <typename Object>
float Player_Relation_Operand::Same_Player(Object &context) const {
  // Both finders are given the same list, so one loop can compare all the objects against a single
  // player.
  std::list<Object *> found;
  if (!Find_Objects(*a, context, found) || !Find_Objects(*b, context, found)) {
    return 0.0f;
  }
  // front() relies on a successful find having left at least one object. The player may be null:
  // objects that all lack one compare equal and answer 1.
  const Object *const player = Owning_Player_Of(*found.front());
  for (Object *const object : found) {
    if (Owning_Player_Of(*object) != player) {
      return 0.0f;
    }
  }
  return 1.0f;
}

template <typename Object>
float Player_Relation_Operand::Status_At_Least(Object &context) const {
  std::list<Object *> first;
  std::list<Object *> second;
  if (!Find_Objects(*a, context, first) || !Find_Objects(*b, context, second)) {
    return 0.0f;
  }
  // Pairs without two different players are skipped rather than failed, so if no pair is left to
  // compare the answer is 1.
  for (Object *const one : first) {
    Object *const from = Player_Of(*one);
    if (from == nullptr) {
      continue;
    }
    for (Object *const other : second) {
      Object *const to = Player_Of(*other);
      if (to == nullptr || to == from) {
        continue;
      }
      // A lower index is the better status, so "at least" means not greater: with status 1, a pair
      // at 0 or 1 passes and one at 2 ends with 0. Only the direction from the first finder's
      // player to the second's is asked.
      if (Finder_Role_Sources::Current().Diplomatic_Status(*from, *to) > status) {
        return 0.0f;
      }
    }
  }
  return 1.0f;
}

Player_State_Operand::Player_State_Operand(Text_File_Parser &parser, Game_Set_Equation &equation,
                                           const Question question)
    : Game_Operand(equation), question(question) {
  Pass_Word(parser);
  if (question == Question::INTERFACE) {
    std::string word;
    if (Read_Word(parser, word)) {
      state = Equal_Ignoring_Ascii_Case(word, "RIGHT_BUTTON_DOWN")  ? 0
              : Equal_Ignoring_Ascii_Case(word, "LEFT_BUTTON_DOWN") ? 1
                                                                     : -1;
      if (state < 0) {
        Fail();
      }
    }
  }
  // REMAINING takes no finder and leaves it null, so both evaluations must answer that question
  // before they dereference it.
  if (question != Question::REMAINING) {
    finder = Read_Finder(parser);
  }
}

// The button of a command is asked of the server's player, or else of the
// local command panel, whatever the context.
float Player_State_Operand::Evaluate() {
  if (question == Question::INTERFACE && equation.Get_Server_Context() == nullptr) {
    return Finder_Role_Sources::Current().Command_Panel_Click(state == 0) ? 1.0f : 0.0f;
  }
  return Game_Operand::Evaluate();
}

float Player_State_Operand::Evaluate_Server(Server_Side_Object &context) {
  Finder_Role_Sources &sources = Finder_Role_Sources::Current();
  if (question == Question::REMAINING) {
    return static_cast<float>(sources.Players_Remaining_Server());
  }
  Server_Finder_Result_List found;
  Find_Objects(*finder, context, found);
  for (Server_Side_Object *const object : found) {
    if (!Answers(*object, Object_Interface::PLAYER)) {
      continue;
    }
    // The first player found decides the music question, whereas the button question below goes on
    // until some player matches.
    if (question == Question::MUSIC) {
      return sources.Is_Music_Playing(*object) ? 1.0f : 0.0f;
    }
    // One flag serves both buttons: true matches state 0 and false matches state 1, so
    // LEFT_BUTTON_DOWN answers 1 for a player whose right-click flag is not set.
    if (sources.Right_Click_Flag(*object) == (state == 0)) {
      return 1.0f;
    }
  }
  return 0.0f;
}

// There is no branch for the button question here, because Evaluate answers it itself when the
// equation has no server context.
float Player_State_Operand::Evaluate_Client(Client_Side_Object &context) {
  Finder_Role_Sources &sources = Finder_Role_Sources::Current();
  if (question == Question::REMAINING) {
    return static_cast<float>(sources.Players_Remaining_Client());
  }
  Client_Finder_Result_List found;
  Find_Objects(*finder, context, found);
  for (Client_Side_Object *const object : found) {
    if (Answers(*object, Object_Interface::PLAYER)) {
      return sources.Is_Music_Playing(*object) ? 1.0f : 0.0f;
    }
  }
  return 0.0f;
}
