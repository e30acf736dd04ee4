#include "v/Font_System/Font_configuration.h"

#include <expat.h>
#include <fontconfig/fontconfig.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace font_configuration_parts {

// Where the system's build of the library looks for a configuration file
// named without a folder (after FONTCONFIG_PATH), where it keeps its caches
// when a configuration names no cache folder, and its own fonts.
constexpr const char *SYSTEM_CONFIGURATION_FOLDER = "/etc/fonts";
constexpr const char *SYSTEM_CACHE_FOLDER = "/var/cache/fontconfig";
constexpr const char *SYSTEM_FONT_FOLDER = "/usr/share/fonts";

// What the library does without a configuration file: the system's fonts
// and the user's, with the caches and the configuration folders.
constexpr const char *FALLBACK_CONFIGURATION = R"(<fontconfig>
<dir>/usr/share/fonts</dir>
<dir prefix="xdg">fonts</dir>
<cachedir>/var/cache/fontconfig</cachedir>
<cachedir prefix="xdg">fontconfig</cachedir>
<include ignore_missing="yes">/etc/fonts/conf.d</include>
<include ignore_missing="yes" prefix="xdg">fontconfig/conf.d</include>
<include ignore_missing="yes" prefix="xdg">fontconfig/fonts.conf</include>
</fontconfig>)";

// As Font_configuration's bounds: all the files together, and a font
// tree (the system's holds some hundreds of files).
constexpr off_t MAX_FILE_BYTES = Font_configuration::MAX_FILE_BYTES;
constexpr int MAX_INCLUDE_DEPTH = Font_configuration::MAX_INCLUDE_DEPTH;
constexpr size_t MAX_TOTAL_BYTES = 16 << 20;
constexpr size_t MAX_FOLDER_ENTRIES = 100000;
constexpr size_t MAX_FOLDER_DEPTH = 32;

std::string Variable(const char *name) {
  const char *const value = std::getenv(name);
  return value != nullptr ? value : "";
}

bool Has_Variable(const char *name) { return std::getenv(name) != nullptr; }

std::string Home() { return Variable("HOME"); }

std::string Join(const std::string &folder, const std::string &name) {
  if (folder.empty() || folder.back() == '/') {
    return folder + name;
  }
  return folder + "/" + name;
}

// The absolute form the library gives a folder's name: a leading '~' is the
// home folder, a relative name lies in the working folder, and "." and ".."
// are taken away. Empty when the name needs a home and there is none.
std::string Absolute_Path(const std::string &name) {
  std::string full;
  if (name.starts_with('~')) {
    if (!Has_Variable("HOME")) {
      return {};
    }
    full = Home() + name.substr(1);
  } else if (name.starts_with('/')) {
    full = name;
  } else {
    std::error_code error;
    full = Join(std::filesystem::current_path(error).string(), name);
  }
  std::string normal = std::filesystem::path(full).lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') {
    normal.pop_back();
  }
  return normal;
}

// Where the library finds a configuration file of that name: an absolute
// name as it is, a leading '~' in the home folder, any other in each folder
// of FONTCONFIG_PATH and then the system's. Empty when none can be read.
std::string Find_Configuration_File(const std::string &name) {
  std::vector<std::string> candidates;
  if (name.starts_with('/')) {
    candidates.push_back(name);
  } else if (name.starts_with('~')) {
    if (Has_Variable("HOME")) {
      candidates.push_back(Home() + name.substr(1));
    }
  } else {
    std::string_view folders = std::getenv("FONTCONFIG_PATH") != nullptr ? std::getenv("FONTCONFIG_PATH") : "";
    while (!folders.empty()) {
      const size_t colon = std::min(folders.find(':'), folders.size());
      if (colon > 0) {
        candidates.push_back(Join(std::string(folders.substr(0, colon)), name));
      }
      folders.remove_prefix(std::min(colon + 1, folders.size()));
    }
    candidates.push_back(Join(SYSTEM_CONFIGURATION_FOLDER, name));
  }
  for (const std::string &candidate : candidates) {
    if (::access(candidate.c_str(), R_OK) == 0) {
      return candidate;
    }
  }
  return {};
}

