/*
 * Resolves the game's relative file names over lists of sources that share one root folder. Start
 * builds a manager, mounts its areas and only then publishes it through theManager. The root
 * folder goes into workingList first, because the other areas are opened through that list. Open
 * takes a writing or a reading path and may fall back on the root folder. Writing can copy a data
 * file into the saved area; reading can move one into the cache. Opened files carry a reference,
 * so each path releases those it does not return.
 */
#include "core/Game_file_manager.h"

#include "core/File.h"
#include "core/File_search.h"
#include "core/File_source_local_directory_polled.h"
#include "core/File_source_local_directory_unpolled.h"
#include "core/File_source_pack_file.h"
#include "core/Text_Encoding.h"

#include <filesystem>
#include <system_error>

namespace {

Game_file_manager *theManager = nullptr;

// The absolute host path of a folder below root (root itself for "."), or
// empty when there is no such folder.
std::wstring Host_Folder_Path(const std::wstring &root, const std::wstring &name) {
  std::wstring relative = name;
  for (wchar_t &character : relative) {
    if (character == L'\\') {
      character = L'/';
    }
  }
  std::error_code error;
  std::filesystem::path path = std::filesystem::path(Wide_To_Utf8(root));
  if (relative != L".") {
    path /= Wide_To_Utf8(relative);
  }
  // canonical fails for a path that does not exist, so a missing folder shows up as an error here.
  // With root "/game" and name "mods\cars", the path tried is "/game/mods/cars".
  const std::filesystem::path absolute = std::filesystem::canonical(path, error);
  if (error || !std::filesystem::is_directory(absolute, error) || error) {
    return {};
  }
  return Utf8_To_Wide(absolute.string());
}

void Detach_List(Multiple_file_source &list) {
  if (!list.Is_Detached()) {
    list.Detach();
  }
}

}  // namespace

Game_file_manager::Game_file_manager(const std::wstring &root)
    : root(root),
      dataList(*this, true),
      savedList(*this, true),
      workingList(*this, false),
      cacheList(*this, false),
      searchList(*this, true) {}

Game_file_manager::~Game_file_manager() {
  // Packs write their directories back while every source is still there: a
  // pack's file reopens itself through the folder it lives in, and the
  // registry deletes that folder's source before the pack.
  for (File_source *const source : Registered_Sources()) {
    source->Flush();
  }
  // The search list has the data, saved and cache lists as members, so it lets go of them before
  // they are detached themselves.
  Detach_List(searchList);
  Detach_List(workingList);
  Detach_List(cacheList);
  Detach_List(dataList);
  Detach_List(savedList);
}

Game_file_manager::Mount_Result Game_file_manager::Mount_Areas() {
  File_source *const working = Make_Source(L".", nullptr, false, false);
  if (working != nullptr) {
    // Mounting only finds what already exists, so the folder must be made before the saved area is
    // mounted below.
    working->Make_Directories(L"saved");
    workingList.Add_Source(working);
  }
  // The cache is optional: a failure is remembered in the flag, which later keeps reads and
  // searches away from it, and does not stop the start.
  cacheMounted = Mount(cacheList, L"data_used", false, false);
  // Only "data.pmp" is tried, and read-only; a plain "data" folder does not satisfy this mount.
  if (!Mount(dataList, L"data", true, true)) {
    return MOUNT_NO_DATA;
  }
  if (!Mount(savedList, L"saved", false, false)) {
    return MOUNT_NO_SAVED_AREA;
  }
  searchList.Add_Source(&dataList);
  searchList.Add_Source(&savedList);
  if (cacheMounted) {
    searchList.Add_Source(&cacheList);
  }
  std::wstring rootPath;
  working->Get_Root_Path(rootPath);
  dataPath = rootPath + L"/data";
  return MOUNTED;
}

Game_file_manager::Mount_Result Game_file_manager::Start(const std::wstring &root) {
  // The previous manager goes first, so its packs are written back before the new one opens what
  // may be the same files.
  Delete_Game_File_Manager();
  Game_file_manager *const manager = new Game_file_manager(root);
  const Mount_Result result = manager->Mount_Areas();
  if (result != MOUNTED) {
    delete manager;
    return result;
  }
  // Published only after every required area is mounted, so Get does not hand out a manager whose
  // start failed.
  theManager = manager;
  return MOUNTED;
}

Game_file_manager *Game_file_manager::Get() { return theManager; }

