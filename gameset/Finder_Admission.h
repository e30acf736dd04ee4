#pragma once

#include "clientserver/Client_Side_Object.h"
#include "clientserver/Server_Side_Object.h"
#include "gameset/Finder_Result_List.h"

// Which found objects a finder may hand on.
struct Finder_Admission {
  // Neither disabled nor terminated (on the client: destroyed). While the
  // interface asks which objects a finder would find, disabled ones count
  // too.
  static bool Is_Live(const Server_Side_Object &object) {
    return (!object.Is_Disabled() || !skipDisabled) && !object.Is_Terminated();
  }
  static bool Is_Live(const Client_Side_Object &object) {
    return object.Disable_Count() == 0 && !object.Is_Destroyed();
  }

  // For its lifetime, server finders also find disabled objects; the rule
  // comes back however the search ends.
  class Disabled_Objects_Found {
   public:
    Disabled_Objects_Found() : before(skipDisabled) { skipDisabled = false; }
    ~Disabled_Objects_Found() { skipDisabled = before; }
    Disabled_Objects_Found(const Disabled_Objects_Found &) = delete;
    Disabled_Objects_Found &operator=(const Disabled_Objects_Found &) = delete;

   private:
    bool before;
  };

  // Appends the object when there is one; true when it did.
  template <typename Object>
  static bool Append_If_Present(std::list<Object *> &results, Object *object) {
    if (object == nullptr) {
      return false;
    }
    results.push_back(object);
    return true;
  }
 private:
  static inline bool skipDisabled = true;
};
