#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

// dynamic_cast for hot paths. Its answer depends only on the object's most
// derived type and on which of that type's source parts the pointer names:
// the target part then sits at a fixed distance from the whole object (or
// is missing, or ambiguous). A cast through virtual bases walks the class
// graph each time; this one walks it once per type, part and thread, then
// adds the remembered distance. Few types meet one call site, so a small
// table keyed by the type's identity holds them; a type that meets another
// in its slot only costs a fresh walk.
template <typename To, typename From>
To *Cached_Dynamic_Cast(From *from) {
  static_assert(std::is_polymorphic_v<std::remove_cv_t<From>>, "the source must be polymorphic");
  static_assert(std::is_const_v<To> || !std::is_const_v<From>, "the cast may not drop const");
  if (from == nullptr) {
    return nullptr;
  }
  struct Entry {
    const std::type_info *type = nullptr;
    // From the whole object to the source part, and to the target part.
    std::ptrdiff_t source = 0;
    std::ptrdiff_t target = 0;
    bool found = false;
  };
  constexpr size_t SLOTS = 16;
  static thread_local std::array<Entry, SLOTS> entries;
  const std::type_info &type = typeid(*from);
  // Reading the whole object's address is one look into the virtual table,
  // not a walk.
  const char *const whole = static_cast<const char *>(dynamic_cast<const void *>(from));
  const std::ptrdiff_t source = reinterpret_cast<const char *>(from) - whole;
  // type_info objects are aligned at least to pointers; the bits above the
  // alignment tell types apart.
  Entry &entry = entries[(reinterpret_cast<uintptr_t>(&type) >> 4) % SLOTS];
  if (entry.type != &type || entry.source != source) {
    To *const to = dynamic_cast<To *>(from);
    entry.type = &type;
    entry.source = source;
    entry.found = to != nullptr;
    entry.target = to != nullptr ? reinterpret_cast<const char *>(to) - whole : 0;
    return to;
  }
  if (!entry.found) {
    return nullptr;
  }
  using Byte = std::conditional_t<std::is_const_v<From>, const char, char>;
  return reinterpret_cast<To *>(reinterpret_cast<Byte *>(from) + (entry.target - source));
}