std::string Quoted(const std::string &path) { return "\"" + path + "\""; }

std::string Not_Plain(const std::string &what, const std::string &path) {
  return what + " " + Quoted(path) + " is no plain file and is not read";
}

// Text as the library reads it back: markup characters, and the ones an
// attribute's value would otherwise lose, are written as references.
std::string Escaped(const std::string_view text, const bool attribute) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += attribute ? "&quot;" : "\"";
        break;
      case '\r':
        escaped += "&#13;";
        break;
      case '\n':
        escaped += attribute ? "&#10;" : "\n";
        break;
      case '\t':
        escaped += attribute ? "&#9;" : "\t";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

// The library's reading of a yes-or-no attribute: "true", "yes", "1", "on".
bool Lexes_True(const std::string &value) {
  const auto lower = [&value](const size_t at) {
    return at < value.size() ? static_cast<char>(std::tolower(static_cast<unsigned char>(value[at]))) : '\0';
  };
  return lower(0) == 't' || lower(0) == 'y' || lower(0) == '1' || (lower(0) == 'o' && lower(1) == 'n');
}

using Attributes = std::vector<std::pair<std::string, std::string>>;

std::string Attribute(const Attributes &attributes, const std::string_view name) {
  for (const auto &[key, value] : attributes) {
    if (key == name) {
      return value;
    }
  }
  return {};
}

bool Has_Attribute(const Attributes &attributes, const std::string_view name) {
  return std::any_of(attributes.begin(), attributes.end(), [name](const auto &pair) { return pair.first == name; });
}

enum class Listing { LISTED, UNREADABLE, TOO_LARGE };

// The names in a folder, in byte order, "." and ".." left out.
Listing List_Folder(const std::string &folder, std::vector<std::string> &names) {
  const std::unique_ptr<DIR, int (*)(DIR *)> listing(::opendir(folder.c_str()), ::closedir);
  if (listing == nullptr) {
    return Listing::UNREADABLE;
  }
  while (const dirent *const entry = ::readdir(listing.get())) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") {
      continue;
    }
    if (names.size() >= MAX_FOLDER_ENTRIES) {
      return Listing::TOO_LARGE;
    }
    names.emplace_back(name);
  }
  std::sort(names.begin(), names.end());
  return Listing::LISTED;
}

// What stat says of a path, following links as the library does; false
// where nothing is there to open (a missing file, a dangling link).
bool Status_Of(const std::string &path, struct stat &status) { return ::stat(path.c_str(), &status) == 0; }

bool Is_Plain_Or_Folder(const struct stat &status) { return S_ISREG(status.st_mode) || S_ISDIR(status.st_mode); }

enum class Tree_State { CLEAN, HOLDS_OTHER, TOO_LARGE };

// Whether every file under the folder, at any depth, is a plain file or a
// folder. A folder met again through a link is not walked twice.
Tree_State Check_Font_Tree(const std::string &root) {
  struct Pending {
    std::string folder;
    size_t depth;
  };
  std::vector<Pending> pending{{root, 0}};
  std::set<std::pair<dev_t, ino_t>> walked;
  size_t entries = 0;
  while (!pending.empty()) {
    const Pending current = std::move(pending.back());
    pending.pop_back();
    struct stat status {};
    if (!Status_Of(current.folder, status) || !walked.insert({status.st_dev, status.st_ino}).second) {
      continue;
    }
    std::vector<std::string> names;
    const Listing listing = List_Folder(current.folder, names);
    if (listing == Listing::TOO_LARGE) {
      return Tree_State::TOO_LARGE;
    }
    entries += names.size();
    if (entries > MAX_FOLDER_ENTRIES || current.depth >= MAX_FOLDER_DEPTH) {
      return Tree_State::TOO_LARGE;
    }
    for (const std::string &name : names) {
      const std::string path = Join(current.folder, name);
      if (!Status_Of(path, status)) {
        continue;
      }
      if (!Is_Plain_Or_Folder(status)) {
        return Tree_State::HOLDS_OTHER;
      }
      if (S_ISDIR(status.st_mode)) {
        pending.push_back({path, current.depth + 1});
      }
    }
  }
  return Tree_State::CLEAN;
}

