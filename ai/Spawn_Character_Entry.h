#pragma once

#include "ai/Schedule_Entry.h"

#include <cstdint>
#include <vector>

class Character_Blueprint;
class Condition_Blueprint;
class Order_Blueprint;
class Server_Order_Processor;

// Has one character trained: an idle building that the character's spawn
// location selector picks gets the game set's order "Spawn <character>".
class Spawn_Character_Entry : public Schedule_Entry {
 public:
  Spawn_Character_Entry() = default;
  ~Spawn_Character_Entry() override;

  // The blueprint belongs to the game set. Always true.
  bool Init(const Character_Blueprint &character, Schedule *schedule);

  void Order_State_Changed(const int32_t *state, Order &order) override;
  int32_t Tick(Server_Settlement &settlement) override;
  void Cancel() override;
  bool Load(Text_File_Parser &parser) override;
  bool Save(Text_File_Writer &writer) override;
  bool Is_Like(const Schedule_Entry &other) const override;
  bool Release_Safe_Reference(Safe_Reference_Target *target, int32_t reason) override;

  const Character_Blueprint *Character_Type() const { return characterType; }
  Server_Order *Order_Given() const { return order; }
  Server_Side_Object *Character() const { return character; }

 private:
  // Notes the failing wait conditions; whether any was new.
  bool Meet(const std::vector<const Condition_Blueprint *> &failing);
  // Gives the queue the training order; TICK_ENGAGED once it is made.
  int32_t Issue(Server_Order_Processor &queue, const Order_Blueprint &spawn, int32_t mode);

  const Character_Blueprint *characterType = nullptr;
  Server_Order *order = nullptr;
  // Set once the selector first found nothing: only that first miss is news.
  uint8_t missed = 0;
  // Wait conditions already met once, so that meeting one again is no news.
  std::vector<const Condition_Blueprint *> metConditions;
  Server_Side_Object *character = nullptr;
};
