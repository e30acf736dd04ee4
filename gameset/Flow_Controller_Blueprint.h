#pragma once

#include "gameset/Named_Blueprint.h"

// The base of the computer player's plans: a flow of nodes that it runs.
class Flow_Controller_Blueprint : public Named_Blueprint {
 public:
  explicit Flow_Controller_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}
};