const char *Game_file_manager::Mount_Failure_Text(const Mount_Result result) {
  switch (result) {
    case MOUNT_NO_DATA:
      return "Could not get access to 'data' directory or 'data.pmp' file in the working directory.";
    case MOUNT_NO_SAVED_AREA:
      return "Write access to the current working directory is required..";
    case MOUNTED:
      break;
  }
  return "";
}

void Delete_Game_File_Manager() {
  delete theManager;
  // Cleared so that Get gives null afterwards and a second call deletes a null pointer, which does
  // nothing.
  theManager = nullptr;
}

File *Game_file_manager::Open_Narrow(const std::string_view name, const bool allowWorkingDirectory, const bool read,
                                     const bool write, const bool create, const bool intoData) {
  return Open(Ansi_To_Wide(name), allowWorkingDirectory, read, write, create, intoData);
}

File *Game_file_manager::Open(const std::wstring &name, const bool allowWorkingDirectory, const bool read,
                              const bool write, const bool create, const bool intoData) {
  if (name.empty()) {
    return nullptr;
  }
  File *const found = write || create ? Open_For_Writing(name, read, write, create, intoData)
                                      : Open_For_Reading(name, read);
  if (found != nullptr) {
    return found;
  }
  // With data mounted, a file missing from the areas stays missing unless the caller allows the
  // root folder. Without data, the root folder is asked regardless.
  if (!allowWorkingDirectory && !dataList.Members().empty()) {
    return nullptr;
  }
  return workingList.Open(name, read, write, create);
}

File *Game_file_manager::Open_For_Writing(const std::wstring &name, const bool read, const bool write,
                                          const bool create, const bool intoData) {
  if (intoData) {
    return dataList.Open(name, read, write, create);
  }
  File *const saved = savedList.Open(name, read, write, create);
  // A failed create ends here: the copy below is for changing an existing file, and a new file
  // needs no old contents.
  if (saved != nullptr || create) {
    return saved;
  }
  // Copy on write: the data stays as shipped and the copy in the saved
  // area is what the writer changes.
  File *const original = dataList.Open(name, true, false, false);
  if (original == nullptr) {
    return nullptr;
  }
  savedList.Import(*original, &name);
  original->Release();
  // Opened without create, so the writer gets the imported copy and not a new empty file.
  return savedList.Open(name, read, write, false);
}

File *Game_file_manager::Open_For_Reading(const std::wstring &name, const bool read) {
  // An open that does not ask to read, such as a test for existence, must not move the file into
  // the cache.
  if (cacheMounted && read) {
    File *const cached = Open_Through_Cache(name);
    if (cached != nullptr) {
      return cached;
    }
  }
  File *const data = dataList.Open(name, read, false, false);
  if (data != nullptr) {
    return data;
  }
  return savedList.Open(name, read, false, false);
}

File *Game_file_manager::Open_Through_Cache(const std::wstring &name) {
  // Both files are opened before anything is decided, so every way out has to release whichever
  // one it does not return.
  File *const original = dataList.Open(name, true, false, false);
  File *const cached = cacheList.Open(name, true, false, false);
  // The data gives a file up once the cache holds it (a data pack drops it
  // from its directory): the copy is then all there is.
  if (original == nullptr || (cached != nullptr && Is_Copy_Of(*cached, *original))) {
    if (original != nullptr) {
      original->Release();
    }
    // Null when neither list has the file; Open_For_Reading then goes on to the data and the saved
    // area.
    return cached;
  }
  // A copy cut short by a full disk, or left from other data, is no copy:
  // it goes, and the data is copied again.
  if (cached != nullptr) {
    cached->Release();
    cacheList.Delete_File(name, false, true);
  }
  File *copy = cacheList.Import(*original, &name) ? cacheList.Open(name, true, false, false) : nullptr;
  // The import's own result is not enough: the new copy is compared as well, so 600 bytes copied
  // out of 1000 are rejected by size.
  if (copy != nullptr && !Is_Copy_Of(*copy, *original)) {
    copy->Release();
    copy = nullptr;
  }
  // The data gives the file up only once the cache holds it whole: a cache
  // that cannot be written must not make a data file disappear, and the
  // data is read instead.
  if (copy == nullptr) {
    return original;
  }
  original->Release();
  dataList.Delete_File(name, true, true);
  return copy;
}

bool Game_file_manager::Is_Copy_Of(File &copy, File &original) {
  if (copy.Get_Size() != original.Get_Size()) {
    return false;
  }
  File_Time copyTime = 0;
  // Once the original has a time, the copy must have one too and it must be equal; a copy without
  // a time is rejected.
  File_Time originalTime = 0;
  // A source that keeps no time is matched by its size alone.
  return !original.Get_Time(originalTime) || (copy.Get_Time(copyTime) && copyTime == originalTime);
}

