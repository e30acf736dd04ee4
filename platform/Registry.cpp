/*
 * Keeps named, typed settings in memory and moves them to and from an escaped, line-based text
 * file. Load reads the file and hands its text to Parse, which passes entry lines to Parse_Line
 * and so through the same setters that callers use; Save goes the other way, from Serialise
 * through a temporary file and a rename. Lookups and changes meet in two nested maps, indexed by
 * case-folded key path and value name. The fileReadWhole flag links the two directions: it tells
 * Save whether the file on disk must be kept aside before it is replaced.
 */
#include "platform/Registry.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform {

namespace {

// Compared with the whole line, so changing this text makes Parse report every existing file as
// having no format line.
const char *const FORMAT_LINE = "quellvane-registry 1";
const char *const END_LINE = "end";
// The trailing space in this and the next three prefixes is part of the match: "keys" or a bare
// "key" is not a key line.
const char *const KEY_PREFIX = "key ";
const char *const DWORD_PREFIX = "dword ";
const char *const STRING_PREFIX = "string ";
const char *const BINARY_PREFIX = "binary ";
const char *const FILE_NAME = "registry.txt";

// Folds A to Z only, whatever the locale, so the bytes of multi-byte UTF-8 characters pass through
// unchanged.
std::string Fold_Case(const std::string &text) {
  std::string folded = text;
  for (char &c : folded) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return folded;
}

bool Starts_With(const std::string &text, const char *prefix) {
  return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// Escaping "%" itself keeps the encoding reversible, and escaping control bytes keeps a line feed
// inside a text from splitting its entry in two.
bool Needs_Escape(const unsigned char c, const bool escapeEquals) {
  return c < 0x20 || c == 0x7F || c == '%' || (escapeEquals && c == '=');
}

std::string Escape(const std::string &text, const bool escapeEquals) {
  static const char HEX[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    // Where char is signed, a UTF-8 byte would be negative, pass the test for c < 0x20 and index
    // HEX out of range; the cast prevents that.
    const unsigned char c = static_cast<unsigned char>(ch);
    if (Needs_Escape(c, escapeEquals)) {
      out += '%';
      out += HEX[c >> 4];
      out += HEX[c & 0x0F];
    } else {
      out += ch;
    }
  }
  return out;
}

int Hex_Digit(const char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  return -1;
}

// Reverses Escape and also takes lower-case digits: "%3D" gives (3 << 4) | 13 = 0x3D, which is
// "=". On false, out may already hold the part before the bad escape, so callers must not use it.
bool Unescape(const std::string &text, std::string &out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must exist: in "%4" i + 2 is 2 and the size is 2, so the escape is refused
    // before reading past the end.
    if (i + 2 >= text.size()) {
      return false;
    }
    const int high = Hex_Digit(text[i + 1]);
    const int low = Hex_Digit(text[i + 2]);
    if (high < 0 || low < 0) {
      return false;
    }
    out += static_cast<char>((high << 4) | low);
    i += 2;
  }
  return true;
}

bool Parse_Decimal_U32(const std::string &text, uint32_t &value) {
  // Ten digits are enough for 4294967295, and the limit keeps the 64-bit sum from overflowing. A
  // ten-digit number such as 4294967296 gets through here and is refused by the range check after
  // the loop.
  if (text.empty() || text.size() > 10) {
    return false;
  }
  uint64_t result = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') {
      return false;
    }
    result = result * 10u + static_cast<uint64_t>(c - '0');
  }
  if (result > UINT32_MAX) {
    return false;
  }
  value = static_cast<uint32_t>(result);
  return true;
}

std::string To_Hex(const std::string &bytes) {
  static const char HEX[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const char ch : bytes) {
    const unsigned char c = static_cast<unsigned char>(ch);
    out += HEX[c >> 4];
    out += HEX[c & 0x0F];
  }
  return out;
}

