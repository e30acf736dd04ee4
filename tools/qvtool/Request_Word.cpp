/*
 * Turns command-line words into the bytes of a request body in two steps. Parse_Request_Word needs
 * no game set: it makes bytes of numbers and hex, and only splits a named blueprint into kind and
 * name. Request_Body later looks those names up in the current game set and joins everything in
 * the order given.
 */
#include "tools/qvtool/Request_Word.h"

#include "core/Text_Encoding.h"
#include "gameset/Blueprint_Kinds.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Named_Blueprint.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace {

// Each pair of digits is one byte, in the order written: "0300" gives 03 then 00. On failure, the
// pairs already read stay in bytes.
bool Parse_Hex_Word(const std::string &digits, std::vector<uint8_t> &bytes) {
  if (digits.empty() || digits.size() % 2 != 0) {
    return false;
  }
  for (size_t i = 0; i < digits.size(); i += 2) {
    uint8_t byte = 0;
    const auto [stop, error] = std::from_chars(digits.data() + i, digits.data() + i + 2, byte, 16);
    // The stop test catches a pair such as "0g", where the first digit alone parses without an
    // error.
    if (error != std::errc() || stop != digits.data() + i + 2) {
      return false;
    }
    bytes.push_back(byte);
  }
  return true;
}

bool Is_Kind_Word(const std::string &text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](const char c) { return (c >= 'A' && c <= 'Z') || c == '_'; });
}

// Least significant byte first: 258 becomes 02 01 00 00. The value is made unsigned before the
// shift, so -1 gives four FF bytes.
void Append_Int32(const int32_t value, std::vector<uint8_t> &body) {
  for (int shift = 0; shift < 32; shift += 8) {
    body.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> shift));
  }
}

// The blueprint's kind word as `qvtool gameset` lists it.
std::string Kind_Word_Of(const int32_t id, const Blueprint &blueprint) {
  // A kind of 0 means the id has no kind word, and the blueprint's type name stands in.
  const int32_t kind = Find_Kind_Word_Of(id);
  return kind == 0 ? blueprint.Get_Type_Name() : Game_Set_Keyword_Table().Get_Text(kind);
}

// Game-set names are ANSI; the command line is UTF-8.
std::string Name_Of(const Blueprint &blueprint) {
  const auto *const named = dynamic_cast<const Named_Blueprint *>(&blueprint);
  return named != nullptr ? Wide_To_Utf8(Ansi_To_Wide(named->Get_Name())) : std::string();
}

// The id of the blueprint of that kind and name; -1 when there is none,
// with what else the game set calls so on standard error.
int32_t Find_Named_Blueprint(const Game_Set &gameSet, const Request_Word &word, const char *commandName) {
  std::string others;
  for (int32_t id = 0; id < gameSet.Get_Blueprint_Count(); ++id) {
    const Blueprint *const blueprint = gameSet.Get_Blueprint(id);
    if (blueprint == nullptr || Name_Of(*blueprint) != word.name) {
      continue;
    }
    const std::string kind = Kind_Word_Of(id, *blueprint);
    if (kind == word.kind) {
      return id;
    }
    // Right name, wrong kind: kept for the error text, as in "ORDER 12, COMMAND 40".
    others += (others.empty() ? "" : ", ") + kind + " " + std::to_string(id);
  }
  std::fprintf(stderr, "%s: the game set has no %s \"%s\"%s%s%s\n", commandName, word.kind.c_str(), word.name.c_str(),
               others.empty() ? "" : " (it names ", others.c_str(), others.empty() ? "" : ")");
  return -1;
}

}  // namespace

bool Parse_Request_Word(const std::string &text, Request_Word &word) {
  word = Request_Word();
  if (text.rfind("x:", 0) == 0) {
    return Parse_Hex_Word(text.substr(2), word.bytes);
  }
  // Splits at the first colon, so a name may itself contain colons.
  if (const size_t colon = text.find(':'); colon != std::string::npos) {
    word.kind = text.substr(0, colon);
    word.name = text.substr(colon + 1);
    return Is_Kind_Word(word.kind) && !word.name.empty();
  }
  int32_t value = 0;
  const char *const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // The whole text must be one number within 32 signed bits: "12a", "+5" and "2147483648" are all
  // refused.
  if (error != std::errc() || stop != end) {
    return false;
  }
  Append_Int32(value, word.bytes);
  return true;
}

bool Request_Body(const std::vector<Request_Word> &words, const char *const commandName, std::vector<uint8_t> &body) {
  const Game_Set *const gameSet = Game_Set::Get_Current();
  for (const Request_Word &word : words) {
    // An empty kind marks a number or hex word, whose bytes are ready to copy.
    if (word.kind.empty()) {
      body.insert(body.end(), word.bytes.begin(), word.bytes.end());
      continue;
    }
    const int32_t id = gameSet != nullptr ? Find_Named_Blueprint(*gameSet, word, commandName) : -1;
    if (id < 0) {
      // Find_Named_Blueprint has already printed its own message, so only the case where it was
      // not called is reported here. Bytes of earlier words remain in body after a failure.
      if (gameSet == nullptr) {
        std::fprintf(stderr, "%s: no game set names %s \"%s\"\n", commandName, word.kind.c_str(), word.name.c_str());
      }
      return false;
    }
    Append_Int32(id, body);
  }
  return true;
}
