#pragma once

#include "gameset/Finder_Action_Blueprint.h"

#include <cstdint>

class Server_Level;

// ASSIGN_ALIAS and UNASSIGN_ALIAS "alias" finder: files the found objects
// under a level alias of the current level, or takes them out, and tells
// the level's replica with their ids in the finder's order, unless the
// alias is for the server only.
class Alias_Action_Blueprint : public Finder_Action_Blueprint {
 public:
  void Execute(Server_Side_Object *context) override;
  int32_t Get_Alias() const { return alias; }

 protected:
  // Invalid for an undeclared alias or no finder.
  Alias_Action_Blueprint(Text_File_Parser &parser, uint8_t messageType);
  virtual void Change(Server_Level &level, Server_Side_Object &object) const = 0;

  int32_t alias = -1;

 private:
  uint8_t messageType;
};

class Assign_Alias_Blueprint : public Alias_Action_Blueprint {
 public:
  static constexpr uint8_t MESSAGE_ASSIGN_ALIAS = 40;
  explicit Assign_Alias_Blueprint(Text_File_Parser &parser) : Alias_Action_Blueprint(parser, MESSAGE_ASSIGN_ALIAS) {}

 protected:
  void Change(Server_Level &level, Server_Side_Object &object) const override;
};

class Unassign_Alias_Blueprint : public Alias_Action_Blueprint {
 public:
  static constexpr uint8_t MESSAGE_UNASSIGN_ALIAS = 39;
  explicit Unassign_Alias_Blueprint(Text_File_Parser &parser)
      : Alias_Action_Blueprint(parser, MESSAGE_UNASSIGN_ALIAS) {}

 protected:
  void Change(Server_Level &level, Server_Side_Object &object) const override;
};
