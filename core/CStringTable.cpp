#include "core/CStringTable.h"

#include "core/File.h"
#include "core/File_Contents_View.h"
#include "core/Game_file_manager.h"
#include "core/Path_Utilities.h"
#include "core/TLexer.h"
#include "core/Text_Encoding.h"
#include "core/Text_File_Parser.h"
#include "platform/Message_Box.h"

#include <cstdio>
#include <cwctype>
#include <memory>
#include <optional>
#include <vector>

namespace {

const char *const BIG5_TABLE_NAME = "Languages\\Big5_To_Unicode_Table.txt";
const wchar_t *const MISSING_PREFIX = L"Missing: ";

// Token ids of the language file.
enum Language_Token : int32_t {
  LANGUAGE_WORD = 1,
  LANGUAGE_TEXT = 2,
  LANGUAGE_BLOCK_COMMENT = 3,
  LANGUAGE_LINE_COMMENT = 4,
  LANGUAGE_END = 999,
};

// Token ids of the Big5 conversion table; 0 is the lexer's "no id".
enum Token_definitions : int32_t {
  BIG5_NO_TOKEN = 0,
  BIG5_COMMENT = 1,
  BIG5_NUMBER = 2,
  BIG5_END = 3,
};

using Language_Lexer = TLexer<char16_t, int32_t, -1>;
using Big5_Lexer = TLexer<char, Token_definitions, 0>;
using Big5_Map = std::map<uint16_t, uint16_t>;

// Opened for reading only; null when there is no such file.
File *Open_Game_File(const std::wstring &name) {
  Game_file_manager *const manager = Game_file_manager::Get();
  return manager != nullptr ? manager->Open(name, false, true, false, false, false) : nullptr;
}

// The whole contents of a game file, mapped until the object goes.
class Mapped_Game_File {
 public:
  explicit Mapped_Game_File(const std::wstring &name) {
    File *const file = Open_Game_File(name);
    if (file == nullptr) {
      return;
    }
    size = file->Get_Size();
    view = file->Create_View(size, 0);
    file->Release();
  }

  bool Is_Mapped() const { return view != nullptr; }
  std::span<const uint8_t> Contents() const { return {view->Get_Data(), size}; }

 private:
  std::unique_ptr<File_Contents_View> view;
  uint32_t size = 0;
};

bool Game_File_Exists(const std::wstring &name) {
  File *const file = Open_Game_File(name);
  if (file == nullptr) {
    return false;
  }
  file->Release();
  return true;
}

// The extension of the last path component, dot included; empty when none.
std::wstring Extension_Of(const std::wstring &name) {
  const std::wstring leaf = Leaf_Part(name);
  const size_t dot = leaf.rfind(L'.');
  return dot == std::wstring::npos ? std::wstring() : leaf.substr(dot);
}

bool Equals_Ignoring_Case(const std::wstring_view a, const std::wstring_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::towlower(a[i]) != std::towlower(b[i])) {
      return false;
    }
  }
  return true;
}

bool Is_Big5_Name(const std::wstring &name) { return Equals_Ignoring_Case(Extension_Of(name), L".Big5"); }

// A name without an extension stands for its ".TXT" or ".Big5" file.
std::wstring Language_File_Name(const std::wstring &name) {
  if (!Extension_Of(name).empty()) {
    return name;
  }
  for (const wchar_t *const extension : {L".TXT", L".Big5"}) {
    if (Game_File_Exists(name + extension)) {
      return name + extension;
    }
  }
  return name;
}

void Show_Lexer_Error_Box(const char *title, const _LexErr error, const int32_t line) {
  const std::string text = Lexer_Error_Text(error, line);
  if (!text.empty()) {
    platform::Show_Message_Box(title, text, platform::Message_Box_Buttons::Ok);
  }
}

