#pragma once

#include <cstdint>
#include <string>

namespace platform {
class Registry;
}

// Where an option's value lives: 0 in memory only, 1 read from the registry
// and never written, 2 read, created with its default when missing and
// written back at exit.
enum class Storage_class : uint8_t { Memory = 0, Read_Only = 1, Read_Write = 2 };

// One option's value in the registry key of the renderer.
class Registry_value {
 public:
  static const char *const KEY;
  // Texts that do not fit this buffer, terminator included, read as missing.
  static constexpr size_t TEXT_BUFFER_SIZE = 300;

  Registry_value(platform::Registry &registry, Storage_class storage, const char *name);

  Storage_class Storage() const { return storage; }
  const std::string &Name() const { return name; }

  // The stored value; a missing one (or one of the wrong type) is the default,
  // which a read-write option first stores.
  int32_t Read_Int32(int32_t defaultValue) const;
  std::string Read_Text(const std::string &defaultText) const;

  // Only read-write options write; the others leave the registry alone.
  void Write_Int32(int32_t value) const;
  void Write_Text(const std::string &text) const;

 private:
  bool Query_Int32(int32_t &value) const;
  bool Query_Text(std::string &text) const;

  platform::Registry &registry;
  Storage_class storage;
  std::string name;
};
