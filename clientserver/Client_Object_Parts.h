#pragma once

#include "clientserver/Client_Side_Object.h"

#include <cstdint>

// The part of the object that answers the interface id, or null.
template <typename Part>
Part *Part_Of(Client_Side_Object &object, const int32_t interfaceId) {
  void *part = nullptr;
  return object.Query_Interface(interfaceId, &part) ? static_cast<Part *>(part) : nullptr;
}

// Whether the object has a part that answers the interface id.
inline bool Answers(Client_Side_Object &object, const int32_t interfaceId) {
  void *part = nullptr;
  return object.Query_Interface(interfaceId, &part);
}