// Pairs of numbers, a Big5 code and the UTF-16 unit it stands for, with
// comments between them. Empty when the table cannot be read or is malformed.
std::optional<Big5_Map> Parse_Big5_Table(const std::span<const uint8_t> contents) {
  Big5_Lexer lexer;
  lexer.comments[{"#", "\n"}] = BIG5_COMMENT;
  lexer.numberId = BIG5_NUMBER;
  lexer.endId = BIG5_END;
  const _LexErr error = lexer.Tokenise(reinterpret_cast<const char *>(contents.data()), contents.size());
  if (error != LEX_OK) {
    Show_Lexer_Error_Box("LEXER_ERROR reading Big5 conversion table", error, lexer.Get_Line());
    return std::nullopt;
  }
  Big5_Map map;
  const std::vector<Big5_Lexer::Token> &tokens = lexer.Tokens();
  for (size_t i = 0; i < tokens.size(); ++i) {
    switch (tokens[i].id) {
      case BIG5_COMMENT:
        break;
      case BIG5_END:
        return map;
      case BIG5_NUMBER:
        if (i + 1 >= tokens.size() || tokens[i + 1].id != BIG5_NUMBER) {
          return std::nullopt;
        }
        map[static_cast<uint16_t>(tokens[i].value)] = static_cast<uint16_t>(tokens[i + 1].value);
        ++i;
        break;
      default:
        return std::nullopt;
    }
  }
  return std::nullopt;
}

std::optional<Big5_Map> Load_Big5_Table() {
  const Mapped_Game_File file(To_Wide_String(BIG5_TABLE_NAME));
  if (!file.Is_Mapped()) {
    return std::nullopt;
  }
  return Parse_Big5_Table(file.Contents());
}

// Byte pairs the table knows become their unit; any other byte stands for
// itself sign-extended, so 0xA4 becomes 0xFFA4.
std::u16string Convert_Big5(const std::span<const uint8_t> bytes, const Big5_Map &map) {
  std::u16string text;
  text.reserve(bytes.size());
  size_t at = 0;
  while (at < bytes.size()) {
    if (at + 1 < bytes.size()) {
      const auto found = map.find(static_cast<uint16_t>(bytes[at] << 8 | bytes[at + 1]));
      if (found != map.end()) {
        text.push_back(static_cast<char16_t>(found->second));
        at += 2;
        continue;
      }
    }
    text.push_back(static_cast<char16_t>(static_cast<int16_t>(static_cast<int8_t>(bytes[at]))));
    ++at;
  }
  return text;
}

bool Starts_With_Byte_Order_Mark(const std::span<const uint8_t> contents) {
  return contents.size() >= 2 && contents[0] == 0xFF && contents[1] == 0xFE;
}

// Other tools write UTF-16LE without a mark. A language file begins with a
// key, a comment or a blank, all ASCII, whose high byte is 0 in UTF-16LE and
// which no ANSI text holds as its second byte.
bool Looks_Like_Unmarked_Utf16le(const std::span<const uint8_t> contents) {
  return contents.size() >= 2 && contents[0] != 0 && contents[1] == 0;
}

std::optional<std::u16string> Decode_Utf16le(const std::span<const uint8_t> units) {
  if (units.size() % 2 != 0) {
    return std::nullopt;
  }
  return Wide_To_Utf16(Utf16le_Bytes_To_Wide(units.data(), units.size()));
}

// The file's text in UTF-16 units; empty when it cannot be decoded.
std::optional<std::u16string> Decode_Language_File(const std::wstring &fileName,
                                                   const std::span<const uint8_t> contents) {
  if (Is_Big5_Name(fileName)) {
    const std::optional<Big5_Map> map = Load_Big5_Table();
    if (!map) {
      return std::nullopt;
    }
    return Convert_Big5(contents, *map);
  }
  if (Starts_With_Byte_Order_Mark(contents)) {
    return Decode_Utf16le(contents.subspan(2));
  }
  if (Looks_Like_Unmarked_Utf16le(contents)) {
    return Decode_Utf16le(contents);
  }
  const std::string_view ansi(reinterpret_cast<const char *>(contents.data()), contents.size());
  return Wide_To_Utf16(Ansi_To_Wide(ansi));
}

}  // namespace

CStringTable::~CStringTable() = default;

CStringTable::Load_Result CStringTable::Load(const std::string &name) {
  const std::wstring fileName = Language_File_Name(To_Wide_String(name));
  const Mapped_Game_File file(fileName);
  if (!file.Is_Mapped()) {
    return LOAD_NO_TEXTS;
  }
  return Load_Contents(fileName, file.Contents());
}

