/*
 * Holds a plan back for a duration on the server clock. Step evaluates the duration once per run,
 * notes the start time and answers FLOW_DONE when the time passed exceeds the duration. Only the
 * start time is saved, so the first step after a load evaluates the duration anew.
 */
#include "ai/Flow_Wait_For.h"

#include "ai/Flow_State_Keywords.h"
#include "clientserver/Time_Manager.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "gameset/Value_Determination_Blueprint.h"

#include <cmath>

Flow_Wait_For_Blueprint::Flow_Wait_For_Blueprint(Text_File_Parser &parser)
    : duration(Value_Determination_Blueprint::Create_From_Parser(parser)) {
  if (duration == nullptr) {
    OK = false;
  }
}

Flow_Wait_For_Blueprint::~Flow_Wait_For_Blueprint() = default;

std::unique_ptr<Flow_Node> Flow_Wait_For_Blueprint::Create_Node() const {
  return std::make_unique<Flow_Wait_For>(*this);
}

std::string Flow_Wait_For_Blueprint::Describe() const { return duration->Describe(); }

void Flow_Wait_For::Reset() {
  startTime = NOT_TAKEN;
  duration = NOT_TAKEN;
}

int32_t Flow_Wait_For::Step(Server_Side_Object &context) {
  const float now = Time_Manager::Server_Clock().Current_Time();
  if (duration == NOT_TAKEN) {
    duration = blueprint.Get_Duration().Evaluate_Server(context);
    // A duration that is not a number would never be passed: it waits no
    // more than one of 0 does.
    if (std::isnan(duration) || duration <= 0.0f) {
      return FLOW_DONE;
    }
    // A start time already set here came from Load and is kept: a wait of 10 begun at 100 and
    // loaded at 105 ends after 110, not after 115.
    if (startTime < 0.0f) {
      startTime = now;
      return FLOW_WAIT;
    }
  }
  return now - startTime > duration ? FLOW_DONE : FLOW_WAIT;
}

bool Flow_Wait_For::Load(Text_File_Parser &parser) {
  if (parser.Get_Keyword() != Flow_State_Keyword::WAIT_FOR) {
    return false;
  }
  parser.Read_Float(startTime, CONSUME);
  duration = NOT_TAKEN;
  return true;
}

bool Flow_Wait_For::Save(Text_File_Writer &writer) const {
  writer.Write_Indented_Keyword(Flow_State_Keyword::WAIT_FOR, NO_LINE_END);
  // Before the first step this writes NOT_TAKEN; once loaded, its negative value makes Step start
  // the wait afresh.
  writer.Write_Float(startTime, LINE_END);
  return true;
}