// What one configuration file, with all it includes, gives the library.
struct Fragment {
  std::string text;
  // Fonts of folders that could not be given whole.
  std::vector<std::string> fontFiles;
  bool resetsFolders = false;
  bool namesCacheFolder = false;

  void Append(Fragment &&other) {
    text += other.text;
    if (other.resetsFolders) {
      fontFiles.clear();
      resetsFolders = true;
    }
    fontFiles.insert(fontFiles.end(), std::make_move_iterator(other.fontFiles.begin()),
                     std::make_move_iterator(other.fontFiles.end()));
    namesCacheFolder = namesCacheFolder || other.namesCacheFolder;
  }
};

class Reader;

// One file's elements as the parser reports them. The library keeps only a
// path element's own text, not that of elements inside it.
struct File_Parse {
  File_Parse(Reader &reader, const std::string &file, const int includeDepth, const XML_Parser parser)
      : reader(reader), file(file), includeDepth(includeDepth), parser(parser) {}

  Reader &reader;
  std::string file;
  int includeDepth = 0;
  XML_Parser parser = nullptr;
  Fragment out;
  int depth = 0;
  int pathDepth = 0;
  std::string pathElement;
  std::string pathText;
  Attributes pathAttributes;
  bool notConfiguration = false;
};

class Reader {
 public:
  explicit Reader(std::vector<std::string> &skipped) : skipped(skipped) {}

  // A file, or a folder of numbered files, and all it includes; false when
  // nothing of it could be read.
  bool Include_Path(const std::string &path, int includeDepth, Fragment &out);
  bool Parse(const std::string &file, std::string_view bytes, int includeDepth, Fragment &out);
  void Add_Cache_Folder(const std::string &folder, Fragment &out);
  void Path_Element(File_Parse &parse);

 private:
  void Include(File_Parse &parse);
  bool Include_Folder(const std::string &folder, int includeDepth, Fragment &out);
  bool Read_Plain_File(const std::string &path, std::string &bytes);
  void Font_Folder_Element(File_Parse &parse);
  void Add_Font_Folder(const std::string &folder, const std::string &element, const Attributes &attributes,
                       Fragment &out);
  void Add_Font_Folder_By_Files(const std::string &folder, Fragment &out);
  void Cache_Folder_Element(File_Parse &parse);

  std::vector<std::string> &skipped;
  std::set<std::string> readFiles;
  size_t totalBytes = 0;
};

void XMLCALL Start_Element(void *const data, const XML_Char *const name, const XML_Char **const attributes) {
  File_Parse &parse = *static_cast<File_Parse *>(data);
  ++parse.depth;
  if (parse.pathDepth != 0) {
    return;
  }
  const std::string_view element = name;
  if (parse.depth == 1) {
    if (element != "fontconfig") {
      parse.notConfiguration = true;
      XML_StopParser(parse.parser, XML_FALSE);
    }
    return;
  }
  if (element == "include" || element == "dir" || element == "cachedir" || element == "remap-dir") {
    parse.pathDepth = parse.depth;
    parse.pathElement = element;
    parse.pathText.clear();
    parse.pathAttributes.clear();
    for (const XML_Char **attribute = attributes; *attribute != nullptr; attribute += 2) {
      parse.pathAttributes.emplace_back(attribute[0], attribute[1]);
    }
    return;
  }
  if (element == "reset-dirs") {
    parse.out.fontFiles.clear();
    parse.out.resetsFolders = true;
  }
  parse.out.text += "<" + std::string(element);
  for (const XML_Char **attribute = attributes; *attribute != nullptr; attribute += 2) {
    parse.out.text += " " + std::string(attribute[0]) + "=\"" + Escaped(attribute[1], true) + "\"";
  }
  parse.out.text += ">";
}

