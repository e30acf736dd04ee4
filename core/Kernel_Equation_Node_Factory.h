#pragma once

#include "core/Equation_Node_Factory.h"

// Builds the kernel's operators of arithmetic, comparison, logic and chance;
// declines every other kind, "CONSTANT" included.
class Kernel_Equation_Node_Factory : public Equation_Node_Factory {
 public:
  std::unique_ptr<Equation_Node> Create_Node(Text_File_Parser &parser, Equation &equation) override;
};
