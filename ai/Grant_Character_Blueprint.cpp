/*
 * Hands out entry blueprints from one registry keyed by character blueprint, and turns such a
 * blueprint into a schedule entry. Parsing a name and passing a character directly lead to the
 * same lookup, so both share the same set of blueprints.
 */
#include "ai/Grant_Character_Blueprint.h"

#include "ai/Grant_Character_Entry.h"
#include "ai/Shared_Entry_Blueprints.h"
#include "gameset/Character_Blueprint.h"

namespace {

Shared_Entry_Blueprints<Grant_Character_Blueprint, Character_Blueprint> &Grant_Character_Registry() {
  static Shared_Entry_Blueprints<Grant_Character_Blueprint, Character_Blueprint> registry;
  return registry;
}

}  // namespace

std::unique_ptr<Schedule_Entry> Grant_Character_Blueprint::Create_Entry(Schedule &schedule) const {
  auto entry = std::make_unique<Grant_Character_Entry>();
  // The result is ignored because Init has no failing path.
  entry->Init(target, &schedule);
  return entry;
}

std::string Grant_Character_Blueprint::Target_Name() const { return target.Get_Name(); }

Grant_Character_Blueprint *Grant_Character_Blueprint::Get(Text_File_Parser &parser) {
  // The name is resolved among the game set's character blueprints first; the registry is keyed by
  // the blueprint found, not by the text.
  return Grant_Character_Registry().Get(Character_Blueprint::Registry.Find_From_Parser(parser));
}

Grant_Character_Blueprint *Grant_Character_Blueprint::Get(Character_Blueprint &character) {
  return Grant_Character_Registry().Get(&character);
}

void Grant_Character_Blueprint::Destroy_All() { Grant_Character_Registry().Destroy_All(); }
