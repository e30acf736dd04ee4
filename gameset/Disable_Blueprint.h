/*
 * Declares the action that disables each found object, with the message code it sends.
 */
#pragma once

#include "gameset/Each_Found_Action_Blueprint.h"

#include <cstdint>

// DISABLE finder.
class Disable_Blueprint : public Each_Found_Action_Blueprint {
 public:
  // Above 127, so it needs an unsigned byte.
  static constexpr uint8_t MESSAGE_DISABLE = 132;
  explicit Disable_Blueprint(Text_File_Parser &parser) : Each_Found_Action_Blueprint(parser) {}

 protected:
  void Act(Server_Side_Object &object) const override;
};
