#pragma once

#include "gameset/Finder_Action_Blueprint.h"

#include <cstdint>

// REGISTER_ASSOCIATES and DEREGISTER_ASSOCIATES owners "category" members:
// each member joins (or leaves) each owner's association, owner by owner,
// each change told to that owner's replica.
class Associate_Action_Blueprint : public Finder_Action_Blueprint {
 public:
  void Execute(Server_Side_Object *context) override;

 protected:
  // Invalid when a finder does not read or the category is undeclared.
  explicit Associate_Action_Blueprint(Text_File_Parser &parser);
  virtual void Change(Server_Side_Object &owner, Server_Side_Object &member) const = 0;

  int32_t category = -1;

 private:
  const Object_Finder_Blueprint *memberFinder = nullptr;
};

class Register_Associate_Blueprint : public Associate_Action_Blueprint {
 public:
  explicit Register_Associate_Blueprint(Text_File_Parser &parser) : Associate_Action_Blueprint(parser) {}

 protected:
  void Change(Server_Side_Object &owner, Server_Side_Object &member) const override;
};

class Deregister_Associate_Blueprint : public Associate_Action_Blueprint {
 public:
  explicit Deregister_Associate_Blueprint(Text_File_Parser &parser) : Associate_Action_Blueprint(parser) {}

 protected:
  void Change(Server_Side_Object &owner, Server_Side_Object &member) const override;
};
