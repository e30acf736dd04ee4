/*
 * Reads and writes one named setting under a fixed registry key. A read tries the stored value
 * first; if that fails, a Read_Write setting stores the default and queries again, and a second
 * failure still yields the default. A Memory setting reads as its default without touching the
 * registry.
 */
#include "v/Rasteriser/DirectX_8/Registry_value.h"

#include "platform/Registry.h"

const char *const Registry_value::KEY = "Software\\Pelmarsh\\Quellvane\\Renderer";

Registry_value::Registry_value(platform::Registry &registry_, const Storage_class storage_, const char *name_)
    : registry(registry_), storage(storage_), name(name_) {}

bool Registry_value::Query_Int32(int32_t &value) const {
  uint32_t stored = 0;
  if (!registry.Query_Dword(KEY, name, stored)) {
    return false;
  }
  // Negative numbers survive the unsigned storage: -1 is written as 4294967295 and comes back as
  // -1.
  value = static_cast<int32_t>(stored);
  return true;
}

bool Registry_value::Query_Text(std::string &text) const {
  std::string stored;
  // The added one counts a terminating null, so text of exactly TEXT_BUFFER_SIZE characters fails
  // like a missing value, and Read_Text on a Read_Write setting then replaces it with the default.
  if (!registry.Query_String(KEY, name, stored) || stored.size() + 1 > TEXT_BUFFER_SIZE) {
    return false;
  }
  text = stored;
  return true;
}

int32_t Registry_value::Read_Int32(const int32_t defaultValue) const {
  if (storage == Storage_class::Memory) {
    return defaultValue;
  }
  int32_t value = defaultValue;
  if (Query_Int32(value)) {
    return value;
  }
  if (storage == Storage_class::Read_Write) {
    Write_Int32(defaultValue);
    if (Query_Int32(value)) {
      return value;
    }
  }
  return defaultValue;
}

std::string Registry_value::Read_Text(const std::string &defaultText) const {
  if (storage == Storage_class::Memory) {
    return defaultText;
  }
  std::string text;
  if (Query_Text(text)) {
    return text;
  }
  if (storage == Storage_class::Read_Write) {
    Write_Text(defaultText);
    if (Query_Text(text)) {
      return text;
    }
  }
  return defaultText;
}

void Registry_value::Write_Int32(const int32_t value) const {
  if (storage == Storage_class::Read_Write) {
    registry.Set_Dword(KEY, name, static_cast<uint32_t>(value));
  }
}

void Registry_value::Write_Text(const std::string &text) const {
  // Any other storage class drops the text without telling the caller.
  if (storage == Storage_class::Read_Write) {
    registry.Set_String(KEY, name, text);
  }
}
