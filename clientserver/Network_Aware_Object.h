#pragma once

#include <cstdint>

class Server_Side_Object;

// The base of every game object's server original and client replica: the
// network id that links the two and that messages are addressed to. Id 0 is
// never an object's: it addresses the Server or the Client itself.
class Network_Aware_Object {
 public:
  explicit Network_Aware_Object(int32_t networkId) : networkId(networkId) {}
  Network_Aware_Object(const Network_Aware_Object &) = delete;
  Network_Aware_Object &operator=(const Network_Aware_Object &) = delete;
  virtual ~Network_Aware_Object() = default;

  int32_t Network_Id() const { return networkId; }
  // The server original this object is, null for a replica. Tiles hold
  // both sides' objects as this base, and a body meets its tile's occupants
  // at every step it takes: one virtual call answers where a type lookup
  // would walk the object's class graph.
  virtual Server_Side_Object *Server_Object() { return nullptr; }

 private:
  const int32_t networkId;
};
