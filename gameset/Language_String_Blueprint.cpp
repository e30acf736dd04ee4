/*
 * Turns a string-table text into what a player reads, with computed numbers in place of its '%'
 * marks. The constructor reads the key and then one value expression for each '%' in the text.
 * Both Format_For functions evaluate the expressions in that order on an object and hand the
 * integers to the shared Format, which looks the text up again by key.
 */
#include "gameset/Language_String_Blueprint.h"

#include "core/CStringTable.h"
#include "core/Text_File_Parser.h"
#include "gameset/Value_Determination_Blueprint.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Truncated towards zero; a value beyond 32 bits shows as the nearest bound
// and one that is no number as 0, where a bare conversion is undefined.
int32_t Shown_Number(const float value) {
  if (std::isnan(value)) {
    return 0;
  }
  const double truncated = std::trunc(static_cast<double>(value));
  // Both bounds are exact in a double, so the comparisons are too: 3e9 gives 2147483647, while
  // -3.7 is in range and gives -3.
  if (truncated <= std::numeric_limits<int32_t>::min()) {
    return std::numeric_limits<int32_t>::min();
  }
  if (truncated >= std::numeric_limits<int32_t>::max()) {
    return std::numeric_limits<int32_t>::max();
  }
  return static_cast<int32_t>(truncated);
}

}  // namespace

Language_String_Blueprint::Language_String_Blueprint(Text_File_Parser &parser) {
  parser.Read_Word(key, CONSUME);
  const std::wstring_view text = Global_String_Table().LookupString(key);
  const size_t count = static_cast<size_t>(std::count(text.begin(), text.end(), L'%'));
  // The first expression that fails ends the reading with OK false; those read before it stay in
  // values.
  for (size_t i = 0; i < count; ++i) {
    std::unique_ptr<Value_Determination_Blueprint> value = Value_Determination_Blueprint::Create_From_Parser(parser);
    if (value == nullptr) {
      OK = false;
      return;
    }
    values.push_back(std::move(value));
  }
}

Language_String_Blueprint::~Language_String_Blueprint() = default;

void Language_String_Blueprint::Format_For_Client(Client_Side_Object &object, std::wstring &text) const {
  std::vector<int32_t> numbers;
  for (const auto &value : values) {
    numbers.push_back(Shown_Number(value->Evaluate_Client(object)));
  }
  Format(numbers, text);
}

void Language_String_Blueprint::Format_For_Server(Server_Side_Object &object, std::wstring &text) const {
  std::vector<int32_t> numbers;
  for (const auto &value : values) {
    numbers.push_back(Shown_Number(value->Evaluate_Server(object)));
  }
  Format(numbers, text);
}

void Language_String_Blueprint::Format(const std::vector<int32_t> &numbers, std::wstring &text) const {
  const std::wstring_view source = Global_String_Table().LookupString(key);
  // Without expressions the text is copied as it stands, with no scan for '%'.
  if (values.empty()) {
    text.assign(source);
    return;
  }
  text.clear();
  size_t used = 0;
  for (size_t i = 0; i < source.size(); ++i) {
    if (source[i] != L'%') {
      text.push_back(source[i]);
      continue;
    }
    // With the numbers 5 and 12, "Cost %d, %d left" becomes "Cost 5, 12 left".
    if (used < numbers.size()) {
      text += std::to_wstring(numbers[used++]);
    }
    // The conversion letter goes with its '%'.
    ++i;
  }
}