CStringTable::Load_Result CStringTable::Load_Contents(const std::wstring &fileName,
                                                      const std::span<const uint8_t> contents) {
  const std::optional<std::u16string> text = Decode_Language_File(fileName, contents);
  if (!text) {
    return LOAD_NO_TEXTS;
  }
  return Load_Text(*text);
}

CStringTable::Load_Result CStringTable::Load_Text(const std::u16string_view text) {
  Language_Lexer lexer;
  lexer.comments[{u"/*", u"*/"}] = LANGUAGE_BLOCK_COMMENT;
  lexer.comments[{u"//", u"\n"}] = LANGUAGE_LINE_COMMENT;
  lexer.quoteCharacter = u'"';
  lexer.escapeCharacter = u'\\';
  lexer.stringId = LANGUAGE_TEXT;
  lexer.identifierId = LANGUAGE_WORD;
  lexer.endId = LANGUAGE_END;
  const _LexErr error = lexer.Tokenise(text.data(), text.size());
  if (error != LEX_OK) {
    Show_Lexer_Error_Box("LEXER_ERROR", error, lexer.Get_Line());
    return LOAD_TEXT_ERROR;
  }
  // A word followed by a text defines an entry; the walk then goes on after
  // whatever followed the word, so a word before another word drops both.
  const std::vector<Language_Lexer::Token> &tokens = lexer.Tokens();
  size_t at = 0;
  while (at < tokens.size() && tokens[at].id != LANGUAGE_END) {
    if (tokens[at].id != LANGUAGE_WORD) {
      ++at;
      continue;
    }
    if (at + 1 >= tokens.size() || tokens[at + 1].id == LANGUAGE_END) {
      break;
    }
    if (tokens[at + 1].id == LANGUAGE_TEXT) {
      Define(Utf16_To_Wide(tokens[at].text), Utf16_To_Wide(tokens[at + 1].text));
    }
    at += 2;
  }
  return LOAD_DONE;
}

void CStringTable::Define(std::wstring key, std::wstring text) {
  const int32_t index = static_cast<int32_t>(entries.size());
  indexByKey.insert_or_assign(key, index);
  entries.push_back(Entry{std::move(text), std::move(key)});
}

const wchar_t *CStringTable::Lookup(const std::wstring_view key) {
  const auto found = indexByKey.find(key);
  if (found != indexByKey.end()) {
    return entries[found->second].text.c_str();
  }
  Define(std::wstring(key), MISSING_PREFIX + std::wstring(key));
  return entries.back().text.c_str();
}

const wchar_t *CStringTable::LookupNarrow(const char *const key) {
  return Lookup(To_Wide_String(key != nullptr ? key : ""));
}

const wchar_t *CStringTable::LookupString(const std::string &key) { return Lookup(To_Wide_String(key)); }

const wchar_t *CStringTable::ReadLookup(Text_File_Parser &parser) {
  std::string key;
  parser.Read_Word(key, CONSUME);
  return LookupString(key);
}

int32_t CStringTable::FindIndex(const std::string &key) const {
  const auto found = indexByKey.find(To_Wide_String(key));
  return found != indexByKey.end() ? found->second : -1;
}

int32_t CStringTable::ReadIndex(Text_File_Parser &parser) {
  std::string key;
  parser.Read_Word(key, CONSUME);
  return FindIndex(key);
}

const wchar_t *CStringTable::GetTextByIndex(const int32_t index) const {
  if (index < 0 || index >= Get_Entry_Count()) {
    return nullptr;
  }
  return entries[index].text.c_str();
}

bool CStringTable::GetKeyByIndex(const int32_t index, std::string &key) const {
  key.clear();
  if (index < 0 || index >= Get_Entry_Count()) {
    return false;
  }
  return Wide_To_Ansi(entries[index].key, key);
}

namespace {

struct Global_Table {
  Global_Table() { Host_Delete_File(L"Missing_Text.txt"); }
  CStringTable table;
};

}  // namespace

CStringTable &Global_String_Table() {
  static Global_Table global;
  return global.table;
}
