#pragma once

#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

class Command_Blueprint;
class Object_Finder_Blueprint;
class Order_Blueprint;

// An improvement that a building offers: the command through which a player
// starts it, the order that carries it out and, for computer players, the
// finder of the place where it is done. A block missing any of the three is
// invalid.
class Upgrade_Blueprint : public Named_Blueprint {
 public:
  explicit Upgrade_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

  // OFFER_VIA_COMMAND, EXECUTE_VIA_ORDER, AI__UPGRADE_LOCATION_FINDER and
  // the end of the block, then the named blueprint's keywords.
  bool Parse_Keyword(Text_File_Parser &parser) override;

  Command_Blueprint *Get_Offering_Command() const { return offeringCommand; }
  Order_Blueprint *Get_Executing_Order() const { return executingOrder; }
  Object_Finder_Blueprint *Get_Location_Finder() const { return locationFinder; }

  static inline Named_Blueprint_Mapper<Upgrade_Blueprint> Registry;

 private:
  // The blueprint read, which clears the valid flag when null.
  template <typename T>
  T *Require(T *blueprint);

  Command_Blueprint *offeringCommand = nullptr;
  Order_Blueprint *executingOrder = nullptr;
  Object_Finder_Blueprint *locationFinder = nullptr;
};
