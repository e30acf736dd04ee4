#include "core/Keyword_Table.h"

Keyword_Table::Keyword_Table(const std::initializer_list<Entry> entries) {
  for (const Entry &entry : entries) {
    Register(entry.id, entry.text);
  }
}

void Keyword_Table::Register(const int32_t id, const std::string_view text) {
  textsById.insert_or_assign(id, std::string(text));
  const auto found = idsByText.find(text);
  if (found != idsByText.end()) {
    found->second = id;
    return;
  }
  idsByText.emplace(std::string(text), id);
}

const char *Keyword_Table::Get_Text(const int32_t id) const {
  const auto found = textsById.find(id);
  return found == textsById.end() ? nullptr : found->second.c_str();
}

int32_t Keyword_Table::Get_Id(const std::string_view text) const {
  const auto found = idsByText.find(text);
  return found == idsByText.end() ? NO_KEYWORD : found->second;
}

int32_t Keyword_Table::Get_Id(const char *const text) const {
  return text == nullptr ? NO_KEYWORD : Get_Id(std::string_view(text));
}

const Keyword_Table &Header_Keyword_Table() {
  // Built on first use, so other start-up code may reach it safely.
  static const Keyword_Table table = {
      {HEADER_FORMAT, "FORMAT"}, {HEADER_VERSION, "VERSION"}, {HEADER_MODE, "MODE"},
      {HEADER_BINARY, "BINARY"}, {HEADER_TEXT, "TEXT"},
  };
  return table;
}
