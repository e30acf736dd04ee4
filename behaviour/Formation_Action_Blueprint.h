#pragma once

#include "gameset/Each_Found_Action_Blueprint.h"
#include "gameset/Finder_Action_Blueprint.h"

#include <cstddef>
#include <cstdint>

class Command_Blueprint;
class Object_Creation_Blueprint;

// The actions that group units into formations, break them up and make new
// objects through named object creations.

// CREATE_FORMATION_REFERENCE "command" finder: characters that all belong to
// one formation re-form it in the command's formation type; otherwise, when
// the finder found at least a formation's worth of objects, the characters
// among them form a new formation of that type under their owner.
// Formations found directly only take the type.
class Create_Formation_Blueprint : public Finder_Action_Blueprint {
 public:
  explicit Create_Formation_Blueprint(Text_File_Parser &parser);

  void Execute(Server_Side_Object *context) override;

  // The fewest objects the finder must find before a new formation is
  // asked for.
  static constexpr size_t FORMATION_SIZE = 8;

 private:
  int32_t formationType = -1;
};

// DISBAND_FORMATION finder: each found formation hears "On Formation
// Disband", then lets its members go.
class Disband_Formation_Blueprint : public Each_Found_Action_Blueprint {
 public:
  static constexpr int32_t EVENT_ON_FORMATION_DISBAND = 24;

  explicit Disband_Formation_Blueprint(Text_File_Parser &parser) : Each_Found_Action_Blueprint(parser) {}

 protected:
  void Act(Server_Side_Object &object) const override;
};

// LEAVE_FORMATION finder: each found character in a formation leaves it.
class Leave_Formation_Blueprint : public Each_Found_Action_Blueprint {
 public:
  explicit Leave_Formation_Blueprint(Text_File_Parser &parser) : Each_Found_Action_Blueprint(parser) {}

 protected:
  void Act(Server_Side_Object &object) const override;
};

// CREATE_OBJECT_VIA "creation" finder: runs the named object creation once
// for each found object, with that object as its context.
class Create_Object_Via_Blueprint : public Finder_Action_Blueprint {
 public:
  explicit Create_Object_Via_Blueprint(Text_File_Parser &parser);

  void Execute(Server_Side_Object *context) override;

  const Object_Creation_Blueprint &Get_Creation() const { return *creation; }

 private:
  Object_Creation_Blueprint *creation = nullptr;
};
