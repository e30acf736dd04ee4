#pragma once

#include "gameset/Each_Found_Action_Blueprint.h"

#include <cstdint>

// ENABLE finder: each found object counts one disable less, and its
// replica hears of it even when the object stays disabled, since the
// replica keeps no count of its own.
class Enable_Blueprint : public Each_Found_Action_Blueprint {
 public:
  static constexpr uint8_t MESSAGE_ENABLE = 11;
  explicit Enable_Blueprint(Text_File_Parser &parser) : Each_Found_Action_Blueprint(parser) {}

 protected:
  void Act(Server_Side_Object &object) const override;
};
