/*
 * Reads what a package is made of and later pours it into a Package about to be delivered.
 * Parse_Keyword collects events, item modifications, reaction modifications and a related-party
 * finder; Fill_Package turns them into concrete values. Item changes and the related party depend
 * on the sender, so the sender must be set on the package before it is filled.
 */
#include "gameset/Package_Blueprint.h"

#include "clientserver/Package.h"
#include "core/Text_File_Parser.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Item_Modification_Blueprint.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "gameset/Reaction_Modification_Blueprint.h"

#include <string>

Package_Blueprint::Package_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

// Defined here, where the modification classes are complete: the header only forward-declares
// them, and unique_ptr needs the full type to delete.
Package_Blueprint::~Package_Blueprint() = default;

bool Package_Blueprint::Parse_Keyword(Text_File_Parser &parser) {
  switch (parser.Get_Keyword()) {
    case GSK_GAME_EVENT:
      Parse_Game_Event(parser);
      return true;
    case GSK_ITEM_MODIFICATION:
      Parse_Item_Modification(parser);
      return true;
    case GSK_REACTION_MODIFICATION:
      // Kept without a validity check; a modification that yields nothing is skipped in
      // Fill_Package.
      reactionModifications.push_back(std::make_unique<Reaction_Modification_Blueprint>(parser));
      return true;
    case GSK_RELATED_PARTY:
      // A later line replaces the finder of an earlier one.
      relatedPartyFinder = Object_Finder_Blueprint::Parse_Reference(parser);
      return true;
    default:
      return Named_Blueprint::Parse_Keyword(parser);
  }
}

void Package_Blueprint::Parse_Game_Event(Text_File_Parser &parser) {
  std::string name;
  parser.Read_Quoted_String(name, CONSUME);
  const int32_t gameEvent = Game_Set::Game_Events.Find(name, true);
  if (gameEvent >= 0) {
    events.push_back(gameEvent);
  }
}

void Package_Blueprint::Parse_Item_Modification(Text_File_Parser &parser) {
  auto modification = std::make_unique<Item_Modification_Blueprint>(parser);
  if (modification->OK) {
    itemModifications.push_back(std::move(modification));
  }
}

bool Package_Blueprint::Fill_Package(Package &package) const {
  for (const int32_t gameEvent : events) {
    package.Add_Event(gameEvent);
  }
  Server_Side_Object *const sender = package.Sender();
  if (sender != nullptr) {
    for (const auto &modification : itemModifications) {
      const std::unique_ptr<Item_Change> change = modification->Make_Modification(*sender);
      // Only INCREASE and REDUCE are neutral at 0; any other operation with amount 0 is still
      // added, since it may have an effect.
      const bool changesNothing = change != nullptr && change->amount == 0.0f &&
                                  (change->operation == Item_Change::REDUCE || change->operation == Item_Change::INCREASE);
      if (change != nullptr && !changesNothing) {
        package.Add_Item_Change(*change);
      }
    }
  }
  for (const auto &modification : reactionModifications) {
    if (const std::optional<Reaction_Modification> made = modification->Make_Modification()) {
      package.Add_Reaction_Modification(*made);
    }
  }
  if (sender != nullptr && relatedPartyFinder != nullptr) {
    Server_Finder_Result_List found;
    relatedPartyFinder->Find_Server(*sender, found);
    if (!found.empty()) {
      package.Set_Related_Party(found.front());
    }
  }
  return true;
}
