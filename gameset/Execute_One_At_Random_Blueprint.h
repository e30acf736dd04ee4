#pragma once

#include "gameset/Action_Blueprint.h"
#include "gameset/Action_Sequence.h"

#include <cstddef>

class Text_File_Parser;

// EXECUTE_ONE_AT_RANDOM and its ACTION lines up to
// END_EXECUTE_ONE_AT_RANDOM: runs one of them, chosen with one draw of the
// game rules' generator; no draw when there is none to choose.
class Execute_One_At_Random_Blueprint : public Action_Blueprint {
 public:
  // Valid even when the file ends inside the block: it keeps what it read.
  explicit Execute_One_At_Random_Blueprint(Text_File_Parser &parser);

  void Execute(Server_Side_Object *context) override;
  const Action_Sequence &Get_Choices() const { return choices; }

  // The choice a draw in [0, 1) makes among count choices (count > 0):
  // always below count, even where the float product rounds up to it.
  static size_t Choice_Index(float draw, size_t count);

 private:
  Action_Sequence choices;
};