void XMLCALL End_Element(void *const data, const XML_Char *const name) {
  File_Parse &parse = *static_cast<File_Parse *>(data);
  const int depth = parse.depth--;
  if (parse.pathDepth != 0) {
    if (depth == parse.pathDepth) {
      parse.pathDepth = 0;
      parse.reader.Path_Element(parse);
    }
    return;
  }
  if (depth > 1) {
    parse.out.text += "</" + std::string(name) + ">";
  }
}

void XMLCALL Character_Data(void *const data, const XML_Char *const text, const int length) {
  File_Parse &parse = *static_cast<File_Parse *>(data);
  const std::string_view characters(text, static_cast<size_t>(length));
  if (parse.pathDepth != 0) {
    if (parse.depth == parse.pathDepth) {
      parse.pathText += characters;
    }
  } else if (parse.depth > 1) {
    parse.out.text += Escaped(characters, false);
  }
}

bool Reader::Read_Plain_File(const std::string &path, std::string &bytes) {
  // Opening without waiting: a pipe's open would wait for a writer, and
  // only the open file's own status is sure to be the file read.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0) {
    skipped.push_back("the font configuration file " + Quoted(path) + " does not open: " + std::strerror(errno));
    return false;
  }
  struct stat status {};
  const bool plain = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
  const bool fits = plain && status.st_size <= MAX_FILE_BYTES &&
                    totalBytes + static_cast<size_t>(status.st_size) <= MAX_TOTAL_BYTES;
  if (fits) {
    // A file that grows while it is read is cut at its size when opened.
    bytes.resize(static_cast<size_t>(status.st_size));
    size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t count = ::read(descriptor, bytes.data() + got, bytes.size() - got);
      if (count < 0 && errno == EINTR) {
        continue;
      }
      if (count <= 0) {
        break;
      }
      got += static_cast<size_t>(count);
    }
    bytes.resize(got);
    totalBytes += got;
  }
  ::close(descriptor);
  if (!plain) {
    skipped.push_back(Not_Plain("the font configuration file", path));
  } else if (!fits) {
    skipped.push_back("the font configuration file " + Quoted(path) + " is larger than the " +
                      std::to_string(MAX_FILE_BYTES >> 20) + " MiB a configuration file may be, or than the " +
                      std::to_string(MAX_TOTAL_BYTES >> 20) + " MiB all of them may be, and is not read");
  }
  return fits;
}

bool Reader::Include_Path(const std::string &path, const int includeDepth, Fragment &out) {
  // As the library does, a file is read once however often it is included.
  char *const real = ::realpath(path.c_str(), nullptr);
  const std::string key = real != nullptr ? real : path;
  std::free(real);
  if (!readFiles.insert(key).second) {
    return true;
  }
  if (includeDepth > MAX_INCLUDE_DEPTH) {
    skipped.push_back("the font configuration file " + Quoted(path) + " is included more than " +
                      std::to_string(MAX_INCLUDE_DEPTH) + " files deep and is not read");
    return false;
  }
  struct stat status {};
  if (!Status_Of(path, status)) {
    skipped.push_back("the font configuration file " + Quoted(path) + " cannot be read: " + std::strerror(errno));
    return false;
  }
  if (S_ISDIR(status.st_mode)) {
    return Include_Folder(path, includeDepth, out);
  }
  if (!S_ISREG(status.st_mode)) {
    skipped.push_back(Not_Plain("the font configuration file", path));
    return false;
  }
  std::string bytes;
  return Read_Plain_File(path, bytes) && Parse(path, bytes, includeDepth, out);
}