// Reads digit pairs, so "61006200" becomes the four bytes 61 00 62 00; the string holds zero bytes
// like any others. Empty text is valid and gives an empty value.
bool From_Hex(const std::string &text, std::string &bytes) {
  if (text.size() % 2 != 0) {
    return false;
  }
  bytes.clear();
  for (size_t i = 0; i < text.size(); i += 2) {
    const int high = Hex_Digit(text[i]);
    const int low = Hex_Digit(text[i + 1]);
    if (high < 0 || low < 0) {
      return false;
    }
    bytes += static_cast<char>((high << 4) | low);
  }
  return true;
}

// Splits "name=value" at the first "=" (names escape theirs).
bool Split_Entry(const std::string &entry, std::string &name, std::string &value) {
  const size_t equals = entry.find('=');
  if (equals == std::string::npos) {
    return false;
  }
  // The split comes before unescaping, so an escaped "=" in the name cannot be taken for the
  // separator, while the value may contain plain "=" signs.
  return Unescape(entry.substr(0, equals), name) && Unescape(entry.substr(equals + 1), value);
}

bool Write_All(const int fd, const std::string &bytes) {
  size_t written = 0;
  while (written < bytes.size()) {
    // A write may take only part of the bytes, so each round goes on from what has been written.
    // An interrupted call is tried again; a result of zero counts as failure, which keeps the loop
    // from spinning.
    const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      return false;
    }
    written += static_cast<size_t>(n);
  }
  return true;
}

// Treats an unset variable and an empty one alike, since callers only ask whether there is text to
// use.
std::string Environment(const char *name) {
  const char *value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

}  // namespace

Registry::Registry(const std::string &path) : filePath(path) {}

Registry &Registry::Shared() {
  static Registry registry;
  static bool loaded = false;
  // The program's folder never changes while it runs; a process that points
  // QUELLVANE_CONFIG_DIR elsewhere gets that folder's settings, not the
  // ones read for the folder before.
  const std::string path = Registry_File_Path();
  // A failed load also counts as loaded, so a missing or bad file is not read again on each call.
  // The assignment reuses the one static object: references handed out earlier stay valid but show
  // the new folder's settings, and unsaved changes are gone.
  if (!loaded || path != registry.File_Path()) {
    registry = Registry(path);
    registry.Load();
    loaded = true;
  }
  return registry;
}

// Ends a load that got no usable text: the registry is left empty, with the reason stored for
// Load_Error.
Registry_Load_Result Registry::Fail_Load(const Registry_Load_Result result, const std::string &why) {
  keys.clear();
  lastLoadResult = result;
  loadError = why;
  return result;
}

Registry_Load_Result Registry::Load() {
  keys.clear();
  badLines.clear();
  // Cleared before anything can fail, so that after every early return Save still treats the file
  // on disk as unread.
  fileReadWhole = false;
  if (filePath.empty()) {
    return Fail_Load(Registry_Load_Result::No_File, "no configuration folder");
  }
  std::error_code error;
  const bool exists = std::filesystem::exists(filePath, error);
  if (error) {
    return Fail_Load(Registry_Load_Result::Unreadable, "cannot read " + filePath);
  }
  if (!exists) {
    return Fail_Load(Registry_Load_Result::No_File, "no file " + filePath);
  }
  const uintmax_t size = std::filesystem::file_size(filePath, error);
  if (error) {
    return Fail_Load(Registry_Load_Result::Unreadable, "cannot read " + filePath);
  }
  // Checked before the contents are read into memory; a file of exactly MAX_FILE_SIZE bytes is
  // still accepted.
  if (size > MAX_FILE_SIZE) {
    return Fail_Load(Registry_Load_Result::Corrupt, filePath + " is too large");
  }
  std::ifstream in(filePath, std::ios::binary);
  if (!in.is_open()) {
    return Fail_Load(Registry_Load_Result::Unreadable, "cannot read " + filePath);
  }
  std::ostringstream contents;
  contents << in.rdbuf();
  if (in.bad()) {
    return Fail_Load(Registry_Load_Result::Unreadable, "cannot read " + filePath);
  }
  if (!Parse(contents.str())) {
    // What could be read stays: one bad line must not cost every setting.
    lastLoadResult = Registry_Load_Result::Corrupt;
    // Parse has just put its description in loadError, so the path goes in front of it.
    // fileReadWhole stays false here, which makes the next Save keep the original with its bad
    // lines.
    loadError = filePath + ": " + loadError;
    return lastLoadResult;
  }
  fileReadWhole = true;
  lastLoadResult = Registry_Load_Result::Loaded;
  loadError.clear();
  return lastLoadResult;
}

