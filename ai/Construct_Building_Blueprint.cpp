#include "ai/Construct_Building_Blueprint.h"

#include "ai/Construct_Building_Entry.h"
#include "ai/Shared_Entry_Blueprints.h"
#include "gameset/Object_Finder_Blueprint.h"

namespace {

Shared_Entry_Blueprints<Construct_Building_Blueprint, Object_Finder_Blueprint> &Construct_Building_Registry() {
  static Shared_Entry_Blueprints<Construct_Building_Blueprint, Object_Finder_Blueprint> registry;
  return registry;
}

}  // namespace

std::unique_ptr<Schedule_Entry> Construct_Building_Blueprint::Create_Entry(Schedule &schedule) const {
  auto entry = std::make_unique<Construct_Building_Entry>();
  entry->Init(target, &schedule);
  return entry;
}

std::string Construct_Building_Blueprint::Target_Name() const { return target.Get_Name(); }

Construct_Building_Blueprint *Construct_Building_Blueprint::Get(Text_File_Parser &parser) {
  return Construct_Building_Registry().Get(Object_Finder_Blueprint::Parse_Reference(parser));
}

Construct_Building_Blueprint *Construct_Building_Blueprint::Get(Object_Finder_Blueprint &finder) {
  return Construct_Building_Registry().Get(&finder);
}

void Construct_Building_Blueprint::Destroy_All() { Construct_Building_Registry().Destroy_All(); }
