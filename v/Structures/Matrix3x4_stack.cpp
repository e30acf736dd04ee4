/*
 * Keeps accumulated world matrices and, beside them, world matrices already multiplied by the view
 * projection. A push changes the world stack first, since the combined entry is made from its new
 * top. The view projection is applied at push time, so Reset has to follow Set_View_Projection for
 * the base entry to use the new one.
 */
#include "v/Structures/Matrix3x4_stack.h"

// One entry is the minimum, as Reset writes the identity to entry 0.
Matrix3x4_stack::Matrix3x4_stack(const uint32_t capacity) : Static_stack(capacity < 1 ? 1 : capacity) {
  Reset();
}

void Matrix3x4_stack::Reset() {
  entries[0] = Matrix3x4_template<float>::Identity;
  used = 1;
}

bool Matrix3x4_stack::Push_Multiply(const Matrix3x4_template<float> &matrix) {
  if (used == 1) {
    return Push(matrix);
  }
  Matrix3x4_template<float> product;
  Matrix3x4_Multiply(product, Top(), matrix);
  return Push(product);
}

Matrix_stack_pair::Matrix_stack_pair(const uint32_t capacity) : world(capacity), combined(capacity) {}

void Matrix_stack_pair::Push_Combined() {
  // The world matrix maps column vectors, the view projection row vectors:
  // the world matrix enters transposed, with (0, 0, 0, 1) as last column.
  const Matrix3x4_template<float> &top = world.Top();
  Matrix4x4_template<float> rowForm = Matrix4x4_template<float>::Identity;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) {
      // The translation, column 3 of the world matrix, lands in row 3.
      rowForm.m[c][r] = top.m[r][c];
    }
  }
  Matrix4x4_template<float> product;
  Matrix4x4_Multiply(product, rowForm, viewProjection);
  combined.Push(product);
}

bool Matrix_stack_pair::Push_Multiply(const Matrix3x4_template<float> &matrix) {
  // Both stacks are checked before either push, so a refusal leaves their depths in step.
  if (world.Depth() == world.Capacity() || combined.Depth() == combined.Capacity()) {
    return false;
  }
  world.Push_Multiply(matrix);
  Push_Combined();
  return true;
}

bool Matrix_stack_pair::Push_Copy(const Matrix3x4_template<float> &matrix) {
  if (world.Depth() == world.Capacity() || combined.Depth() == combined.Capacity()) {
    return false;
  }
  world.Push(matrix);
  Push_Combined();
  return true;
}

void Matrix_stack_pair::Pop() {
  world.Pop();
  combined.Pop();
}

void Matrix_stack_pair::Reset() {
  world.Reset();
  combined.Reset();
  combined.Push(viewProjection);
}
