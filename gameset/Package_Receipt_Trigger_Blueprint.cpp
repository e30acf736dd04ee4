/*
 * Decides whether a received package sets off a trigger: the package must carry one of the
 * trigger's events, and the assessments must hold on the receiver. Parsing fills both lists and
 * drops names that do not resolve. A separate cursor lets callers walk the event ids.
 */
#include "gameset/Package_Receipt_Trigger_Blueprint.h"

#include "clientserver/Package.h"
#include "core/Text_File_Parser.h"
#include "gameset/Equation_Blueprint.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Keyword_Table.h"

#include <algorithm>
#include <string>

bool Package_Receipt_Trigger_Blueprint::Parse_Keyword(Text_File_Parser &parser) {
  switch (parser.Get_Keyword()) {
    case GSK_GAME_EVENT:
    case GSK_TRIGGERED_BY: {
      std::string name;
      parser.Read_Quoted_String(name, CONSUME);
      const int32_t gameEvent = Game_Set::Game_Events.Find(name, true);
      if (gameEvent >= 0) {
        gameEvents.push_back(gameEvent);
      }
      return true;
    }
    case GSK_ASSESSMENT:
      if (const Equation_Blueprint *const equation = Equation_Blueprint::Registry.Find_From_Parser(parser)) {
        assessments.push_back(equation);
      }
      return true;
    default:
      return Named_Blueprint::Parse_Keyword(parser);
  }
}

bool Package_Receipt_Trigger_Blueprint::Matches_Server(const Package &package, Server_Side_Object &receiver) const {
  for (const int32_t gameEvent : package.Events()) {
    if (std::find(gameEvents.begin(), gameEvents.end(), gameEvent) != gameEvents.end()) {
      // One shared event is enough, and the assessments do not depend on which it was, so their
      // answer is final. A trigger without events matches nothing.
      return Assessments_Hold(receiver);
    }
  }
  return false;
}

bool Package_Receipt_Trigger_Blueprint::Assessments_Hold(Server_Side_Object &object) const {
  // With no assessments the result is true. A value of 0.5 passes, while 0 fails and ends the
  // loop.
  for (const Equation_Blueprint *const assessment : assessments) {
    // A NaN compares false and so lets the test go on.
    if (assessment->Evaluate_Server(object) <= 0.0f) {
      return false;
    }
  }
  return true;
}

int32_t Package_Receipt_Trigger_Blueprint::First_Event_Id() {
  // The cursor lives in the blueprint, so a walk started by one caller restarts that of another.
  eventCursor = 0;
  return Next_Event_Id();
}

int32_t Package_Receipt_Trigger_Blueprint::Next_Event_Id() {
  if (eventCursor >= gameEvents.size()) {
    // The cursor stays at the end, so further calls keep giving -1 until First_Event_Id resets it.
    return -1;
  }
  return gameEvents[eventCursor++];
}
