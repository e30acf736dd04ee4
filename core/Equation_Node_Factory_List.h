#pragma once

#include <memory>
#include <vector>

class Equation;
class Equation_Node;
class Equation_Node_Factory;
class Text_File_Parser;

// The process's factories of equation nodes, asked in order. The kernel's
// factory is always first, so a factory added later can never replace a
// kernel word. A subsystem whose files hold node kinds of its own adds its
// factory before reading them and removes it afterwards. Main thread only.
class Equation_Node_Factory_List {
 public:
  // The first node a factory makes, or null when every factory declines.
  static std::unique_ptr<Equation_Node> Create_Node(Text_File_Parser &parser, Equation &equation);

  // Appends a factory the caller keeps owning.
  static void Add_Factory(Equation_Node_Factory &factory);
  // Removes the factory added last; the kernel's factory stays. False when
  // only the kernel's is left.
  static bool Remove_Last_Factory();

 private:
  static std::vector<Equation_Node_Factory *> &Factories();
};