// Reads one entry line and stores it under currentKey, which a key line replaces and later value
// lines share. A key line alone creates nothing in the map, so a key without values is not written
// back by Serialise. A value given twice ends up with the later content.
bool Registry::Parse_Line(const std::string &line, std::string &currentKey) {
  std::string name;
  std::string value;
  if (Starts_With(line, KEY_PREFIX)) {
    return Unescape(line.substr(std::strlen(KEY_PREFIX)), currentKey) && !currentKey.empty();
  }
  // A value line needs a good key line before it. This also means the setters below cannot refuse
  // the entry for an empty key, so their results are not looked at.
  if (currentKey.empty()) {
    return false;
  }
  if (Starts_With(line, DWORD_PREFIX)) {
    uint32_t number = 0;
    if (!Split_Entry(line.substr(std::strlen(DWORD_PREFIX)), name, value) ||
        !Parse_Decimal_U32(value, number)) {
      return false;
    }
    Set_Dword(currentKey, name, number);
    return true;
  }
  if (Starts_With(line, STRING_PREFIX)) {
    if (!Split_Entry(line.substr(std::strlen(STRING_PREFIX)), name, value)) {
      return false;
    }
    Set_String(currentKey, name, value);
    return true;
  }
  // Splits by hand because the part after "=" is hex digits, not escaped text as Split_Entry
  // expects.
  if (Starts_With(line, BINARY_PREFIX)) {
    const std::string entry = line.substr(std::strlen(BINARY_PREFIX));
    const size_t equals = entry.find('=');
    std::string bytes;
    if (equals == std::string::npos || !Unescape(entry.substr(0, equals), name) ||
        !From_Hex(entry.substr(equals + 1), bytes)) {
      return false;
    }
    Set_Binary(currentKey, name, bytes);
    return true;
  }
  return false;
}

bool Registry::Parse(const std::string &text) {
  keys.clear();
  badLines.clear();
  loadError.clear();
  std::string currentKey;
  bool sawFormat = false;
  bool formatMissing = false;
  bool sawEnd = false;
  uint32_t lineNumber = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t stop = text.find('\n', start);
    if (stop == std::string::npos) {
      stop = text.size();
    }
    std::string line = text.substr(start, stop - start);
    start = stop + 1;
    // A file edited on another system may end its lines in CR LF; a value's
    // own carriage returns are escaped, so a raw one can only be a line end.
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    // Counts blank and comment lines too, so reported numbers match those a text editor shows.
    ++lineNumber;
    if (line.empty() || line[0] == '#') {
      continue;
    }
    if (!sawFormat) {
      sawFormat = true;
      if (line == FORMAT_LINE) {
        continue;
      }
      // Without its format line the file is still read line by line, so
      // that a damaged first line does not cost the settings after it.
      formatMissing = true;
    }
    bool good = false;
    // After the end line any further entry is bad, even a second "end"; blank lines and comments
    // were already passed over.
    if (sawEnd) {
      good = false;
    } else if (line == END_LINE) {
      good = sawEnd = true;
    } else {
      good = Parse_Line(line, currentKey);
      // Values after a key line that cannot be read would land in the key
      // before it; they are skipped until the next good key line.
      if (!good && Starts_With(line, KEY_PREFIX)) {
        currentKey.clear();
      }
    }
    if (!good) {
      badLines.push_back(lineNumber);
    }
  }
  // Good lines have been stored by now whatever the outcome. An empty text also fails, as it has
  // no end line.
  if (badLines.empty() && sawEnd && !formatMissing) {
    return true;
  }
  loadError = Describe_Bad_Lines(formatMissing, sawEnd);
  return false;
}

