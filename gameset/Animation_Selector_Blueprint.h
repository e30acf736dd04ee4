#pragma once

#include "gameset/Blueprint.h"

#include <cstdint>
#include <vector>

class Client_Side_Object;
class Equation_Blueprint;
class Server_Side_Object;

// Picks the animation tag an object plays: one fixed tag, or the tag of the
// first equation that holds for the object, else a default.
class Animation_Selector_Blueprint : public Blueprint {
 public:
  static constexpr uint8_t NO_TAG = 255;

  // Reads what follows a PLAY_ANIMATION word: TAG and a quoted name, or a
  // block to END_PLAY_ANIMATION, which is invalid without a default tag.
  explicit Animation_Selector_Blueprint(Text_File_Parser &parser);

  const char *Get_Type_Name() const override { return "Animation Selector"; }
  // DEFAULT_ANIMATION and ON_EQUATION_SUCCESS.
  bool Parse_Keyword(Text_File_Parser &parser) override;

  uint8_t Select_Server(Server_Side_Object &object) const;
  uint8_t Select_Client(Client_Side_Object &object) const;
  uint8_t Get_Default_Tag() const { return defaultTag; }

 private:
  struct Entry {
    const Equation_Blueprint *equation;
    uint8_t tag;
  };

  void Parse_Equation_Success(Text_File_Parser &parser);

  std::vector<Entry> entries;
  uint8_t defaultTag = NO_TAG;
};
