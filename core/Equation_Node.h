#pragma once

// One node of an equation's tree. Evaluation is one virtual call per node
// and allocates nothing.
class Equation_Node {
 public:
  virtual ~Equation_Node() = default;
  virtual float Evaluate() = 0;
};
