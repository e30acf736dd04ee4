#pragma once

#include "ai/Schedule_Entry.h"

#include <cstdint>

class Character_Blueprint;

// Puts a character, free of cost, at the spawn point of the building the
// character's spawn location selector picks.
class Grant_Character_Entry : public Schedule_Entry {
 public:
  Grant_Character_Entry() = default;
  ~Grant_Character_Entry() override;

  // The blueprint belongs to the game set. Always true.
  bool Init(const Character_Blueprint &character, Schedule *schedule);

  int32_t Tick(Server_Settlement &settlement) override;
  void Cancel() override;
  bool Load(Text_File_Parser &parser) override;
  bool Save(Text_File_Writer &writer) override;
  bool Is_Like(const Schedule_Entry &other) const override;
  bool Release_Safe_Reference(Safe_Reference_Target *target, int32_t reason) override;

  const Character_Blueprint *Character_Type() const { return characterType; }
  Server_Side_Object *Character() const { return character; }

 private:
  const Character_Blueprint *characterType = nullptr;
  Server_Side_Object *character = nullptr;
};
