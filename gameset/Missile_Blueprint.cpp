/*
 * Reads a missile's three flight expressions and evaluates them on a server object whenever the
 * flight asks. Parsing keeps at most one expression for each property. The getters check the
 * result on every call and fall back to a fixed default if the expression is missing or its value
 * is out of range, so callers get a usable number either way.
 */
#include "gameset/Missile_Blueprint.h"

#include "core/Text_File_Parser.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Value_Determination_Blueprint.h"

namespace {

constexpr float DEFAULT_MISSILE_SPEED = 2.0f;
constexpr float DEFAULT_SPATIAL_INACCURACY = 0.0f;
constexpr float DEFAULT_LEAD_ACCURACY = 1.0f;

// A later line for an expression already read is claimed but not read, so
// that the first one stays.
void Read_Expression_Once(Text_File_Parser &parser, std::unique_ptr<Value_Determination_Blueprint> &expression) {
  // If the expression could not be created the pointer is still null, so a later line gets another
  // try.
  if (expression == nullptr) {
    expression = Value_Determination_Blueprint::Create_From_Parser(parser);
  }
}

}  // namespace

Missile_Blueprint::Missile_Blueprint(Text_File_Parser &parser)
    : Manifestor_Blueprint(parser), Physical_Object_Blueprint(parser), Order_Processor_Blueprint(parser) {}

// Defaulted here because the header only declares the expression type, which must be complete to
// be deleted.
Missile_Blueprint::~Missile_Blueprint() = default;

bool Missile_Blueprint::Parse_Keyword(Text_File_Parser &parser) {
  return Parse_Missile_Keyword(parser) || Order_Processor_Blueprint::Parse_Keyword(parser) ||
         Physical_Object_Blueprint::Parse_Keyword(parser);
}

bool Missile_Blueprint::Parse_Missile_Keyword(Text_File_Parser &parser) {
  switch (parser.Get_Keyword()) {
    case GSK_MISSILE_SPEED: Read_Expression_Once(parser, missileSpeed); return true;
    case GSK_SPATIAL_INACCURACY: Read_Expression_Once(parser, spatialInaccuracy); return true;
    case GSK_LEAD_ACCURACY: Read_Expression_Once(parser, leadAccuracy); return true;
    // Collision exclusions are the flight code's business; the line is
    // accepted so that it is not offered to the other layers.
    case GSK_DO_NOT_COLLIDE_WITH: return true;
    default: return false;
  }
}

// Order processor and body each have a late pass of their own; this override must call both, or
// one would be skipped.
void Missile_Blueprint::Late_Resolve() {
  Order_Processor_Blueprint::Late_Resolve();
  Physical_Object_Blueprint::Late_Resolve();
}

float Missile_Blueprint::Get_Missile_Speed(Server_Side_Object &object) const {
  if (missileSpeed != nullptr) {
    const float speed = missileSpeed->Evaluate_Server(object);
    // A NaN fails this comparison too, so it gives the default just as 0 or -3 does.
    if (speed > 0.0f) {
      return speed;
    }
  }
  return DEFAULT_MISSILE_SPEED;
}

float Missile_Blueprint::Get_Spatial_Inaccuracy(Server_Side_Object &object) const {
  if (spatialInaccuracy != nullptr) {
    const float inaccuracy = spatialInaccuracy->Evaluate_Server(object);
    // As the default is also the lower limit, this amounts to raising negative values to 0.
    if (inaccuracy > 0.0f) {
      return inaccuracy;
    }
  }
  return DEFAULT_SPATIAL_INACCURACY;
}

float Missile_Blueprint::Get_Lead_Accuracy(Server_Side_Object &object) const {
  if (leadAccuracy != nullptr) {
    const float accuracy = leadAccuracy->Evaluate_Server(object);
    // Values outside the range are replaced, not clamped to the nearer end: 0.4 stays 0.4, 1.5
    // gives 1, and 0 also gives 1.
    if (accuracy > 0.0f && accuracy <= 1.0f) {
      return accuracy;
    }
  }
  return DEFAULT_LEAD_ACCURACY;
}
