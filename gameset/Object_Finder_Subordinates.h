#pragma once

#include "clientserver/Client_Object_Finder.h"
#include "clientserver/Server_Subordinate_Finder.h"
#include "gameset/Object_Class_Code.h"
#include "gameset/Object_Finder.h"

#include <cstdint>
#include <string>

class Equation_Blueprint;
class Manifestor_Blueprint;

// The subordinates of its sub-finder's objects: each of them is asked for
// itself or, when it is a group, for its members (and theirs, unless only
// the immediate level is asked), by class, and kept when it is of the named
// blueprint or the equation holds for it. The equation runs with the
// finder's context as its own and reaches the subordinate as the Candidate.
class Object_Finder_Subordinates : public Object_Finder, public Server_Subordinate_Finder, public Client_Object_Finder {
 public:
  enum Filter_Kind : int32_t { FILTER_NONE = 0, FILTER_BY_BLUEPRINT = 1, FILTER_BY_EQUATION = 2 };

  // Optionally BY_EQUATION and a quoted equation name or BY_BLUEPRINT and a
  // quoted blueprint name, optionally OF_CLASS and a class keyword,
  // optionally IMMEDIATE_LEVEL, then the sub-finder's line. A blueprint is
  // looked up among the blueprints of the class, which must then be given.
  bool Parse(Text_File_Parser &parser) override;
  bool Find_Client(Client_Side_Object &context, Client_Finder_Result_List &results) const override;
  bool Find_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const override;
  // The equation as well as the sub-finder's definitions.
  void Collect_References(Definition_References &references) const override;

  // An object offered by itself or by its group: made the Candidate while
  // it is judged with the Candidate it found as the judging context.
  float Test_Candidate(Server_Side_Object &candidate) const override;
  float Test_Candidate(Client_Side_Object &candidate) const override;
  int32_t Object_Class() const override { return objectClass; }
  bool Immediate_Level() const override { return immediateLevel; }

  // The judgement of the current Candidate: 1 without a filter, whether it
  // is of the blueprint, or the equation on the judging context.
  float Accept_Server(Server_Side_Object *judgingContext) const;
  float Accept_Client(Client_Side_Object *judgingContext) const;

 private:
  bool Parse_Filter(Text_File_Parser &parser, std::string &blueprintName);
  template <typename Object>
  bool Find(Object &context, std::list<Object *> &results) const;

  Filter_Kind filterKind = FILTER_NONE;
  const Manifestor_Blueprint *blueprint = nullptr;
  const Equation_Blueprint *equation = nullptr;
  Object_Class_Code objectClass = OBJECT_CLASS_NONE;
  bool immediateLevel = false;
};
