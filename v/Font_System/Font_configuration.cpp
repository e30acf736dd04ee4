#include "v/Font_System/Font_configuration.h"

#include "v/Font_System/Font_folders.h"

#include <expat.h>
#include <fontconfig/fontconfig.h>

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
#include <utility>
#include <vector>

namespace font_configuration_parts {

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

constexpr off_t MAX_FILE_BYTES = Font_configuration::MAX_FILE_BYTES;
constexpr int MAX_INCLUDE_DEPTH = Font_configuration::MAX_INCLUDE_DEPTH;
// All the files together, sixteen times the most one file may hold.
constexpr size_t MAX_TOTAL_BYTES = 16 << 20;
constexpr size_t MAX_FOLDER_ENTRIES = Font_folders::MAX_FOLDER_ENTRIES;

// The path with every link followed; empty where it leads nowhere.
std::string Real_Path(const std::string &path) {
  const std::unique_ptr<char, void (*)(void *)> real(::realpath(path.c_str(), nullptr), std::free);
  return real != nullptr ? real.get() : "";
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
  const std::string real = Real_Path(path);
  const std::string &key = real.empty() ? path : real;
  if (!readFiles.insert(key).second) {
    return true;
  }
  if (includeDepth > MAX_INCLUDE_DEPTH) {
    skipped.push_back("the font configuration file " + Quoted(path) + " is included more than " +
                      std::to_string(MAX_INCLUDE_DEPTH) + " files deep and is not read");
    return false;
  }
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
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
  if (Font_folders::List(folder, names) != Font_folders::Listing::LISTED) {
    skipped.push_back("the font configuration folder " + Quoted(folder) + " cannot be listed, or holds more than " +
                      std::to_string(MAX_FOLDER_ENTRIES) + " files, and is not read");
    return false;
  }
  for (const std::string &name : names) {
    if (name.size() > 5 && name[0] >= '0' && name[0] <= '9' && name.ends_with(".conf")) {
      Include_Path(Font_folders::Join(folder, name), includeDepth + 1, out);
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
    name = Font_folders::Join(Font_folders::Config_Home(), name);
  }
  const std::string found = Font_folders::Find_Configuration_File(name);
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
    folders = Font_folders::Data_Folders(data);
  } else if (prefix == "relative") {
    const std::string real = Real_Path(parse.file);
    if (real.empty()) {
      return;
    }
    folders.push_back(Font_folders::Join(std::filesystem::path(real).parent_path().string(), data));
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
    const std::string absolute = Font_folders::Absolute(folder);
    if (!absolute.empty()) {
      Add_Font_Folder(absolute, parse.pathElement, kept, parse.out);
    }
  }
}

void Reader::Add_Font_Folder(const std::string &folder, const std::string &element, const Attributes &attributes,
                             Fragment &out) {
  struct stat status {};
  if (::stat(folder.c_str(), &status) != 0) {
    return;
  }
  if (!S_ISDIR(status.st_mode)) {
    skipped.push_back("the font folder " + Quoted(folder) + " is no folder and is not read");
    return;
  }
  switch (Font_folders::Check_Tree(folder)) {
    case Font_folders::Tree::PLAIN:
      out.text += "<" + element;
      for (const auto &[name, value] : attributes) {
        out.text += " " + name + "=\"" + Escaped(value, true) + "\"";
      }
      out.text += ">" + Escaped(folder, false) + "</" + element + ">";
      return;
    case Font_folders::Tree::TOO_LARGE:
      skipped.push_back("the font folder " + Quoted(folder) + " holds more than " +
                        std::to_string(MAX_FOLDER_ENTRIES) + " files or is more than " +
                        std::to_string(Font_folders::MAX_FOLDER_DEPTH) + " folders deep, and is not read");
      return;
    case Font_folders::Tree::HOLDS_OTHER:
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
  if (Font_folders::List(folder, names) != Font_folders::Listing::LISTED) {
    return;
  }
  for (const std::string &name : names) {
    const std::string path = Font_folders::Join(folder, name);
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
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
    data = Font_folders::Join(Font_folders::Cache_Home(), data);
  }
  const std::string absolute = Font_folders::Absolute(data);
  if (!absolute.empty()) {
    Add_Cache_Folder(absolute, parse.out);
  }
}

// The library opens the cache files of every font folder in each cache
// folder; one that does not exist yet it makes when it writes a cache.
void Reader::Add_Cache_Folder(const std::string &folder, Fragment &out) {
  struct stat status {};
  if (::stat(folder.c_str(), &status) == 0) {
    if (!S_ISDIR(status.st_mode)) {
      skipped.push_back("the font cache folder " + Quoted(folder) + " is no folder and is not used");
      return;
    }
    std::vector<std::string> names;
    if (Font_folders::List(folder, names) != Font_folders::Listing::LISTED) {
      skipped.push_back("the font cache folder " + Quoted(folder) + " cannot be listed, or holds more than " +
                        std::to_string(MAX_FOLDER_ENTRIES) + " files, and is not used");
      return;
    }
    for (const std::string &name : names) {
      const std::string path = Font_folders::Join(folder, name);
      if (::stat(path.c_str(), &status) == 0 && !Font_folders::Is_Plain_Or_Folder(path)) {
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
  const char *const variable = std::getenv("FONTCONFIG_FILE");
  const std::string named = variable != nullptr && *variable != '\0' ? variable : "fonts.conf";
  const std::string file = Font_folders::Find_Configuration_File(named);
  if (!file.empty() && !Font_folders::Is_Plain_Or_Folder(file)) {
    skipped.push_back(Not_Plain("the font configuration file", file));
    return false;
  }
  if (file.empty()) {
    skipped.push_back("no font configuration file " + Quoted(named) +
                      " is found; the system's usual font folders and the user's are read");
  }
  if (file.empty() || !reader.Include_Path(file, 0, top)) {
    top = Fragment();
    reader.Parse("the built-in configuration", FALLBACK_CONFIGURATION, 0, top);
  }
  // As the library does when a configuration names no cache folder.
  if (!top.namesCacheFolder) {
    reader.Add_Cache_Folder(Font_folders::SYSTEM_CACHE_FOLDER, top);
    if (const std::string user = Font_folders::Absolute(Font_folders::Join(Font_folders::Cache_Home(), "fontconfig"));
        !user.empty()) {
      reader.Add_Cache_Folder(user, top);
    }
  }
  return true;
}

// The library's configuration of the text, with the fonts of the folders
// given file by file; null when it does not load.
_FcConfig *Build_Configuration(const Fragment &top, std::vector<std::string> &skipped) {
  FcConfig *const config = FcConfigCreate();
  if (config == nullptr) {
    return nullptr;
  }
  // Under a root folder the library would open other paths than the ones
  // checked here.
  if (FcConfigGetSysRoot(config) != nullptr) {
    skipped.push_back("FONTCONFIG_SYSROOT is not followed: the fonts are read from the system's own folders");
    FcConfigSetSysRoot(config, nullptr);
  }
  const std::string document = "<fontconfig>" + top.text + "</fontconfig>";
  if (FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8 *>(document.c_str()), FcTrue) == FcFalse ||
      FcConfigBuildFonts(config) == FcFalse) {
    skipped.push_back("the font configuration does not load");
    FcConfigDestroy(config);
    return nullptr;
  }
  // A file that is no font is passed over, as a folder's scan does.
  for (const std::string &file : top.fontFiles) {
    FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8 *>(file.c_str()));
  }
  return config;
}

}  // namespace font_configuration_parts

Font_configuration::Loaded Font_configuration::Load() {
  Loaded loaded;
  font_configuration_parts::Reader reader(loaded.skipped);
  font_configuration_parts::Fragment top;
  if (font_configuration_parts::Read_Configuration(reader, loaded.skipped, top)) {
    loaded.config = font_configuration_parts::Build_Configuration(top, loaded.skipped);
  }
  return loaded;
}
