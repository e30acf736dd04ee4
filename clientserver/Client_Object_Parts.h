#pragma once

#include "clientserver/Client_Side_Object.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

// The part of the object that answers the interface id, or null.
template <typename Part>
Part *Part_Of(Client_Side_Object &object, const int32_t interfaceId) {
  void *part = nullptr;
  return object.Query_Interface(interfaceId, &part) ? static_cast<Part *>(part) : nullptr;
}

// Whether the object has a part that answers the interface id.
inline bool Has_Part(Client_Side_Object &object, const int32_t interfaceId) {
  void *part = nullptr;
  return object.Query_Interface(interfaceId, &part);
}

// Answers for loops over hundreds of objects of a few kinds. Every part
// answers Query_Interface by its class alone, so the answer is remembered
// per most derived type, interface id and thread; a miss otherwise walks
// every part of the object. A type that meets another in its slot only
// asks again.
template <int32_t InterfaceId>
bool Kind_Answers(Client_Side_Object &object) {
  struct Entry {
    const std::type_info *type = nullptr;
    bool answers = false;
  };
  constexpr size_t SLOTS = 16;
  static thread_local std::array<Entry, SLOTS> entries;
  const std::type_info &type = typeid(object);
  // type_info objects are aligned at least to pointers; the bits above the
  // alignment tell types apart.
  Entry &entry = entries[(reinterpret_cast<uintptr_t>(&type) >> 4) % SLOTS];
  if (entry.type != &type) {
    entry.answers = Has_Part(object, InterfaceId);
    entry.type = &type;
  }
  return entry.answers;
}
