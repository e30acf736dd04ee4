#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <span>
#include <string>
#include <string_view>

class Text_File_Parser;

// The player's texts by key, from the language file of the installed
// language. A key the file does not define never fails: it gets the text
// "Missing: " followed by the key, which later lookups find again. Texts
// handed out stay valid and unchanged as long as the table lives. Main
// thread only.
class CStringTable {
 public:
  enum Load_Result : int32_t {
    // The file's entries are in the table.
    LOAD_DONE,
    // No language file, an unreadable or odd-sized UTF-16 one, or a Big5 file
    // whose conversion table failed: the table stays empty and the game goes
    // on with "Missing: " texts.
    LOAD_NO_TEXTS,
    // The file's text is malformed. The player has been shown why; the
    // caller ends the program through its shutdown path.
    LOAD_TEXT_ERROR,
  };

  CStringTable() = default;
  virtual ~CStringTable();
  CStringTable(const CStringTable &) = delete;
  CStringTable &operator=(const CStringTable &) = delete;

  // Loads the language file name through the game's file manager. Without an
  // extension, name + ".TXT" is tried, then name + ".Big5". A ".Big5" file is
  // converted through "Languages\\Big5_To_Unicode_Table.txt"; any other is
  // UTF-16LE (with or without a byte-order mark) or ANSI text. Meant for an
  // empty table; a key defined again takes its latest text.
  Load_Result Load(const std::string &name);

  // The text of the key; a missing key gets and returns its "Missing: " text.
  const wchar_t *Lookup(std::wstring_view key);
  // A null key is looked up as the empty key.
  const wchar_t *LookupNarrow(const char *key);
  const wchar_t *LookupString(const std::string &key);
  // Looks up the next word of the parser's line, consuming it.
  const wchar_t *ReadLookup(Text_File_Parser &parser);

  // The index of the key's entry, or -1; adds nothing.
  int32_t FindIndex(const std::string &key) const;
  // FindIndex of the next word of the parser's line, consuming it.
  int32_t ReadIndex(Text_File_Parser &parser);
  // Null when no entry has the index.
  const wchar_t *GetTextByIndex(int32_t index) const;
  // The entry's key in the ANSI code page; false, with key emptied, when no
  // entry has the index or the key has no ANSI form.
  bool GetKeyByIndex(int32_t index, std::string &key) const;
  int32_t Get_Entry_Count() const { return static_cast<int32_t>(entries.size()); }

 private:
  struct Entry {
    std::wstring text;
    std::wstring key;
  };

  Load_Result Load_Contents(const std::wstring &fileName, std::span<const uint8_t> contents);
  Load_Result Load_Text(std::u16string_view text);
  void Define(std::wstring key, std::wstring text);

  // A deque never moves its elements when it grows, so handed-out texts stay put.
  std::deque<Entry> entries;
  std::map<std::wstring, int32_t, std::less<>> indexByKey;
};

// The program's one table. Made on first use, which deletes the working
// directory's "Missing_Text.txt" left by earlier runs.
CStringTable &Global_String_Table();
