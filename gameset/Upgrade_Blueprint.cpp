/*
 * Parses an upgrade block one keyword at a time, turning each written reference into a pointer.
 * Require checks every reference as it is read, and the end of the block checks that all three are
 * there.
 */
#include "gameset/Upgrade_Blueprint.h"

#include "core/Keyword_Table.h"
#include "core/Text_File_Parser.h"
#include "gameset/Command_Blueprint.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "gameset/Order_Blueprint.h"

template <typename T>
T *Upgrade_Blueprint::Require(T *const blueprint) {
  if (blueprint == nullptr) {
    OK = false;
  }
  return blueprint;
}

bool Upgrade_Blueprint::Parse_Keyword(Text_File_Parser &parser) {
  switch (parser.Get_Keyword()) {
    case GSK_OFFER_VIA_COMMAND:
      offeringCommand = Require(Command_Blueprint::Registry.Find_From_Parser(parser));
      return true;
    case GSK_EXECUTE_VIA_ORDER:
      executingOrder = Require(Order_Blueprint::Registry.Find_From_Parser(parser));
      return true;
    case GSK_AI_UPGRADE_LOCATION_FINDER:
      locationFinder = Require(Object_Finder_Blueprint::Parse_Reference(parser));
      return true;
    case END_OF_BLOCK:
      // Require sees only references that were written. A keyword left out leaves its pointer at
      // the initial null, which is caught here.
      if (offeringCommand == nullptr || executingOrder == nullptr || locationFinder == nullptr) {
        OK = false;
      }
      return true;
    default:
      return Named_Blueprint::Parse_Keyword(parser);
  }
}
