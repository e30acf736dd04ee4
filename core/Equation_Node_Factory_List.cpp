#include "core/Equation_Node_Factory_List.h"

#include "core/Equation.h"
#include "core/Equation_Node.h"
#include "core/Kernel_Equation_Node_Factory.h"

#include <cstdint>

namespace {

// Every level of a tree is a level of recursion while it is read. No
// equation is written this deep; a file that nests deeper is malformed and
// must not exhaust the stack.
constexpr int32_t MAXIMUM_NODE_DEPTH = 512;
int32_t nodeDepth = 0;

class Node_Depth_Step {
 public:
  Node_Depth_Step() { ++nodeDepth; }
  ~Node_Depth_Step() { --nodeDepth; }
  Node_Depth_Step(const Node_Depth_Step &) = delete;
  Node_Depth_Step &operator=(const Node_Depth_Step &) = delete;
};

}  // namespace

std::vector<Equation_Node_Factory *> &Equation_Node_Factory_List::Factories() {
  // Built on first use, so that equations read during start-up find it.
  static Kernel_Equation_Node_Factory kernelFactory;
  static std::vector<Equation_Node_Factory *> factories = {&kernelFactory};
  return factories;
}

std::unique_ptr<Equation_Node> Equation_Node_Factory_List::Create_Node(Text_File_Parser &parser, Equation &equation) {
  if (nodeDepth >= MAXIMUM_NODE_DEPTH) {
    equation.OK = false;
    return nullptr;
  }
  const Node_Depth_Step step;
  for (Equation_Node_Factory *const factory : Factories()) {
    std::unique_ptr<Equation_Node> node = factory->Create_Node(parser, equation);
    if (node != nullptr) {
      return node;
    }
  }
  return nullptr;
}

void Equation_Node_Factory_List::Add_Factory(Equation_Node_Factory &factory) { Factories().push_back(&factory); }

bool Equation_Node_Factory_List::Remove_Last_Factory() {
  std::vector<Equation_Node_Factory *> &factories = Factories();
  if (factories.size() <= 1) {
    return false;
  }
  factories.pop_back();
  return true;
}
