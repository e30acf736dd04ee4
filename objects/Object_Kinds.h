#pragma once

#include "clientserver/Server_Persistent.h"

#include <cstdint>
#include <string>

class Manifestor_Blueprint;
class Server_Side_Object;

// Makes the game set's blueprints of the kinds this folder holds (missiles,
// characters, buildings, props, containers, markers, building sites and
// terrain zones) build their server objects, and lets their saved blocks be
// read. The kinds of the layers above are added by them on top.
void Install_Object_Kinds();

// A kind's blueprints make objects of the class.
template <typename Kind_Blueprint, typename Object_Class>
Server_Side_Object *Make_Object_Of_Blueprint(const uint32_t networkId, Manifestor_Blueprint &blueprint) {
  return new Object_Class(static_cast<int32_t>(networkId), &blueprint);
}

// The blueprint a saved block of the kind names: an empty name takes the
// kind's first blueprint, and none when the kind has none; another name is
// looked up without case. Found is false only for a name the kind lacks.
template <typename Kind_Blueprint>
Kind_Blueprint *Find_Kind_Blueprint(const std::string &name, bool &found) {
  Kind_Blueprint *blueprint = nullptr;
  if (name.empty()) {
    auto iterator = Kind_Blueprint::Registry.Begin();
    blueprint = Kind_Blueprint::Registry.Get_Next(iterator);
  } else {
    blueprint = Kind_Blueprint::Registry.Find_By_Name(name);
  }
  found = blueprint != nullptr || name.empty();
  return blueprint;
}

// A saved child block of the kind, made of the blueprint it names.
template <typename Kind_Blueprint, typename Object_Class>
Server_Persistent *Make_Saved_Child(const int32_t networkId, const std::string &name, bool &found) {
  Kind_Blueprint *const blueprint = Find_Kind_Blueprint<Kind_Blueprint>(name, found);
  return found ? new Object_Class(networkId, blueprint) : nullptr;
}

// The kind's blueprints make objects of the class, and its saved blocks,
// from the keyword to the keyword's end (50 on), are read as the class.
template <typename Kind_Blueprint, typename Object_Class>
void Install_Object_Kind(const int32_t keyword, const int32_t interfaceId) {
  Kind_Blueprint::Make_Server = &Make_Object_Of_Blueprint<Kind_Blueprint, Object_Class>;
  Server_Persistent::Register_Child_Kind(
      {keyword, keyword + 50, interfaceId, &Make_Saved_Child<Kind_Blueprint, Object_Class>});
}
