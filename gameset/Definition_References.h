#pragma once

#include <string>
#include <vector>

class Equation_Blueprint;
class Named_Blueprint;
class Object_Finder_Blueprint;

// The named finders and equations that an expression evaluates, gathered
// for the load's check that no definition reaches itself: evaluating one
// that does would recurse without end.
class Definition_References {
 public:
  void Add(const Object_Finder_Blueprint *finder);
  void Add(const Equation_Blueprint *equation);
  const std::vector<const Named_Blueprint *> &Get_Definitions() const { return definitions; }

  // The name of one definition on a cycle through the finder and equation
  // registries; empty when there is none.
  static std::string Find_Cycle();

 private:
  std::vector<const Named_Blueprint *> definitions;
};
