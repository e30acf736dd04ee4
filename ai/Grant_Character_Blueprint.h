#pragma once

#include "ai/Schedule_Entry_Blueprint.h"

class Character_Blueprint;
class Text_File_Parser;

// The shared entry blueprint of one character blueprint; its entries grant a
// character of that kind at a spawn location.
class Grant_Character_Blueprint : public Schedule_Entry_Blueprint {
 public:
  explicit Grant_Character_Blueprint(Character_Blueprint &target) : target(target) {}

  std::unique_ptr<Schedule_Entry> Create_Entry(Schedule &schedule) const override;
  std::string Target_Name() const override;
  Character_Blueprint &Get_Character() const { return target; }

  // Reads a quoted character blueprint name (consuming it) and returns the one
  // blueprint for that target, made on first use; null when the line names
  // none.
  static Grant_Character_Blueprint *Get(Text_File_Parser &parser);
  static Grant_Character_Blueprint *Get(Character_Blueprint &character);
  // Deletes every blueprint of the kind.
  static void Destroy_All();

 private:
  Character_Blueprint &target;
};
