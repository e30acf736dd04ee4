#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

namespace Particle_system {

// A fixed number of plain values, zeroed, starting on a 16-byte boundary so
// that the vector kernels can read four at a time.
template <typename T>
class Aligned_array {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  static constexpr size_t ALIGNMENT = 16;

  Aligned_array() = default;
  explicit Aligned_array(const uint32_t size) : size(size) {
    if (size == 0) {
      return;
    }
    const size_t bytes = (size_t(size) * sizeof(T) + ALIGNMENT - 1) / ALIGNMENT * ALIGNMENT;
    void *memory = std::aligned_alloc(ALIGNMENT, bytes);
    if (memory == nullptr) {
      throw std::bad_alloc();
    }
    std::memset(memory, 0, bytes);
    values.reset(static_cast<T *>(memory));
  }

  T &operator[](const uint32_t i) { return values.get()[i]; }
  const T &operator[](const uint32_t i) const { return values.get()[i]; }
  T *Data() { return values.get(); }
  const T *Data() const { return values.get(); }
  uint32_t Size() const { return size; }

 private:
  struct Free {
    void operator()(T *p) const { std::free(p); }
  };
  std::unique_ptr<T, Free> values;
  uint32_t size = 0;
};

}  // namespace Particle_system
