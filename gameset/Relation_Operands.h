#pragma once

#include "gameset/Game_Operand.h"

// How the found objects stand to each other and to the players.

// ARE_ASSOCIATED A category B (every object of B holds every object of A),
// NUM_ASSOCIATES category F, NUM_ASSOCIATORS category F and NUM_REFERENCERS
// task-category F (active tasks only; server). On the client an
// association never replicated answers 0 without finding anything.
class Association_Operand : public Game_Operand {
 public:
  enum class Question { ASSOCIATED, ASSOCIATES, ASSOCIATORS, REFERENCERS };
  Association_Operand(Text_File_Parser &parser, Game_Set_Equation &equation, Question question);

 protected:
  float Evaluate_Server(Server_Side_Object &context) override;
  float Evaluate_Client(Client_Side_Object &context) override;

 private:
  template <typename Object>
  float Answer(Object &context) const;
  int32_t Referencers(Server_Side_Object &object) const;

  const Question question;
  const Object_Finder_Blueprint *a = nullptr;
  const Object_Finder_Blueprint *b = nullptr;
  int32_t category = -1;
};

// SAME_PLAYER A B and DIPLOMATIC_STATUS_AT_LEAST status A B.
class Player_Relation_Operand : public Game_Operand {
 public:
  Player_Relation_Operand(Text_File_Parser &parser, Game_Set_Equation &equation, bool diplomatic);

 protected:
  float Evaluate_Server(Server_Side_Object &context) override { return Answer(context); }
  float Evaluate_Client(Client_Side_Object &context) override { return Answer(context); }

 private:
  template <typename Object>
  float Answer(Object &context) const;
  template <typename Object>
  float Same_Player(Object &context) const;
  template <typename Object>
  float Status_At_Least(Object &context) const;

  const bool diplomatic;
  const Object_Finder_Blueprint *a = nullptr;
  const Object_Finder_Blueprint *b = nullptr;
  int32_t status = -1;
};

// NUM_PLAYERS_REMAINING, IS_MUSIC_PLAYING F and USER_INTERFACE_STATE state F.
class Player_State_Operand : public Game_Operand {
 public:
  enum class Question { REMAINING, MUSIC, INTERFACE };
  Player_State_Operand(Text_File_Parser &parser, Game_Set_Equation &equation, Question question);
  float Evaluate() override;

 protected:
  float Evaluate_Server(Server_Side_Object &context) override;
  float Evaluate_Client(Client_Side_Object &context) override;

 private:
  const Question question;
  const Object_Finder_Blueprint *finder = nullptr;
  // 0 RIGHT_BUTTON_DOWN, 1 LEFT_BUTTON_DOWN.
  int32_t state = -1;
};
