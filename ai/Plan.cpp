#include "ai/Plan.h"

#include "ai/AI_Save_Keywords.h"
#include "ai/Flow_State_Keywords.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "ai/Plan_Blueprint.h"

Plan::Plan() = default;

Plan::~Plan() = default;

bool Plan::Init(const Plan_Blueprint &planBlueprint) {
  blueprint = &planBlueprint;
  return flow.Init(planBlueprint.Get_Body());
}

bool Plan::Load(Text_File_Parser &parser) {
  // The computer player's node words, besides the flow-control words, so
  // that a plan reads in any parser.
  parser.Add_Keyword_Table(&AI_Save_Keywords());
  parser.Add_Keyword_Table(&Flow_State_Keywords());
  return flow.Load(parser);
}

bool Plan::Save(Text_File_Writer &writer) const {
  writer.Add_Keyword_Table(&AI_Save_Keywords());
  writer.Add_Keyword_Table(&Flow_State_Keywords());
  flow.Save(writer);
  return true;
}
