#pragma once

#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

#include <cstdint>
#include <memory>
#include <vector>

class Item_Modification_Blueprint;
class Object_Finder_Blueprint;
class Package;
class Reaction_Modification_Blueprint;

// A package: what objects send one another. It names the game events the
// package reports, the item changes and reaction changes it brings its
// receivers, and the finder of the object it names as its related party.
class Package_Blueprint : public Named_Blueprint {
 public:
  explicit Package_Blueprint(Text_File_Parser &parser);
  ~Package_Blueprint() override;

  const char *Get_Type_Name() const override { return "Package"; }
  // GAME_EVENT, ITEM_MODIFICATION, REACTION_MODIFICATION and RELATED_PARTY
  // lines; what does not read is dropped and the package stays valid.
  bool Parse_Keyword(Text_File_Parser &parser) override;

  // Adds the events, the item changes worked out on the package's sender
  // (an increase or reduction by 0 changes nothing and is left out), the
  // reaction changes and the first object the related-party finder finds
  // on the sender. Without a sender there is nothing to work the item
  // changes and the related party out on, and they are left out.
  bool Fill_Package(Package &package) const;

  const std::vector<int32_t> &Get_Events() const { return events; }
  const std::vector<std::unique_ptr<Item_Modification_Blueprint>> &Get_Item_Modifications() const {
    return itemModifications;
  }
  const std::vector<std::unique_ptr<Reaction_Modification_Blueprint>> &Get_Reaction_Modifications() const {
    return reactionModifications;
  }
  const Object_Finder_Blueprint *Get_Related_Party_Finder() const { return relatedPartyFinder; }

  static inline Named_Blueprint_Mapper<Package_Blueprint> Registry;

 private:
  void Parse_Game_Event(Text_File_Parser &parser);
  void Parse_Item_Modification(Text_File_Parser &parser);

  std::vector<int32_t> events;
  std::vector<std::unique_ptr<Item_Modification_Blueprint>> itemModifications;
  std::vector<std::unique_ptr<Reaction_Modification_Blueprint>> reactionModifications;
  const Object_Finder_Blueprint *relatedPartyFinder = nullptr;
};
