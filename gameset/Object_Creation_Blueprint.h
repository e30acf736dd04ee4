#pragma once

#include "core/Safe_Referencer.h"
#include "core/Vec3.h"
#include "gameset/Action_Sequence.h"
#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Formation_Blueprint;
class Manifestor_Blueprint;
class Object_Finder_Blueprint;
class Position_Determination_Blueprint;
class Running_Context_Stack;
class Server_Side_Object;
class World_Making_Services;

// A named way of making new world objects: which kind (given, or the one the
// found object's blueprint maps a type tag to), how many, where, under
// which controller, with which name and look, and the script each new
// object starts with. A formation kind makes a formation of existing
// characters instead. Scripts run it through CREATE_OBJECT_VIA; the engine
// runs some by their well-known names. A definition without a controller,
// or without any kind to make, is invalid and fails the game set's load.
class Object_Creation_Blueprint : public Named_Blueprint, public Safe_Referencer {
 public:
  // The most objects one creation makes at a time.
  static constexpr int32_t MAX_NUMBER_TO_CREATE = 1000;
  // Events raised on what a run makes.
  static constexpr int32_t EVENT_ON_SPAWN = 20;

  explicit Object_Creation_Blueprint(Text_File_Parser &parser);
  ~Object_Creation_Blueprint() override;

  const char *Get_Type_Name() const override { return "Object Creation"; }
  bool Parse_Keyword(Text_File_Parser &parser) override;

  // Makes the objects for the context; a repetition that cannot make its
  // object deletes what it made, before any client hears of it, and the run
  // goes on with the next.
  void Create_Objects(Server_Side_Object &context);
  bool Release_Safe_Reference(Safe_Reference_Target *target, int32_t reason) override;

  int32_t Get_Number_To_Create() const { return numberToCreate; }
  const Manifestor_Blueprint *Get_Type_To_Create() const { return typeToCreate; }
  const std::string &Get_Name_For_New_Object() const { return nameForNewObject; }
  const Action_Sequence &Get_Post_Creation_Sequence() const { return postCreationSequence; }

  // Shared by every run, nested ones included.
  static Running_Context_Stack &Context_Stack();

  static inline Named_Blueprint_Mapper<Object_Creation_Blueprint> Registry;

 private:
  void Read_Type(Text_File_Parser &parser);
  void Read_Mapped_Type(Text_File_Parser &parser);
  void Read_Place(Text_File_Parser &parser);
  void Validate();

  Manifestor_Blueprint *Type_For(Server_Side_Object &context) const;
  void Create_Formation(World_Making_Services &world, Server_Side_Object &context,
                        const Formation_Blueprint &formation);
  // Null when the object was made, or may not stand where it was put; else
  // what the world lacked to make it (no level to number it, no controller
  // to take it).
  const char *Create_One(World_Making_Services &world, Server_Side_Object &context, Manifestor_Blueprint &type);
  enum class Set_Up_Result { PLACED, NO_PLACE, NO_CONTROLLER };
  // Places, names and hands the new object to its controller; the object
  // may not stand where it was put, or its controller finds none.
  Set_Up_Result Set_Up(World_Making_Services &world, Server_Side_Object &context, Server_Side_Object &object) const;
  void Place_On_Ground(World_Making_Services &world, Server_Side_Object &object, const Vec3<float> &at,
                       const float angles[2]) const;
  // Tells the clients, starts it and runs its script; slot is its entry in
  // beingCreated, cleared should it be destroyed meanwhile.
  void Bring_To_Life(size_t slot);
  void Read_Number_To_Create(Text_File_Parser &parser);
  // Lets go of the object of the slot, if it still lives, and of the slot.
  void Let_Go(size_t slot);

  const Object_Finder_Blueprint *controller = nullptr;
  Manifestor_Blueprint *typeToCreate = nullptr;
  int32_t mappedTypeTag = -1;
  const Object_Finder_Blueprint *mappedTypeSource = nullptr;
  std::unique_ptr<Position_Determination_Blueprint> place;
  bool placeRead = false;
  int32_t numberToCreate = 1;
  const Object_Finder_Blueprint *subordinates = nullptr;
  Action_Sequence postCreationSequence;
  std::string nameForNewObject;
  const Object_Finder_Blueprint *appearanceSource = nullptr;
  // The objects this definition is making, innermost run last; an entry
  // is cleared when its object is destroyed meanwhile.
  std::vector<Server_Side_Object *> beingCreated;
};