std::string Registry::Describe_Bad_Lines(const bool formatMissing, const bool sawEnd) const {
  std::string text = formatMissing ? "no format line" : "";
  if (!text.empty() && !badLines.empty()) {
    text += ", ";
  }
  if (!badLines.empty()) {
    text += badLines.size() == 1 ? "bad line " : "bad lines ";
    const size_t named = std::min(badLines.size(), MAX_NAMED_BAD_LINES);
    for (size_t i = 0; i < named; ++i) {
      text += (i == 0 ? "" : ", ") + std::to_string(badLines[i]);
    }
    if (badLines.size() > named) {
      text += " and " + std::to_string(badLines.size() - named) + " more";
    }
  }
  if (!sawEnd) {
    text += std::string(text.empty() ? "" : ", ") + "no end line";
  }
  return text + " (the other lines were read)";
}

// Writes keys and values in the order of their folded names, not the order they were set, but with
// the spelling kept in path and name. Equal contents therefore give the same layout each time.
std::string Registry::Serialise() const {
  std::string out = std::string(FORMAT_LINE) + "\n";
  for (const auto &[folded, key] : keys) {
    out += KEY_PREFIX + Escape(key.path, false) + "\n";
    for (const auto &[foldedName, value] : key.values) {
      // Only names escape "=", because Split_Entry and the binary branch of Parse_Line cut at the
      // first one.
      const std::string name = Escape(value.name, true) + "=";
      switch (value.type) {
        case Registry_Value_Type::Dword:
          out += DWORD_PREFIX + name + std::to_string(value.dword) + "\n";
          break;
        case Registry_Value_Type::String:
          out += STRING_PREFIX + name + Escape(value.text, false) + "\n";
          break;
        case Registry_Value_Type::Binary:
          out += BINARY_PREFIX + name + To_Hex(value.text) + "\n";
          break;
      }
    }
  }
  out += std::string(END_LINE) + "\n";
  return out;
}

// A hard link keeps the old bytes under the new name without a moment in
// which the file is missing, and fails rather than replace a kept file.
bool Registry::Keep_Old_File() {
  for (int32_t attempt = 1; attempt <= MAX_KEPT_FILES; ++attempt) {
    // The names run ".bad", ".bad2", ".bad3" and so on up to ".bad100"; a taken name moves on to
    // the next.
    const std::string name = filePath + (attempt == 1 ? ".bad" : ".bad" + std::to_string(attempt));
    if (link(filePath.c_str(), name.c_str()) == 0) {
      keptFile = name;
      return true;
    }
    if (errno == EEXIST) {
      continue;
    }
    // Folders that cannot hold hard links: move the file aside instead.
    std::error_code error;
    // Unlike link, rename would replace an existing file, hence the check that the name is free.
    if (!std::filesystem::exists(name, error) && !error && std::rename(filePath.c_str(), name.c_str()) == 0) {
      keptFile = name;
      return true;
    }
  }
  return false;
}

// Decides whether Save may put its new file in place, keeping the old one first when this registry
// has not read it whole.
bool Registry::Old_File_Kept_Or_Read() {
  if (fileReadWhole) {
    return true;
  }
  std::error_code error;
  // Looks at the name itself without following a symbolic link, so a link whose target is gone
  // still counts as something to keep.
  const std::filesystem::file_status status = std::filesystem::symlink_status(filePath, error);
  if (status.type() == std::filesystem::file_type::not_found) {
    return true;
  }
  return !error && Keep_Old_File();
}

