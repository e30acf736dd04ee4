/*
 * Creates, lists, extracts and verifies pack files from the command line. The main function picks
 * a command by its word and exact argument count, and each command makes its own File_service, on
 * which the sources it uses are built: local folders, and a pack laid over a File that was opened
 * through its parent folder. Create lists a folder and imports its entries into a pack, Extract
 * goes the other way, and List and Verify only read. The exit status is 0 for success, 1 for a
 * failure that has been reported and 2 for a wrong command line.
 */
#include "core/Contents_record_in_pack_file.h"
#include "core/Diagnostic_Trace.h"
#include "core/File.h"
#include "core/File_record_in_pack_file.h"
#include "core/File_search.h"
#include "core/File_service.h"
#include "core/File_source_local_directory_unpolled.h"
#include "core/File_source_pack_file.h"
#include "core/Text_Encoding.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const char USAGE[] =
    "usage: qvpack create OUT.pmp DIR    pack every file and folder below DIR\n"
    "       qvpack list PACK             one line per file: path, size, method, CRC\n"
    "       qvpack extract PACK DIR      write every file and folder of PACK below DIR\n"
    "       qvpack verify PACK           decode every blob and check its CRC\n";

// The file layer works in wide strings, while messages are printed as UTF-8.
std::string Host(const std::wstring &text) { return Wide_To_Utf8(text); }

// A directory source over the folder that holds path, and path's own name in it.
File_source_local_directory *Parent_Source(File_service &service, const std::string &path, const bool readOnly,
                                           std::wstring &leaf) {
  // Made absolute first, so that a bare name such as "out.pmp" gets the current folder as its
  // parent instead of an empty path. The leaf is filled in even when the result is null.
  const std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(path));
  leaf = Utf8_To_Wide(absolute.filename().string());
  File_source_local_directory *const source = new File_source_local_directory_unpolled(
      service, L"parent", Utf8_To_Wide(absolute.parent_path().string()), readOnly);
  return source->Is_Valid() ? source : nullptr;
}

// Unlike Parent_Source, the source is rooted at the path itself, so entry paths are relative to
// that folder. Null means the source did not come up valid; the callers print the message.
File_source_local_directory *Directory_Source(File_service &service, const std::string &path, const bool readOnly) {
  const std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(path));
  File_source_local_directory *const source =
      new File_source_local_directory_unpolled(service, L"tree", Utf8_To_Wide(absolute.string()), readOnly);
  return source->Is_Valid() ? source : nullptr;
}

// The pack at path, or null after saying why it cannot be used.
File_source_pack_file *Open_Pack(File_service &service, const std::string &path) {
  std::wstring leaf;
  File_source_local_directory *const parent = Parent_Source(service, path, true, leaf);
  // A missing parent folder and a file that will not open both end in a null file, and so in the
  // same message.
  File *const file = parent != nullptr ? parent->Open(leaf, true, false, false) : nullptr;
  if (file == nullptr) {
    std::fprintf(stderr, "qvpack: %s cannot be opened\n", path.c_str());
    return nullptr;
  }
  File_source_pack_file *const pack = new File_source_pack_file(service, file, true);
  // Opening the file says nothing about its contents; this is where a file that is no usable pack
  // is turned away, with the pack's own reason.
  if (!pack->Is_Valid()) {
    std::fprintf(stderr, "qvpack: %s is not a valid pack: %s\n", path.c_str(), pack->Get_Error().c_str());
    return nullptr;
  }
  return pack;
}

// Holds its own copy of the path, so an entry stays usable after the search has moved on or ended.
struct Tree_Entry {
  std::wstring path;
  bool directory;
};

// Takes the base class, so the same walk serves a folder on disk in Create and an open pack in
// Extract. The list is complete before the caller acts on it, so work done on an entry cannot
// disturb the search.
std::vector<Tree_Entry> List_Tree(File_source &source) {
  std::vector<Tree_Entry> entries;
  const std::unique_ptr<File_search> search = source.Search(L"*.*", true, true, true);
  bool isDirectory = false;
  for (const wchar_t *path = search->Next(true, &isDirectory); path != nullptr;
       path = search->Next(true, &isDirectory)) {
    entries.push_back({path, isDirectory});
  }
  return entries;
}

