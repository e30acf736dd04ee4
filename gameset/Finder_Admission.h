#pragma once

#include "clientserver/Client_Side_Object.h"
#include "clientserver/Server_Side_Object.h"
#include "gameset/Finder_Result_List.h"

// Which found objects a finder may hand on.
struct Finder_Admission {
  // Neither disabled nor terminated (on the client: destroyed).
  static bool Is_Live(const Server_Side_Object &object) { return !object.Is_Disabled() && !object.Is_Terminated(); }
  static bool Is_Live(const Client_Side_Object &object) {
    return object.Disable_Count() == 0 && !object.Is_Destroyed();
  }

  // Appends the object when there is one; true when it did.
  template <typename Object>
  static bool Append_If_Present(std::list<Object *> &results, Object *object) {
    if (object == nullptr) {
      return false;
    }
    results.push_back(object);
    return true;
  }
};