// The files of the folder whose names are a digit, anything and ".conf", in
// byte order of their names, as the library takes them.
bool Reader::Include_Folder(const std::string &folder, const int includeDepth, Fragment &out) {
  std::vector<std::string> names;
  if (List_Folder(folder, names) != Listing::LISTED) {
    skipped.push_back("the font configuration folder " + Quoted(folder) + " cannot be listed, or holds more than " +
                      std::to_string(MAX_FOLDER_ENTRIES) + " files, and is not read");
    return false;
  }
  for (const std::string &name : names) {
    if (name.size() > 5 && name[0] >= '0' && name[0] <= '9' && name.ends_with(".conf")) {
      Include_Path(Join(folder, name), includeDepth + 1, out);
    }
  }
  return true;
}

bool Reader::Parse(const std::string &file, const std::string_view bytes, const int includeDepth, Fragment &out) {
  // The library reads every file as UTF-8, whatever the file declares.
  const std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate("UTF-8"), XML_ParserFree);
  if (parser == nullptr) {
    skipped.push_back("the font configuration file " + Quoted(file) + " cannot be parsed: out of memory");
    return false;
  }
  File_Parse parse(*this, file, includeDepth, parser.get());
  XML_SetUserData(parser.get(), &parse);
  XML_SetElementHandler(parser.get(), Start_Element, End_Element);
  XML_SetCharacterDataHandler(parser.get(), Character_Data);
  const XML_Status status = XML_Parse(parser.get(), bytes.data(), static_cast<int>(bytes.size()), XML_TRUE);
  if (parse.notConfiguration) {
    skipped.push_back("the font configuration file " + Quoted(file) + " is no font configuration and is not used");
    return false;
  }
  if (status != XML_STATUS_OK) {
    skipped.push_back("the font configuration file " + Quoted(file) + " does not parse (line " +
                      std::to_string(XML_GetCurrentLineNumber(parser.get())) + ": " +
                      XML_ErrorString(XML_GetErrorCode(parser.get())) + ") and is not used");
    return false;
  }
  out.Append(std::move(parse.out));
  return true;
}

void Reader::Path_Element(File_Parse &parse) {
  if (parse.pathElement == "include") {
    Include(parse);
  } else if (parse.pathElement == "cachedir") {
    Cache_Folder_Element(parse);
  } else {
    Font_Folder_Element(parse);
  }
}

void Reader::Include(File_Parse &parse) {
  std::string name = parse.pathText;
  if (name.empty()) {
    return;
  }
  // The library reads an include where it stands among the file's elements;
  // one inside another element would land inside that element here. (The
  // depth is the include's parent's: the root's is 1.)
  if (parse.depth != 1) {
    skipped.push_back("the font configuration file " + Quoted(parse.file) + " includes " + Quoted(name) +
                      " inside another element; it is not read");
    return;
  }
  if (Attribute(parse.pathAttributes, "prefix") == "xdg") {
    const std::string base = Has_Variable("XDG_CONFIG_HOME") ? Variable("XDG_CONFIG_HOME") : Home() + "/.config";
    name = Join(base, name);
  }
  const std::string found = Find_Configuration_File(name);
  if (found.empty()) {
    if (!Lexes_True(Attribute(parse.pathAttributes, "ignore_missing"))) {
      skipped.push_back("the font configuration file " + Quoted(parse.file) + " includes " + Quoted(name) +
                        ", which is not found");
    }
    return;
  }
  Include_Path(found, parse.includeDepth + 1, parse.out);
}

