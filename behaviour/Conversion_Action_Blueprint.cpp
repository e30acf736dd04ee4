/*
 * Swaps the blueprint of a found object in place, so the object itself stays and only what it is
 * made from changes. Act does the checks, the swap and the events, while the two subclasses differ
 * in how Target_For picks the new blueprint: one fixed at load time, or one looked up from the
 * object's current blueprint.
 */
#include "behaviour/Conversion_Action_Blueprint.h"

#include "clientserver/Server_Manifestation.h"
#include "core/Text_File_Parser.h"
#include "gameset/Game_Set.h"
#include "gameset/Manifestor_Blueprint.h"
#include "objects/Server_Physical_Object.h"

#include <string>
#include <typeinfo>

void Conversion_Action_Blueprint::Act(Server_Side_Object &object) const {
  void *part = nullptr;
  if (!object.Query_Interface(Server_Manifestation::SERVER_MANIFESTATION_ID, &part)) {
    return;
  }
  Server_Manifestation &manifestation = *static_cast<Server_Manifestation *>(part);
  const Manifestor_Blueprint *const current = manifestation.Blueprint();
  if (current == nullptr) {
    return;
  }
  Manifestor_Blueprint *const target = Target_For(*current);
  // The null test must come first, since typeid of a dereferenced null pointer throws. The dynamic
  // classes must match exactly; a derived class does not count as the same kind.
  if (target == nullptr || target == current || typeid(*target) != typeid(*current)) {
    return;
  }
  object.Raise_Event(EVENT_ON_CONVERSION_BEGIN, nullptr);
  manifestation.Set_Blueprint(target);
  // The second query overwrites part, so the cast below gets the physical part and not the
  // building one.
  if (object.Query_Interface(Server_Side_Object::SERVER_BUILDING_ID, &part) &&
      object.Query_Interface(Server_Side_Object::SERVER_PHYSICAL_OBJECT_ID, &part)) {
    static_cast<Server_Physical_Object *>(part)->Reset_Animation(true);
  }
  object.Raise_Event(EVENT_ON_CONVERSION_END, nullptr);
}

Direct_Conversion_Blueprint::Direct_Conversion_Blueprint(Text_File_Parser &parser) {
  const Game_Set *const gameSet = Game_Set::Get_Current();
  // The cast also gives null for a blueprint that is no manifestor, so both failures end in the
  // same test.
  target = gameSet != nullptr ? dynamic_cast<Manifestor_Blueprint *>(gameSet->Parse_Blueprint_Reference(parser)) : nullptr;
  if (target == nullptr) {
    OK = false;
    return;
  }
  Read_Own_Finder(parser);
}

Manifestor_Blueprint *Direct_Conversion_Blueprint::Target_For(const Manifestor_Blueprint &) const { return target; }

Adaptive_Conversion_Blueprint::Adaptive_Conversion_Blueprint(Text_File_Parser &parser) {
  std::string name;
  parser.Read_Quoted_String(name, CONSUME);
  typeTag = Game_Set::Type_Tags.Find(name, true);
  if (typeTag < 0) {
    OK = false;
    return;
  }
  Read_Own_Finder(parser);
}

Manifestor_Blueprint *Adaptive_Conversion_Blueprint::Target_For(const Manifestor_Blueprint &current) const {
  return current.Find_Type_Tag_Blueprint(typeTag);
}
