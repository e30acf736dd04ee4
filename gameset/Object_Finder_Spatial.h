#pragma once

#include "gameset/Object_Finder.h"

#include <memory>

#include "gameset/Value_Determination_Blueprint.h"

// What the finders that measure from the context share: a radius value,
// evaluated on the context's side, and a description numbered by the
// description counter.
class Object_Finder_Spatial : public Object_Finder {
 public:
  ~Object_Finder_Spatial() override;
  void Collect_References(Definition_References &references) const override;

 protected:
  Object_Finder_Spatial();
  // False when the value does not read.
  bool Read_Value(Text_File_Parser &parser, std::unique_ptr<Value_Determination_Blueprint> &value);
  void Describe_As(const char *what);

  std::unique_ptr<Value_Determination_Blueprint> radius;
};
