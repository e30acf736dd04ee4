#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// Reserved ids that no table registers. A reader reports NO_KEYWORD for a
// word that none of its tables knows (and as its keyword before the first
// keyword line), and END_OF_BLOCK for the closing word of the block it reads.
constexpr int32_t NO_KEYWORD = 58764;
constexpr int32_t END_OF_BLOCK = 58765;

// A word ready to be looked up: hashed once, however many tables are asked.
// The text is borrowed and must outlive the key.
struct Keyword_Key {
  explicit Keyword_Key(std::string_view word);

  std::string_view text;
  size_t hash;
};

// One keyworded format's vocabulary, translated both ways between a word and
// the format's fixed id. Filled once at start-up and only read afterwards, so
// it needs no lock. Words are compared exactly: case and every byte count.
class Keyword_Table {
 public:
  struct Entry {
    int32_t id;
    const char *text;
  };

  Keyword_Table();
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
  int32_t Get_Id(const Keyword_Key &key) const;
  int32_t Get_Id(std::string_view text) const;
  int32_t Get_Id(const char *text) const;

 private:
  struct Word {
    std::string text;
    int32_t id;
  };
  // A word's index and the upper half of its hash, so that most probes that
  // do not match are told apart without touching the word.
  struct Slot {
    uint32_t index;
    uint32_t hashHigh;
  };
  static constexpr uint32_t EMPTY_SLOT = UINT32_MAX;

  // The slot holding the key's word, or the empty slot where it would go.
  size_t Find_Slot(const Keyword_Key &key) const;
  void Grow();

  std::map<int32_t, std::string> textsById;
  // Words are looked up by every line a reader reads: an open-addressed hash
  // table of indexes into words, probed linearly and kept at most half full.
  std::vector<Word> words;
  std::vector<Slot> slots;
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
