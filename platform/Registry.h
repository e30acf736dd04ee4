#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace platform {

// What became of the last attempt to read the registry file. No_File and
// Unreadable leave the registry empty, so every reader falls back to its
// default; Corrupt keeps every line that could be read (none when the file
// is too large to be the registry's).
enum class Registry_Load_Result { Loaded, No_File, Unreadable, Corrupt };

enum class Registry_Value_Type : uint8_t { Dword, String, Binary };

// The settings store: keys (backslash-separated paths such as
// "Software\\Pelmarsh\\Quellvane\\Renderer") holding named, typed values.
// Key paths and value names compare with ASCII letters case-folded; texts are
// UTF-8. Changes stay in memory until Save.
//
// The file is UTF-8 text, one entry per line:
//
//   quellvane-registry 1
//   key Software\Pelmarsh\Quellvane\Renderer
//   dword fullscreen=1
//   string prefered_driver=HAL
//   binary Active User Profile=61006200
//   end
//
// The first line names the format, "end" closes it (a file cut short has
// none). Lines end in LF or CR LF when read, in LF when
// saved. Empty lines and lines starting with "#" are skipped. A dword is a
// decimal 0 .. 4294967295; a binary value is its bytes as pairs of hex
// digits, none for an empty one. In key paths, names and
// texts, "%" and the bytes below 0x20 and 0x7F are written as "%" and two
// hex digits; names also escape "=".
class Registry {
 public:
  static constexpr uint32_t MAX_FILE_SIZE = 1024u * 1024u;
  // How many bad lines Load_Error names one by one; the rest are counted.
  static constexpr size_t MAX_NAMED_BAD_LINES = 5;
  // How many numbered names a file that was not read whole may be kept
  // under before a save gives up rather than lose it.
  static constexpr int32_t MAX_KEPT_FILES = 100;

  // An empty registry that no file backs (Save fails).
  Registry() = default;
  // An empty registry backed by that file; call Load to read it.
  explicit Registry(const std::string &filePath);

  // The user's registry, read from Registry_File_Path on first use, and read
  // again from there when that path has changed since.
  static Registry &Shared();

  const std::string &File_Path() const { return filePath; }

  // Replaces the contents with the file's. A missing, unreadable or oversized
  // file leaves the registry empty; a malformed one keeps its good lines.
  // Load_Error names the file and its bad lines.
  Registry_Load_Result Load();
  Registry_Load_Result Last_Load_Result() const { return lastLoadResult; }
  const std::string &Load_Error() const { return loadError; }

  // Writes a temporary file beside the target and renames it over the old
  // one, so an interrupted save leaves the previous settings intact. A file
  // that this registry did not read whole (malformed, unreadable, or never
  // loaded) is first kept beside it as "NAME.bad", "NAME.bad2", ...; when
  // none of those names is free the save fails and the file stays as it is.
  bool Save();
  // The name the last Save kept the old file under; empty when it kept none.
  const std::string &Kept_File() const { return keptFile; }

  // Both fail when the value is missing or of the other type.
  bool Query_Dword(const std::string &key, const std::string &name, uint32_t &value) const;
  bool Query_String(const std::string &key, const std::string &name, std::string &value) const;
  bool Query_Binary(const std::string &key, const std::string &name, std::string &bytes) const;

  // Both refuse an empty key path.
  bool Set_Dword(const std::string &key, const std::string &name, uint32_t value);
  bool Set_String(const std::string &key, const std::string &name, const std::string &value);
  bool Set_Binary(const std::string &key, const std::string &name, const std::string &bytes);

  std::string Serialise() const;
  // Replaces the contents with the text's good lines. False when any line
  // is bad or the end line is missing; Load_Error then says which.
  bool Parse(const std::string &text);
  // The numbers of the lines the last Parse skipped, first to last.
  const std::vector<uint32_t> &Bad_Lines() const { return badLines; }

 private:
  struct Value {
    std::string name;
    Registry_Value_Type type = Registry_Value_Type::Dword;
    uint32_t dword = 0;
    // The text of a string, the bytes of a binary value.
    std::string text;
  };
  struct Key {
    std::string path;
    std::map<std::string, Value> values;  // by folded name
  };

  const Value *Find_Value(const std::string &key, const std::string &name) const;
  Value &Make_Value(const std::string &key, const std::string &name);
  bool Set_Value(const std::string &key, const std::string &name, Registry_Value_Type type, uint32_t number,
                 const std::string &text);
  bool Query_Text(const std::string &key, const std::string &name, Registry_Value_Type type,
                  std::string &text) const;
  bool Parse_Line(const std::string &line, std::string &currentKey);
  Registry_Load_Result Fail_Load(Registry_Load_Result result, const std::string &why);
  std::string Describe_Bad_Lines(bool formatMissing, bool sawEnd) const;
  bool Keep_Old_File();
  bool Old_File_Kept_Or_Read();

  std::string filePath;
  std::map<std::string, Key> keys;  // by folded path
  Registry_Load_Result lastLoadResult = Registry_Load_Result::No_File;
  std::string loadError;
  std::vector<uint32_t> badLines;
  // Whether the file on disk holds nothing this registry has not read or
  // written itself, so a save may replace it outright.
  bool fileReadWhole = false;
  std::string keptFile;
};

// QUELLVANE_CONFIG_DIR when set, else $XDG_CONFIG_HOME/quellvane, else
// $HOME/.config/quellvane; empty when none of them is usable.
std::string Registry_Directory();
// "registry.txt" in Registry_Directory, empty when there is none.
std::string Registry_File_Path();

}  // namespace platform
