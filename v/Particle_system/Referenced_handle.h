#pragma once

#include <cstdint>
#include <utility>

namespace Particle_system {

// An object shared by counted references, which remembers the owner it
// belongs to. The count starts at 1, the maker's reference; the release that
// brings it to 0 destroys the object, so it must have been made with new.
template <typename Owner>
class Referenced_handle {
 public:
  explicit Referenced_handle(Owner *owner) : owner(owner) {}
  virtual ~Referenced_handle() = default;
  Referenced_handle(const Referenced_handle &) = delete;
  Referenced_handle &operator=(const Referenced_handle &) = delete;

  void Add_Reference() { ++referenceCount; }
  // Destroys the object when this was the last reference.
  void Release() {
    if (--referenceCount == 0) {
      delete this;
    }
  }
  uint32_t Reference_Count() const { return referenceCount; }
  // Borrowed; null for an object that belongs to no owner.
  Owner *Get_Owner() const { return owner; }

 private:
  uint32_t referenceCount = 1;
  Owner *owner;
};

// One counted reference held for the holder's lifetime: taken over (Adopt)
// or added (Share) at construction, released on destruction or reset.
template <typename T>
class Counted_reference {
 public:
  Counted_reference() = default;
  // Takes over a reference the caller already holds (as from a maker).
  static Counted_reference Adopt(T *object) { return Counted_reference(object); }
  // Adds a reference of its own.
  static Counted_reference Share(T *object) {
    if (object != nullptr) {
      object->Add_Reference();
    }
    return Counted_reference(object);
  }
  ~Counted_reference() { Reset(); }
  Counted_reference(Counted_reference &&other) noexcept : object(std::exchange(other.object, nullptr)) {}
  Counted_reference &operator=(Counted_reference &&other) noexcept {
    if (this != &other) {
      Reset();
      object = std::exchange(other.object, nullptr);
    }
    return *this;
  }
  Counted_reference(const Counted_reference &) = delete;
  Counted_reference &operator=(const Counted_reference &) = delete;

  void Reset() {
    if (T *held = std::exchange(object, nullptr)) {
      held->Release();
    }
  }
  T *Get() const { return object; }
  T *operator->() const { return object; }
  T &operator*() const { return *object; }
  explicit operator bool() const { return object != nullptr; }

 private:
  explicit Counted_reference(T *object) : object(object) {}

  T *object = nullptr;
};

}  // namespace Particle_system
