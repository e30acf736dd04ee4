#pragma once

#include "clientserver/Network_App_Item.h"

#include <cstdint>

// A host that answered the joining machine's enumeration.
struct DirectPlay_Host_Record {
  // From a counter that only counts up over the program's life, so a key
  // never names two hosts.
  int32_t key = 0;
  // Where it answered from, what it said and how long the answer took.
  Network_Host_Answer answer;
};
