#pragma once

#include "gameset/Animation_Set.h"

#include <array>
#include <string>
#include <vector>

// An animation set filled from the files of game-set folders, each file
// going to the animation tag its name begins with.
class GS_Compliant_Animation_Set : public Animation_Set {
 public:
  // Folder names end in a backslash. With overrideTags, every tag that the
  // folder holds files for is emptied once before its first file loads.
  // During a game-set load the folder is listed once for all the sets that
  // load it.
  void Load_Folder(const std::string &folder, const std::string &textureFolder, bool overrideTags);

 private:
  using Seen_Tags = std::array<bool, 256>;

  void Load_Files(const std::string &folder, const std::vector<std::string> &fileNames,
                  const std::string &textureFolder, Seen_Tags *seen);
  void Load_File(const std::string &folder, const std::string &fileName, const std::string &textureFolder,
                 Seen_Tags *seen);
};
