#include "v/Structures/Matrix3x4_stack.h"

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
  Matrix4x4_template<float> product;
  Matrix3x4_Multiply_4x4(product, world.Top(), viewProjection);
  combined.Push(product);
}

bool Matrix_stack_pair::Push_Multiply(const Matrix3x4_template<float> &matrix) {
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
}
