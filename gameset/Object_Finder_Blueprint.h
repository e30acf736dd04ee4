#pragma once

#include "gameset/Finder_Result_List.h"
#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"
#include "gameset/Object_Finder.h"
#include "gameset/Spatial_Position.h"

#include "core/Vec3.h"

#include <memory>
#include <string>

class Client_Side_Object;
class Definition_References;
class Object_Finder;
class Server_Side_Object;

// A named way of finding objects from a context object: the one form in
// which the rest of the game holds a finder. It comes from a definition
// block holding one finder line (with its sub-finder lines), or is made
// when a reference writes a one-line finder in place of a name; those are
// interned under "Finder " and the finder's description, so that equal
// ones share a blueprint.
class Object_Finder_Blueprint : public Named_Blueprint {
 public:
  explicit Object_Finder_Blueprint(Text_File_Parser &parser);
  ~Object_Finder_Blueprint() override;

  const char *Get_Type_Name() const override { return "Object Finder"; }
  // The body's finder line; a body without one, or whose finder does not
  // parse, leaves the blueprint invalid.
  bool Parse_Keyword(Text_File_Parser &parser) override;

  // Appends what the finder finds from the context, which is the innermost
  // named-finder context while it runs.
  bool Find_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const;
  bool Find_Client(Client_Side_Object &context, Client_Finder_Result_List &results) const;
  const Object_Finder *Get_Finder() const { return finder.get(); }
  // The mean place of the found objects that have one (server spatial
  // objects; replicas' spatial parts); false, with position untouched when
  // nothing was found and zero when nothing found had a place.
  // The first object found, or null; a kind that finds at most one object
  // is asked without a list.
  Server_Side_Object *First_Server(Server_Side_Object &context) const;
  Client_Side_Object *First_Client(Client_Side_Object &context) const;
  // On the server, the single-object kinds are answered inline, even where
  // the compiler would rather call: distances and places are asked of them
  // millions of times a second.
  [[gnu::always_inline]] bool Average_Position_Server(Server_Side_Object &context, Vec3<float> &position) const {
    Server_Side_Object *single = nullptr;
    if (Single_Server(context, single)) {
      const Vec3<float> *const place = single != nullptr ? Spatial_Position_Of(*single) : nullptr;
      if (place != nullptr) {
        position = *place;
      }
      return place != nullptr;
    }
    return Average_Found_Server(context, position);
  }
  bool Average_Position_Client(Client_Side_Object &context, Vec3<float> &position) const;
  // The same over the (pitch, heading) pairs, each angle averaged as it
  // stands, without wrapping.
  bool Average_Facing_Server(Server_Side_Object &context, float direction[2]) const;
  // Both at once, over the same objects.
  bool Average_Spatial_Server(Server_Side_Object &context, Vec3<float> &position, float direction[2]) const;
  // The named finders and equations that the finder evaluates.
  void Collect_References(Definition_References &references) const;

  // A reference to a finder on the current line (consuming it): a role
  // word, standing for the game set's finder of that role's fixed name;
  // FINDER_RESULTS or FINDER_RESULTS_COUNT and a quoted finder name; or a
  // one-line finder of a kind that may stand inline. Null when the line
  // names no finder.
  static Object_Finder_Blueprint *Parse_Reference(Text_File_Parser &parser);
  // Reads a quoted name (consuming it) and finds the finder of that name.
  static Object_Finder_Blueprint *Find(Text_File_Parser &parser);

  static inline Named_Blueprint_Mapper<Object_Finder_Blueprint> Registry;

 private:
  explicit Object_Finder_Blueprint(const std::string &name);
  static Object_Finder_Blueprint *Intern_Inline(int32_t keyword, Text_File_Parser &parser);
  // True when the finder's kind finds at most one object, found then that
  // object or null.
  bool Single_Server(Server_Side_Object &context, Server_Side_Object *&found) const {
    switch (fixedObject) {
      case Object_Finder::Fixed_Object::CONTEXT:
        found = &context;
        return true;
      case Object_Finder::Fixed_Object::CONTROLLER:
        found = context.Controller();
        return true;
      case Object_Finder::Fixed_Object::NONE:
        break;
    }
    if (finder == nullptr) {
      found = nullptr;
      return true;
    }
    return finder->Find_Single_Server(context, found);
  }
  bool Single_Client(Client_Side_Object &context, Client_Side_Object *&found) const {
    if (finder == nullptr) {
      found = nullptr;
      return true;
    }
    return finder->Find_Single_Client(context, found);
  }
  // The mean place of a kind that may find many.
  bool Average_Found_Server(Server_Side_Object &context, Vec3<float> &position) const;
  void Set_Finder(std::unique_ptr<Object_Finder> newFinder);

  std::unique_ptr<Object_Finder> finder;
  // The finder's own answer, kept beside it.
  Object_Finder::Fixed_Object fixedObject = Object_Finder::Fixed_Object::NONE;
};