// The folders a <dir> or <remap-dir> names, as the library finds them.
void Reader::Font_Folder_Element(File_Parse &parse) {
  const std::string &data = parse.pathText;
  if (data.empty() || (parse.pathElement == "remap-dir" && !Has_Attribute(parse.pathAttributes, "as-path"))) {
    return;
  }
  const std::string prefix = Attribute(parse.pathAttributes, "prefix");
  std::vector<std::string> folders;
  if (prefix == "xdg") {
    const std::string home =
        Has_Variable("XDG_DATA_HOME") ? Variable("XDG_DATA_HOME") : Home() + "/.local/share";
    folders.push_back(Join(home, data));
    const std::string dataFolders =
        Variable("XDG_DATA_DIRS").empty() ? "/usr/local/share:/usr/share" : Variable("XDG_DATA_DIRS");
    std::string_view shared = dataFolders;
    while (!shared.empty()) {
      const size_t colon = std::min(shared.find(':'), shared.size());
      if (colon > 0) {
        folders.push_back(Join(std::string(shared.substr(0, colon)), data));
      }
      shared.remove_prefix(std::min(colon + 1, shared.size()));
    }
  } else if (prefix == "relative") {
    char *const real = ::realpath(parse.file.c_str(), nullptr);
    if (real == nullptr) {
      return;
    }
    folders.push_back(Join(std::filesystem::path(real).parent_path().string(), data));
    std::free(real);
  } else {
    folders.push_back(data);
  }
  Attributes kept;
  for (const auto &attribute : parse.pathAttributes) {
    if (attribute.first != "prefix") {
      kept.push_back(attribute);
    }
  }
  for (const std::string &folder : folders) {
    const std::string absolute = Absolute_Path(folder);
    if (!absolute.empty()) {
      Add_Font_Folder(absolute, parse.pathElement, kept, parse.out);
    }
  }
}

void Reader::Add_Font_Folder(const std::string &folder, const std::string &element, const Attributes &attributes,
                             Fragment &out) {
  struct stat status {};
  if (!Status_Of(folder, status)) {
    return;
  }
  if (!S_ISDIR(status.st_mode)) {
    skipped.push_back("the font folder " + Quoted(folder) + " is no folder and is not read");
    return;
  }
  switch (Check_Font_Tree(folder)) {
    case Tree_State::CLEAN:
      out.text += "<" + element;
      for (const auto &[name, value] : attributes) {
        out.text += " " + name + "=\"" + Escaped(value, true) + "\"";
      }
      out.text += ">" + Escaped(folder, false) + "</" + element + ">";
      return;
    case Tree_State::TOO_LARGE:
      skipped.push_back("the font folder " + Quoted(folder) + " holds more than " +
                        std::to_string(MAX_FOLDER_ENTRIES) + " files or is more than " +
                        std::to_string(MAX_FOLDER_DEPTH) + " folders deep, and is not read");
      return;
    case Tree_State::HOLDS_OTHER:
      Add_Font_Folder_By_Files(folder, out);
      return;
  }
}

// The library would open every file of the folder: its plain files are
// given one by one, its folders each as a folder of its own, and the rest is
// left out. A folder given so has no cache, so its fonts are read at every
// start.
void Reader::Add_Font_Folder_By_Files(const std::string &folder, Fragment &out) {
  std::vector<std::string> names;
  if (List_Folder(folder, names) != Listing::LISTED) {
    return;
  }
  for (const std::string &name : names) {
    const std::string path = Join(folder, name);
    struct stat status {};
    if (!Status_Of(path, status)) {
      continue;
    }
    if (S_ISDIR(status.st_mode)) {
      Add_Font_Folder(path, "dir", {}, out);
    } else if (S_ISREG(status.st_mode)) {
      out.fontFiles.push_back(path);
    } else {
      skipped.push_back(Not_Plain("the font file", path));
    }
  }
}

void Reader::Cache_Folder_Element(File_Parse &parse) {
  std::string data = parse.pathText;
  if (data.empty()) {
    return;
  }
  if (Attribute(parse.pathAttributes, "prefix") == "xdg") {
    const std::string base = Variable("XDG_CACHE_HOME").empty() ? Home() + "/.cache" : Variable("XDG_CACHE_HOME");
    data = Join(base, data);
  }
  const std::string absolute = Absolute_Path(data);
  if (!absolute.empty()) {
    Add_Cache_Folder(absolute, parse.out);
  }
}

