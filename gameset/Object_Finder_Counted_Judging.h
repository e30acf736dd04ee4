#pragma once

#include "gameset/Object_Finder.h"

#include <memory>

class Equation_Blueprint;
class Value_Determination_Blueprint;

// The part selecting finders share that judge their sub-finder's objects by
// an equation and take as many as a count: the quoted equation name, the
// count value and the sub-finder's line, and the definitions they reach.
class Object_Finder_Counted_Judging : public Object_Finder {
 public:
  Object_Finder_Counted_Judging();
  ~Object_Finder_Counted_Judging() override;
  // The equation and the count's definitions as well as the sub-finder's.
  void Collect_References(Definition_References &references) const override;

 protected:
  // Reads the equation name, the count and the sub-finder's line; a count
  // that does not read leaves it absent.
  bool Parse_Equation_Count_And_Sub_Finder(Text_File_Parser &parser);

  const Equation_Blueprint *equation = nullptr;
  std::unique_ptr<Value_Determination_Blueprint> count;
};
