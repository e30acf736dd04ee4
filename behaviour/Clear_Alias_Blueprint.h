#pragma once

#include "gameset/Action_Blueprint.h"

#include <cstdint>

class Text_File_Parser;

// CLEAR_ALIAS "alias": empties the alias on the current level, told to the
// level's replica even when the alias held nothing.
class Clear_Alias_Blueprint : public Action_Blueprint {
 public:
  static constexpr uint8_t MESSAGE_CLEAR_ALIAS = 41;
  explicit Clear_Alias_Blueprint(Text_File_Parser &parser);
  void Execute(Server_Side_Object *context) override;

 private:
  int32_t alias = -1;
};
