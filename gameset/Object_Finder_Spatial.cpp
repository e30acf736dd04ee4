/*
 * Holds the shared parts of the radius finders: reading a value, numbering the description and
 * passing on references.
 */
#include "gameset/Object_Finder_Spatial.h"

#include "gameset/Finder_Description_Counter.h"
#include "gameset/Value_Determination_Blueprint.h"

#include <string>

Object_Finder_Spatial::Object_Finder_Spatial() = default;

Object_Finder_Spatial::~Object_Finder_Spatial() = default;

bool Object_Finder_Spatial::Read_Value(Text_File_Parser &parser, std::unique_ptr<Value_Determination_Blueprint> &value) {
  value = Value_Determination_Blueprint::Create_From_Parser(parser);
  return value != nullptr;
}

void Object_Finder_Spatial::Describe_As(const char *const what) {
  Set_Description(std::string(what) + " " + std::to_string(Finder_Description_Counter::Next()));
}

void Object_Finder_Spatial::Collect_References(Definition_References &references) const {
  // The radius is null until a value has been read, so references can be collected from a finder
  // that was never parsed. The base class adds its own afterwards.
  if (radius != nullptr) {
    radius->Collect_References(references);
  }
  Object_Finder::Collect_References(references);
}