// Gathers records depth first: a node's own files, then those of each subdirectory in turn. The
// pointers lead to records the nodes own, so they hold only while the pack lives and its entries
// stay in place. The node must come from a pack, because the static_cast does not check the record
// type.
std::vector<const File_record_in_pack_file *> Pack_Files(const Polled_file_source &node) {
  std::vector<const File_record_in_pack_file *> records;
  for (const std::unique_ptr<File_record> &entry : node.Files()) {
    records.push_back(static_cast<const File_record_in_pack_file *>(entry.get()));
  }
  for (const std::unique_ptr<Polled_file_source> &child : node.Subdirectories()) {
    const std::vector<const File_record_in_pack_file *> below = Pack_Files(*child);
    records.insert(records.end(), below.begin(), below.end());
  }
  return records;
}

// A link is not packed, whether it leads into the tree or out of it: its
// target's bytes are not the tree's. FIFOs, sockets and devices have no
// contents to pack. Either is said and skipped.
bool Is_Packable(File_source_local_directory &tree, const std::wstring &path) {
  switch (tree.Get_Entry_Kind(path)) {
    case File_source_local_directory::Entry_Kind::LINK:
      std::fprintf(stderr, "qvpack: %s is a link and is not packed\n", Host(path).c_str());
      return false;
    case File_source_local_directory::Entry_Kind::OTHER:
      std::fprintf(stderr, "qvpack: %s is not a regular file and is not packed\n", Host(path).c_str());
      return false;
    // Any other kind passes; if such an entry then cannot be opened, Create reports it.
    default:
      return true;
  }
}

// Entries that Is_Packable turns down are left out without failing the run, whereas a folder that
// cannot be stored or a file that cannot be opened or imported ends it at once with status 1.
int Create(const std::string &packPath, const std::string &treePath) {
  File_service service;
  File_source_local_directory *const tree = Directory_Source(service, treePath, true);
  if (tree == nullptr) {
    std::fprintf(stderr, "qvpack: %s is not a readable folder\n", treePath.c_str());
    return 1;
  }
  // Listed before the pack exists, so that a pack made inside the tree is not packed into itself.
  const std::vector<Tree_Entry> entries = List_Tree(*tree);
  std::wstring leaf;
  File_source_local_directory *const parent = Parent_Source(service, packPath, false, leaf);
  File *const file = parent != nullptr ? parent->Open(leaf, true, true, true) : nullptr;
  if (file == nullptr) {
    std::fprintf(stderr, "qvpack: %s cannot be created\n", packPath.c_str());
    return 1;
  }
  File_source_pack_file *const pack = new File_source_pack_file(service, file, false);
  size_t files = 0;
  for (const Tree_Entry &entry : entries) {
    if (entry.directory) {
      // Folders are stored as entries of their own, so one without files is kept too.
      if (!pack->Make_Directories(entry.path)) {
        std::fprintf(stderr, "qvpack: the folder %s cannot be stored: a name is empty or longer than 255 units\n",
                     Host(entry.path).c_str());
        return 1;
      }
      continue;
    }
    if (!Is_Packable(*tree, entry.path)) {
      continue;
    }
    File *const source = tree->Open(entry.path, true, false, false);
    const bool imported = source != nullptr && pack->Import(*source, &entry.path);
    // Released before the result is looked at, so the early return below does not leave the file
    // held.
    if (source != nullptr) {
      source->Release();
    }
    if (!imported) {
      std::fprintf(stderr, "qvpack: %s cannot be packed\n", Host(entry.path).c_str());
      return 1;
    }
    ++files;
  }
  // Importing every entry is not yet success: a failed write can still show up here, so the
  // closing message waits for it.
  if (!pack->Flush()) {
    std::fprintf(stderr, "qvpack: writing %s failed\n", packPath.c_str());
    return 1;
  }
  // The first number counts imported files, without folders or skipped entries; the second comes
  // from the pack itself.
  std::printf("qvpack: %zu files in %zu blobs written to %s\n", files, pack->Blobs().size(), packPath.c_str());
  return 0;
}

