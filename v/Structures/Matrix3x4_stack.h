#pragma once

#include "core/Matrix3x4_template.h"
#include "core/Matrix4x4_template.h"

#include <cstdint>
#include <vector>

// A stack of fixed capacity. A push beyond the capacity is refused, so the
// caller can skip what it would have drawn under that matrix.
template <typename Matrix>
class Static_stack {
 public:
  explicit Static_stack(uint32_t capacity) : entries(capacity) {}
  virtual ~Static_stack() = default;

  // False, nothing changed, when the stack is full.
  bool Push(const Matrix &matrix) {
    if (used == entries.size()) {
      return false;
    }
    entries[used++] = matrix;
    return true;
  }
  // Nothing happens on an empty stack.
  void Pop() {
    if (used > Lowest()) {
      --used;
    }
  }
  // The top entry; only valid while Depth is above 0.
  const Matrix &Top() const { return entries[used - 1]; }
  uint32_t Depth() const { return used; }
  uint32_t Capacity() const { return static_cast<uint32_t>(entries.size()); }
  // Back to the state after construction.
  virtual void Reset() { used = 0; }

 protected:
  // The depth that Pop never goes below.
  virtual uint32_t Lowest() const { return 0; }

  std::vector<Matrix> entries;
  uint32_t used = 0;
};

// World matrices of the scene being drawn. The base entry is the identity
// and is never popped; pushing multiplies onto the top.
class Matrix3x4_stack : public Static_stack<Matrix3x4_template<float>> {
 public:
  // The capacity of the camera's pair of stacks.
  static constexpr uint32_t DEFAULT_CAPACITY = 20;

  explicit Matrix3x4_stack(uint32_t capacity = DEFAULT_CAPACITY);

  // The new top is the old top times the matrix; on the base entry the
  // matrix itself (the base being the identity). False when full.
  bool Push_Multiply(const Matrix3x4_template<float> &matrix);
  void Reset() override;

 protected:
  uint32_t Lowest() const override { return 1; }
};

// The world matrices and, beside each, its product with the camera's view
// and projection, pushed and popped together.
class Matrix_stack_pair {
 public:
  explicit Matrix_stack_pair(uint32_t capacity = Matrix3x4_stack::DEFAULT_CAPACITY);

  void Set_View_Projection(const Matrix4x4_template<float> &matrix) { viewProjection = matrix; }
  // Multiplies the world matrix onto the top, and pushes the product of the
  // new top (in row-vector form) with the view projection. False, nothing pushed, when full.
  bool Push_Multiply(const Matrix3x4_template<float> &matrix);
  // Pushes the matrix as it is.
  bool Push_Copy(const Matrix3x4_template<float> &matrix);
  void Pop();
  // The world stack back to its base, the combined one to the view
  // projection alone.
  void Reset();

  const Matrix3x4_stack &World() const { return world; }
  const Static_stack<Matrix4x4_template<float>> &Combined() const { return combined; }

 private:
  void Push_Combined();

  Matrix3x4_stack world;
  Static_stack<Matrix4x4_template<float>> combined;
  Matrix4x4_template<float> viewProjection = Matrix4x4_template<float>::Identity;
};
