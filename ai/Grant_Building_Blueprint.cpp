/*
 * Hands out entry blueprints from one registry keyed by object finder, and turns such a blueprint
 * into a schedule entry. Both ways of asking, by parsed reference or by a finder at hand, end in
 * the same registry lookup.
 */
#include "ai/Grant_Building_Blueprint.h"

#include "ai/Grant_Building_Entry.h"
#include "ai/Shared_Entry_Blueprints.h"
#include "gameset/Object_Finder_Blueprint.h"

namespace {

Shared_Entry_Blueprints<Grant_Building_Blueprint, Object_Finder_Blueprint> &Grant_Building_Registry() {
  // Built on the first call, so the registry is ready even when another static initialiser asks
  // for it.
  static Shared_Entry_Blueprints<Grant_Building_Blueprint, Object_Finder_Blueprint> registry;
  return registry;
}

}  // namespace

std::unique_ptr<Schedule_Entry> Grant_Building_Blueprint::Create_Entry(Schedule &schedule) const {
  auto entry = std::make_unique<Grant_Building_Entry>();
  entry->Init(target, &schedule);
  return entry;
}

std::string Grant_Building_Blueprint::Target_Name() const { return target.Get_Name(); }

Grant_Building_Blueprint *Grant_Building_Blueprint::Get(Text_File_Parser &parser) {
  return Grant_Building_Registry().Get(Object_Finder_Blueprint::Parse_Reference(parser));
}

Grant_Building_Blueprint *Grant_Building_Blueprint::Get(Object_Finder_Blueprint &finder) {
  return Grant_Building_Registry().Get(&finder);
}

void Grant_Building_Blueprint::Destroy_All() { Grant_Building_Registry().Destroy_All(); }
