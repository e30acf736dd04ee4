#pragma once

#include <string>
#include <vector>

struct _FcConfig;

// The system's font configuration, read so that nothing it names can hold
// the game. Left to itself the font library reads every file the
// configuration includes, opens the cache files of its cache folders and,
// when a folder's cache is stale, every file of its font folders, each for
// as long as it gives bytes: a pipe nobody writes holds it for ever, a
// device that never ends fills the memory. Here the game reads every
// configuration file itself, as a plain file of bounded size, and hands the
// library one text in which every include is replaced by what it names and
// every folder is an absolute path checked beforehand: a font folder that
// holds anything but plain files and folders is given file by file, without
// what is no plain file; a cache folder that holds such a thing is left out.
// The rest is used, and each thing left out is named.
class Font_configuration {
 public:
  // Far above any real configuration (the system's largest file is some
  // 40 KB, and a few files deep), low enough that what passes them is read
  // in a moment: the most one file may hold, and how many files deep one
  // may be included.
  static constexpr long MAX_FILE_BYTES = 1 << 20;
  static constexpr int MAX_INCLUDE_DEPTH = 32;

  struct Loaded {
    // Null when no configuration could be made; the caller destroys it.
    _FcConfig *config = nullptr;
    // One sentence for each thing left out, naming it and saying why.
    std::vector<std::string> skipped;
  };

  // The file FONTCONFIG_FILE names, else "fonts.conf", found where the
  // library looks for it; when there is no such file, or it does not
  // parse, the library's usual system and user folders. A file found that
  // is no plain file gives no configuration at all. The fonts of every
  // folder are read, from the caches where they are fresh.
  static Loaded Load();
};