std::unique_ptr<File_search> Game_file_manager::Find_Files(const std::wstring &pattern, const bool recursive,
                                                           const bool files, const bool directories) {
  return searchList.Search(pattern, recursive, files, directories);
}

bool Game_file_manager::Rename_Saved_File(const std::wstring &oldName, const std::wstring &newName) {
  return savedList.Rename(oldName, newName);
}

bool Game_file_manager::Replace_Saved_File(const std::wstring &oldName, const std::wstring &newName) {
  return savedList.Replace(oldName, newName);
}

int32_t Game_file_manager::Delete_Saved_File(const std::wstring &name) {
  return savedList.Delete_File(name, true, true);
}

File_source *Game_file_manager::Make_Source(const std::wstring &name, File_source *const parent, const bool polled,
                                            const bool readOnly) {
  if (name.find(L'+') != std::wstring::npos) {
    Multiple_file_source *const list = new Multiple_file_source(*this, readOnly);
    size_t from = 0;
    for (;;) {
      const size_t plus = name.find(L'+', from);
      // For "a+b" the first pass takes "a" and sets from to 2. The second finds no further '+',
      // and the huge count given to substr is cut at the end of the name, leaving "b".
      list->Add_Source(Make_Source(name.substr(from, plus - from), parent, polled, readOnly));
      if (plus == std::wstring::npos) {
        return list;
      }
      from = plus + 1;
    }
  }
  // An empty part of a '+' list names nothing (not the parent itself).
  if (name.empty()) {
    return nullptr;
  }
  if (parent != nullptr) {
    return Make_Pack_Or_Subdirectory(name, *parent, polled, readOnly);
  }
  return Make_Folder_Source(name, polled, readOnly);
}

File_source *Game_file_manager::Make_Pack_Or_Subdirectory(const std::wstring &name, File_source &parent,
                                                          const bool polled, const bool readOnly) {
  // Opening comes first because the name alone does not tell a pack from a directory. If no file
  // opens, or it is not a valid pack, the same name is tried as a subdirectory.
  File *const file = parent.Open(name, true, !readOnly, false);
  if (file != nullptr) {
    // The pack takes over the reference to the file, so there is no Release here, not even when
    // the pack is refused and deleted.
    File_source_pack_file *const pack = new File_source_pack_file(*this, file, readOnly);
    if (pack->Is_Valid()) {
      return pack;
    }
    delete pack;
  }
  return parent.Open_Subdirectory(name, polled, readOnly);
}

File_source *Game_file_manager::Make_Folder_Source(const std::wstring &name, const bool polled,
                                                   const bool readOnly) {
  const std::wstring absolute = Host_Folder_Path(root, name);
  if (absolute.empty()) {
    return nullptr;
  }
  File_source *source = nullptr;
  if (polled) {
    source = new File_source_local_directory_polled(*this, name, absolute, readOnly);
  } else {
    source = new File_source_local_directory_unpolled(*this, name, absolute, readOnly);
  }
  // A constructor cannot return a failure, so the source reports it through Is_Valid and is
  // deleted here.
  if (!source->Is_Valid()) {
    delete source;
    return nullptr;
  }
  return source;
}

File_source *Game_file_manager::Make_Mounted_Source(const std::wstring &name, const bool readOnlyOnly) {
  if (!readOnlyOnly) {
    // A pack that cannot be opened for writing gives null here and is tried again read-only, so an
    // area on a write-protected disk can still be mounted.
    File_source *const writable = Make_Source(name, &workingList, false, false);
    if (writable != nullptr) {
      return writable;
    }
  }
  return Make_Source(name, &workingList, false, true);
}

bool Game_file_manager::Mount(Multiple_file_source &list, const std::wstring &name, const bool readOnlyOnly,
                              const bool packOnly) {
  bool added = false;
  if (!packOnly) {
    File_source *const plain = Make_Mounted_Source(name, readOnlyOnly);
    list.Add_Source(plain);
    added = plain != nullptr;
  }
  File_source *const pack = Make_Mounted_Source(name + L".pmp", readOnlyOnly);
  list.Add_Source(pack);
  // Either form is enough: "saved" mounts when the folder, "saved.pmp" or both exist. With
  // packOnly the pack name alone decides.
  return added || pack != nullptr;
}
