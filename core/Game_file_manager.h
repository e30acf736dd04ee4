#pragma once

#include "core/File_service.h"
#include "core/Multiple_file_source.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class File;
class File_search;
class File_source;

// Opens every file of the game by relative name over the data areas of one
// root folder: "data.pmp" (a pack, or a directory of that name; read only),
// "saved" and/or "saved.pmp" (the player's own files, "saved" made at start),
// "data_used" and/or "data_used.pmp" (an optional cache that data files move
// into on their first read, a copy being read only while it matches the
// data) and the root folder itself, asked last. Writing a data file writes a
// copy in the saved area; the data is never changed.
class Game_file_manager : public File_service {
 public:
  enum Mount_Result : int32_t {
    MOUNTED,
    // "data.pmp" is neither a pack nor a directory.
    MOUNT_NO_DATA,
    // Neither "saved" nor "saved.pmp" could be mounted, even read-only.
    MOUNT_NO_SAVED_AREA,
  };

  // root: the absolute or relative host path of the folder holding the areas.
  // Builds the lists; nothing is mounted before Mount_Areas.
  explicit Game_file_manager(const std::wstring &root);
  ~Game_file_manager() override;

  // Mounts the working folder, the cache, the data and the saved area, in
  // that order, stopping at the first area that is required and missing.
  Mount_Result Mount_Areas();

  // Makes and mounts the process's manager over root. On failure no manager
  // is left behind and the caller tells the player (Mount_Failure_Text) and
  // ends the program; the manager never ends it itself.
  static Mount_Result Start(const std::wstring &root);
  // The process's manager; null before a successful Start.
  static Game_file_manager *Get();
  // The player's message for a failed mount, shown under MOUNT_FAILURE_CAPTION.
  static const char *Mount_Failure_Text(Mount_Result result);
  static constexpr const char *MOUNT_FAILURE_CAPTION = "Quellvane Error";

  // A file holding one reference for the caller, or null. name is the game's
  // relative, backslash-separated name. Reads look in the cache (moving a data
  // file into it on first read), the data and then the saved area; writes go
  // to the saved area (or the data when intoData is set), a data file being
  // copied there first unless create is set. The root folder itself is asked
  // last, only when allowWorkingDirectory is set or no data is mounted.
  File *Open(const std::wstring &name, bool allowWorkingDirectory, bool read, bool write, bool create,
             bool intoData);
  // Open by an 8-bit name in the game's ANSI code page, as the game's own
  // text files and the sound system name their files.
  File *Open_Narrow(std::string_view name, bool allowWorkingDirectory, bool read, bool write, bool create,
                    bool intoData);
  // A search over the data, the saved area and the cache; never the root folder.
  std::unique_ptr<File_search> Find_Files(const std::wstring &pattern, bool recursive, bool files, bool directories);
  bool Rename_Saved_File(const std::wstring &oldName, const std::wstring &newName);
  // Moves a saved file over another in one step: the old one stays whole
  // until the new one has taken its place.
  bool Replace_Saved_File(const std::wstring &oldName, const std::wstring &newName);
  // 1 deleted, 0 not found, -1 failed. Emptied directories go with the file.
  int32_t Delete_Saved_File(const std::wstring &name);

  // A source for name: with a parent, a pack file of that name inside it or
  // else its subdirectory; without, the folder name below the root. Names
  // joined by '+' give a list of their parts' sources, in order. Null when
  // nothing of that name exists.
  File_source *Make_Source(const std::wstring &name, File_source *parent, bool polled, bool readOnly);
  // Adds to list what exists of name (unless packOnly) and of name + ".pmp",
  // read-only when readOnlyOnly, else read-write where possible. True when
  // anything was added.
  bool Mount(Multiple_file_source &list, const std::wstring &name, bool readOnlyOnly, bool packOnly);

  // The host path of the root folder followed by "/data", for code that must
  // hand the operating system a real path.
  const std::wstring &Get_Data_Path() const { return dataPath; }
  bool Is_Cache_Mounted() const { return cacheMounted; }

 private:
  File_source *Make_Folder_Source(const std::wstring &name, bool polled, bool readOnly);
  File_source *Make_Pack_Or_Subdirectory(const std::wstring &name, File_source &parent, bool polled,
                                         bool readOnly);
  // A source of name inside the working list, read-only only when asked,
  // else read-write first and read-only second.
  File_source *Make_Mounted_Source(const std::wstring &name, bool readOnlyOnly);
  File *Open_For_Writing(const std::wstring &name, bool read, bool write, bool create, bool intoData);
  File *Open_For_Reading(const std::wstring &name, bool read);
  // The cache's copy of a data file, made on the first read; a copy is
  // taken only while its size and last-write time are the data's.
  File *Open_Through_Cache(const std::wstring &name);
  static bool Is_Copy_Of(File &copy, File &original);

  const std::wstring root;
  Multiple_file_source dataList;
  Multiple_file_source savedList;
  Multiple_file_source workingList;
  Multiple_file_source cacheList;
  Multiple_file_source searchList;
  bool cacheMounted = false;
  std::wstring dataPath;
};

// Ends the process's manager, writing back every pack it mounted.
void Delete_Game_File_Manager();
