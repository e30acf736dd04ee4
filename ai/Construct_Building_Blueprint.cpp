/*
 * Makes construction entries for schedules in two ways. Construct_Building_Blueprint is looked up
 * by finder in a registry, and its entries receive the finder itself as their target.
 * Construct_Specific_Building_Blueprint runs its finder at once in Add_Entries and gives each
 * entry one marker, so markers that appear later get no entry from that call.
 */
#include "ai/Construct_Building_Blueprint.h"

#include "ai/Construct_Building_Entry.h"
#include "ai/Settlement_Schedule.h"
#include "ai/Shared_Entry_Blueprints.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "objects/Server_Building_Marker.h"
#include "players/Server_Settlement.h"

namespace {

Shared_Entry_Blueprints<Construct_Building_Blueprint, Object_Finder_Blueprint> &Construct_Building_Registry() {
  // Built on first use, so it does not depend on the order in which other files' statics are set
  // up.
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
  // Both Get overloads use the same registry, so a finder named in the text and the same finder
  // passed by code lead to the same lookup.
  return Construct_Building_Registry().Get(Object_Finder_Blueprint::Parse_Reference(parser));
}

Construct_Building_Blueprint *Construct_Building_Blueprint::Get(Object_Finder_Blueprint &finder) {
  return Construct_Building_Registry().Get(&finder);
}

void Construct_Building_Blueprint::Destroy_All() { Construct_Building_Registry().Destroy_All(); }

void Construct_Specific_Building_Blueprint::Add_Entries(Server_Settlement &settlement, Settlement_Schedule &schedule,
                                                        std::vector<std::unique_ptr<Schedule_Entry>> &entries) const {
  Server_Finder_Result_List found;
  finder.Find_Server(settlement, found);
  for (Server_Side_Object *const object : found) {
    void *part = nullptr;
    // Passes over whatever is no building marker: if the finder yields five objects and two are
    // markers, two entries are added, in the order found. The interface pointer serves only as the
    // test; the entry gets the object.
    if (object == nullptr || !object->Query_Interface(Server_Building_Marker::SERVER_BUILDING_MARKER_ID, &part)) {
      continue;
    }
    auto entry = std::make_unique<Construct_Specific_Building_Entry>();
    entry->Init(*object, &schedule);
    entries.push_back(std::move(entry));
  }
}

std::string Construct_Specific_Building_Blueprint::Describe() const {
  return std::string(Game_Set_Keyword_Table().Get_Text(GSK_CONSTRUCT_SPECIFIC_BUILDING)) + " \"" + finder.Get_Name() +
         "\"";
}
