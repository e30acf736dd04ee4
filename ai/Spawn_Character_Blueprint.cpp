/*
 * Hands out one shared entry blueprint per character and makes from it new schedule entries that
 * train the character. Both lookups end in the same registry, so a character named in a file and
 * one passed in yield the same object.
 */
#include "ai/Spawn_Character_Blueprint.h"

#include "ai/Shared_Entry_Blueprints.h"
#include "ai/Spawn_Character_Entry.h"
#include "gameset/Character_Blueprint.h"

namespace {

Shared_Entry_Blueprints<Spawn_Character_Blueprint, Character_Blueprint> &Spawn_Character_Registry() {
  // Constructed at the first call, whatever order other statics are built in.
  static Shared_Entry_Blueprints<Spawn_Character_Blueprint, Character_Blueprint> registry;
  return registry;
}

}  // namespace

std::unique_ptr<Schedule_Entry> Spawn_Character_Blueprint::Create_Entry(Schedule &schedule) const {
  auto entry = std::make_unique<Spawn_Character_Entry>();
  entry->Init(target, &schedule);
  return entry;
}

std::string Spawn_Character_Blueprint::Target_Name() const { return target.Get_Name(); }

Spawn_Character_Blueprint *Spawn_Character_Blueprint::Get(Text_File_Parser &parser) {
  return Spawn_Character_Registry().Get(Character_Blueprint::Registry.Find_From_Parser(parser));
}

Spawn_Character_Blueprint *Spawn_Character_Blueprint::Get(Character_Blueprint &character) {
  return Spawn_Character_Registry().Get(&character);
}

// Pointers that Get handed out dangle after this.
void Spawn_Character_Blueprint::Destroy_All() { Spawn_Character_Registry().Destroy_All(); }