bool Registry::Save() {
  keptFile.clear();
  if (filePath.empty()) {
    return false;
  }
  const std::filesystem::path target(filePath);
  std::error_code error;
  if (target.has_parent_path()) {
    std::filesystem::create_directories(target.parent_path(), error);
  }
  // Lies in the target's folder so that the rename stays within one file system; the process id
  // keeps two programs saving at once from sharing a temporary file.
  const std::string temporary = filePath + ".tmp" + std::to_string(getpid());
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    return false;
  }
  // The data is flushed to disk before the rename, or a crash could leave the new name on
  // incomplete contents.
  const bool written = Write_All(fd, Serialise()) && fsync(fd) == 0;
  const bool closed = close(fd) == 0;
  // The order matters: the old file is touched only once the new one is completely written and
  // closed, and it is replaced only after it has been kept or found to need no keeping.
  if (!written || !closed || !Old_File_Kept_Or_Read() || std::rename(temporary.c_str(), filePath.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  // The file now holds what this registry wrote, so the next Save can replace it without keeping
  // another copy.
  fileReadWhole = true;
  return true;
}

const Registry::Value *Registry::Find_Value(const std::string &key, const std::string &name) const {
  const auto keyFound = keys.find(Fold_Case(key));
  if (keyFound == keys.end()) {
    return nullptr;
  }
  const auto valueFound = keyFound->second.values.find(Fold_Case(name));
  return valueFound == keyFound->second.values.end() ? nullptr : &valueFound->second;
}

// Finds or creates the entry under the folded names. The first spelling stays: setting "Volume"
// and then "VOLUME" changes one value, still saved as "Volume".
Registry::Value &Registry::Make_Value(const std::string &key, const std::string &name) {
  Key &entry = keys[Fold_Case(key)];
  if (entry.path.empty()) {
    entry.path = key;
  }
  Value &value = entry.values[Fold_Case(name)];
  if (value.name.empty()) {
    value.name = name;
  }
  return value;
}

bool Registry::Query_Dword(const std::string &key, const std::string &name, uint32_t &value) const {
  const Value *found = Find_Value(key, name);
  if (found == nullptr || found->type != Registry_Value_Type::Dword) {
    return false;
  }
  value = found->dword;
  return true;
}

// Shared by the string and binary queries, which differ only in the type they accept. On false the
// caller's text is untouched, so a default put there beforehand survives.
bool Registry::Query_Text(const std::string &key, const std::string &name, const Registry_Value_Type type,
                          std::string &text) const {
  const Value *found = Find_Value(key, name);
  if (found == nullptr || found->type != type) {
    return false;
  }
  text = found->text;
  return true;
}

bool Registry::Query_String(const std::string &key, const std::string &name, std::string &value) const {
  return Query_Text(key, name, Registry_Value_Type::String, value);
}

bool Registry::Query_Binary(const std::string &key, const std::string &name, std::string &bytes) const {
  return Query_Text(key, name, Registry_Value_Type::Binary, bytes);
}

bool Registry::Set_Value(const std::string &key, const std::string &name, const Registry_Value_Type type,
                         const uint32_t number, const std::string &text) {
  // An empty path is refused because Make_Value takes it as the sign of a new entry, and
  // Parse_Line would reject its key line when the file is read back.
  if (key.empty()) {
    return false;
  }
  Value &value = Make_Value(key, name);
  // Every field is overwritten, so a value that changes type keeps nothing of its former content.
  value.type = type;
  value.dword = number;
  value.text = text;
  return true;
}

bool Registry::Set_Dword(const std::string &key, const std::string &name, const uint32_t number) {
  return Set_Value(key, name, Registry_Value_Type::Dword, number, std::string());
}

bool Registry::Set_String(const std::string &key, const std::string &name, const std::string &text) {
  return Set_Value(key, name, Registry_Value_Type::String, 0, text);
}

bool Registry::Set_Binary(const std::string &key, const std::string &name, const std::string &bytes) {
  return Set_Value(key, name, Registry_Value_Type::Binary, 0, bytes);
}

std::string Registry_Directory() {
  const std::string overridden = Environment("QUELLVANE_CONFIG_DIR");
  if (!overridden.empty()) {
    // Used exactly as given, without a "quellvane" folder added as in the two cases below.
    return overridden;
  }
  // The base directory rules ignore a relative XDG_CONFIG_HOME.
  const std::string xdg = Environment("XDG_CONFIG_HOME");
  if (!xdg.empty() && xdg[0] == '/') {
    return xdg + "/quellvane";
  }
  const std::string home = Environment("HOME");
  if (!home.empty()) {
    return home + "/.config/quellvane";
  }
  return std::string();
}

std::string Registry_File_Path() {
  const std::string directory = Registry_Directory();
  // An empty directory must give an empty path and not "/registry.txt"; Load and Save both take
  // the empty path to mean that no file backs the registry.
  return directory.empty() ? std::string() : directory + "/" + FILE_NAME;
}

}  // namespace platform