// The library opens the cache files of every font folder in each cache
// folder; one that does not exist yet it makes when it writes a cache.
void Reader::Add_Cache_Folder(const std::string &folder, Fragment &out) {
  struct stat status {};
  if (Status_Of(folder, status)) {
    if (!S_ISDIR(status.st_mode)) {
      skipped.push_back("the font cache folder " + Quoted(folder) + " is no folder and is not used");
      return;
    }
    std::vector<std::string> names;
    if (List_Folder(folder, names) != Listing::LISTED) {
      skipped.push_back("the font cache folder " + Quoted(folder) + " cannot be listed, or holds more than " +
                        std::to_string(MAX_FOLDER_ENTRIES) + " files, and is not used");
      return;
    }
    for (const std::string &name : names) {
      if (Status_Of(Join(folder, name), status) && !Is_Plain_Or_Folder(status)) {
        skipped.push_back("the font cache folder " + Quoted(folder) + " holds " + Quoted(name) +
                          ", which is no plain file; the folder is not used");
        return;
      }
    }
  }
  out.namesCacheFolder = true;
  out.text += "<cachedir>" + Escaped(folder, false) + "</cachedir>";
}

// The configuration's text, or the library's own when no file is found or
// the one found does not parse; false when the file found is no plain file
// or folder.
bool Read_Configuration(Reader &reader, std::vector<std::string> &skipped, Fragment &top) {
  const std::string named = Variable("FONTCONFIG_FILE").empty() ? "fonts.conf" : Variable("FONTCONFIG_FILE");
  const std::string file = Find_Configuration_File(named);
  struct stat status {};
  if (!file.empty() && Status_Of(file, status) && !Is_Plain_Or_Folder(status)) {
    skipped.push_back(Not_Plain("the font configuration file", file));
    return false;
  }
  if (file.empty()) {
    skipped.push_back("no font configuration file " + Quoted(named) + " is found; the system's usual font folders (" +
                      SYSTEM_FONT_FOLDER + " and the user's) are read");
  }
  if (file.empty() || !reader.Include_Path(file, 0, top)) {
    top = Fragment();
    reader.Parse("the built-in configuration", FALLBACK_CONFIGURATION, 0, top);
  }
  // As the library does when a configuration names no cache folder.
  if (!top.namesCacheFolder) {
    reader.Add_Cache_Folder(SYSTEM_CACHE_FOLDER, top);
    const std::string base = Variable("XDG_CACHE_HOME").empty() ? Home() + "/.cache" : Variable("XDG_CACHE_HOME");
    if (const std::string user = Absolute_Path(Join(base, "fontconfig")); !user.empty()) {
      reader.Add_Cache_Folder(user, top);
    }
  }
  return true;
}

}  // namespace font_configuration_parts

Font_configuration::Loaded Font_configuration::Load() {
  using namespace font_configuration_parts;
  Loaded loaded;
  Reader reader(loaded.skipped);
  Fragment top;
  if (!Read_Configuration(reader, loaded.skipped, top)) {
    return loaded;
  }
  FcConfig *const config = FcConfigCreate();
  if (config == nullptr) {
    return loaded;
  }
  // Under a root folder the library would open other paths than the ones
  // checked here.
  if (FcConfigGetSysRoot(config) != nullptr) {
    loaded.skipped.push_back("FONTCONFIG_SYSROOT is not followed: the fonts are read from the system's own folders");
    FcConfigSetSysRoot(config, nullptr);
  }
  const std::string document = "<fontconfig>" + top.text + "</fontconfig>";
  if (FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8 *>(document.c_str()), FcTrue) == FcFalse ||
      FcConfigBuildFonts(config) == FcFalse) {
    loaded.skipped.push_back("the font configuration does not load");
    FcConfigDestroy(config);
    return loaded;
  }
  // A file that is no font is passed over, as a folder's scan does.
  for (const std::string &file : top.fontFiles) {
    FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8 *>(file.c_str()));
  }
  loaded.config = config;
  return loaded;
}
