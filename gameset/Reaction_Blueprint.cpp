/*
 * Fills a reaction from its keyword lines, runs its actions on a receiving object, and walks its
 * triggers through a cursor kept in the reaction itself.
 */
#include "gameset/Reaction_Blueprint.h"

#include "core/Text_File_Parser.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Package_Receipt_Trigger_Blueprint.h"

bool Reaction_Blueprint::Parse_Keyword(Text_File_Parser &parser) {
  switch (parser.Get_Keyword()) {
    case GSK_TRIGGERED_BY:
    case GSK_PACKAGE_RECEIPT_TRIGGER:
      if (Package_Receipt_Trigger_Blueprint *const trigger =
              Package_Receipt_Trigger_Blueprint::Registry.Find_From_Parser(parser)) {
        triggers.push_back(trigger);
      }
      return true;
    case GSK_ACTION:
      actions.Read_One(parser);
      return true;
    default:
      return Named_Blueprint::Parse_Keyword(parser);
  }
}

void Reaction_Blueprint::Run(Server_Side_Object &object) {
  Action_Sequence::Announce_Reaction(Get_Name(), &object);
  actions.Execute(&object);
}

// The cursor belongs to the reaction, so only one walk can be under way: a second call restarts it
// for everyone stepping with Next_Trigger.
Package_Receipt_Trigger_Blueprint *Reaction_Blueprint::First_Trigger() {
  triggerCursor = 0;
  return Next_Trigger();
}

Package_Receipt_Trigger_Blueprint *Reaction_Blueprint::Next_Trigger() {
  return triggerCursor < triggers.size() ? triggers[triggerCursor++] : nullptr;
}