int List(const std::string &packPath) {
  File_service service;
  File_source_pack_file *const pack = Open_Pack(service, packPath);
  if (pack == nullptr) {
    return 1;
  }
  for (const File_record_in_pack_file *const record : Pack_Files(*pack)) {
    std::wstring path;
    record->Get_Path(path);
    // Tabs part the columns, so a path with spaces stays in one piece. The CRC is padded to eight
    // hex digits: 0x1A2B prints as 00001A2B.
    std::printf("%s\t%u\t%u\t%08X\n", Host(path).c_str(), record->blob->size, record->blob->method,
                record->blob->crc);
  }
  return 0;
}

int Extract(const std::string &packPath, const std::string &treePath) {
  File_service service;
  File_source_pack_file *const pack = Open_Pack(service, packPath);
  if (pack == nullptr) {
    return 1;
  }
  // With an error code the call does not throw. Its result can be ignored, because a folder that
  // could not be made shows up as a null source just below.
  std::error_code ignored;
  std::filesystem::create_directories(treePath, ignored);
  File_source_local_directory *const tree = Directory_Source(service, treePath, false);
  if (tree == nullptr) {
    std::fprintf(stderr, "qvpack: %s is not a writable folder\n", treePath.c_str());
    return 1;
  }
  // The pack's names come from outside: a link already standing in the
  // target folder must not carry what is written out of it.
  tree->Refuse_Links();
  for (const Tree_Entry &entry : List_Tree(*pack)) {
    if (entry.directory) {
      if (!tree->Make_Directories(entry.path)) {
        std::fprintf(stderr, "qvpack: the folder %s cannot be made\n", Host(entry.path).c_str());
        return 1;
      }
      continue;
    }
    // The mirror of Create: here the pack opens the entry and the folder imports it under the same
    // relative path.
    File *const file = pack->Open(entry.path, true, false, false);
    const bool extracted = file != nullptr && tree->Import(*file, &entry.path);
    if (file != nullptr) {
      file->Release();
    }
    // The first failure ends the run; entries written before it stay in the target folder.
    if (!extracted) {
      std::fprintf(stderr, "qvpack: %s cannot be extracted\n", Host(entry.path).c_str());
      return 1;
    }
  }
  return 0;
}

int Verify(const std::string &packPath) {
  File_service service;
  File_source_pack_file *const pack = Open_Pack(service, packPath);
  if (pack == nullptr) {
    return 1;
  }
  // Goes through the blobs rather than the files, so each is decoded once however many entries use
  // it, and one that no entry uses is checked as well. The first bad blob ends the check.
  for (const Contents_record_in_pack_file *const blob : pack->Blobs()) {
    // Starts out null, so the delete[] below does no harm when Decode hands back no buffer. Only
    // the status matters here, so the bytes are dropped at once.
    uint8_t *contents = nullptr;
    const Blob_Status status = blob->Decode(*pack->Get_File(), contents);
    delete[] contents;
    if (status == Blob_Status::OK) {
      continue;
    }
    std::wstring path = L"(no file)";
    // Looked up just for the message: the first entry that uses the blob stands for any others.
    if (const File_record_in_pack_file *const user = pack->Find_First_User(blob)) {
      user->Get_Path(path);
    }
    std::fprintf(stderr, "qvpack: %s: entry %s (blob %u, method %u): %s\n", packPath.c_str(), Host(path).c_str(),
                 blob->index, blob->method, Blob_Status_Text(status));
    return 1;
  }
  std::printf("qvpack: %s: all %zu blobs are good\n", packPath.c_str(), pack->Blobs().size());
  return 0;
}

}  // namespace

int main(const int argc, char **const argv) {
  // The file layer's own reasons (a link refused, a file that is no regular file) belong beside ours.
  Set_Diagnostic_Sink([](const std::string &text) { std::fprintf(stderr, "qvpack: %s", text.c_str()); });
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const std::string command = arguments.empty() ? std::string() : arguments[0];
  if (command == "create" && arguments.size() == 3) {
    return Create(arguments[1], arguments[2]);
  }
  if (command == "list" && arguments.size() == 2) {
    return List(arguments[1]);
  }
  if (command == "extract" && arguments.size() == 3) {
    return Extract(arguments[1], arguments[2]);
  }
  if (command == "verify" && arguments.size() == 2) {
    return Verify(arguments[1]);
  }
  // A known command with the wrong number of arguments ends up here too, just like an unknown one.
  std::fputs(USAGE, stderr);
  return 2;
}
