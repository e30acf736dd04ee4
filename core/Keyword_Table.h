#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

// Reserved ids that no table registers. A reader reports NO_KEYWORD for a
// word that none of its tables knows (and as its keyword before the first
// keyword line), and END_OF_BLOCK for the closing word of the block it reads.
constexpr int32_t NO_KEYWORD = 58764;
constexpr int32_t END_OF_BLOCK = 58765;

// One keyworded format's vocabulary, translated both ways between a word and
// the format's fixed id. Filled once at start-up and only read afterwards, so
// it needs no lock. Words are compared exactly: case and every byte count.
class Keyword_Table {
 public:
  struct Entry {
    int32_t id;
    const char *text;
  };

  Keyword_Table() = default;
  // Registers the entries in the order given, as the format lists them.
  Keyword_Table(std::initializer_list<Entry> entries);
  Keyword_Table(const Keyword_Table &) = delete;
  Keyword_Table &operator=(const Keyword_Table &) = delete;

  // A word already present takes the new id; an id already present takes the
  // new word, while its earlier word keeps leading to it. The word is copied.
  void Register(int32_t id, std::string_view text);

  // Null when no word is registered for the id. The text stays valid as long
  // as the table and the id's registration do.
  const char *Get_Text(int32_t id) const;

  // NO_KEYWORD when the word is not registered; a null word is no word.
  int32_t Get_Id(std::string_view text) const;
  int32_t Get_Id(const char *text) const;

 private:
  std::map<int32_t, std::string> textsById;
  // std::string orders its bytes as unsigned characters, the order the
  // format's word lookup is defined by; std::less<> lets views look up.
  std::map<std::string, int32_t, std::less<>> idsByText;
};

// Ids of the header that every keyworded file with a header begins with:
// "FORMAT" and the format's word, "VERSION" and a number, "MODE" and "TEXT".
enum Header_Keyword_Id : int32_t {
  HEADER_FORMAT = 8001,
  HEADER_VERSION = 8003,
  HEADER_MODE = 8004,
  HEADER_BINARY = 8005,
  HEADER_TEXT = 8006,
};

// The header table shared by every keyworded format.
const Keyword_Table &Header_Keyword_Table();
