#pragma once

#include "gameset/Named_Blueprint.h"

#include <cstdint>

class Client_Side_Object;
class Server_Side_Object;

// The base of every entity kind: the things that exist in the world or the
// level and are made as a pair of a server object and its client replica.
class Manifestor_Blueprint : public Named_Blueprint {
 public:
  explicit Manifestor_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}
  explicit Manifestor_Blueprint(const std::string &name) : Named_Blueprint(name) {}
  Manifestor_Blueprint() = default;

  // The kind's new objects for the network id; null when they cannot be made.
  virtual Client_Side_Object *Create_Client_Object(uint32_t networkId) = 0;
  virtual Server_Side_Object *Create_Server_Object(uint32_t networkId) = 0;
};
