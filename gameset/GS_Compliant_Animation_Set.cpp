#include "gameset/GS_Compliant_Animation_Set.h"

#include "gameset/Folder_Listing_Cache.h"
#include "gameset/Game_Set.h"

namespace {

// "Walk02.Anim3" and "Walk.Anim3" both name the tag "Walk".
std::string Tag_Name_Of(const std::string &fileName) {
  const size_t end = fileName.find_first_of("0123456789.");
  return end == std::string::npos ? fileName : fileName.substr(0, end);
}

// The tag's number, or -1 when the name is no animation tag or lies beyond
// what a tag byte holds.
int32_t Find_Tag(const std::string &name) {
  const int32_t tag = Game_Set::Animation_Tags.Find(name, false);
  return tag > 254 ? -1 : tag;
}

}  // namespace

void GS_Compliant_Animation_Set::Load_Folder(const std::string &folder, const std::string &textureFolder,
                                             const bool overrideTags) {
  Folder_Listing_Cache unshared;
  Game_Set *const gameSet = Game_Set::Get_Current();
  Folder_Listing_Cache *const shared = gameSet == nullptr ? nullptr : gameSet->Get_Folder_Listings();
  Folder_Listing_Cache &listings = shared != nullptr ? *shared : unshared;
  Seen_Tags seen = {};
  Seen_Tags *const seenTags = overrideTags ? &seen : nullptr;
  Load_Files(folder, listings.Find_Files(folder, "*.Anim3"), textureFolder, seenTags);
  Load_Files(folder, listings.Find_Files(folder, "*.Mesh3"), textureFolder, seenTags);
}

void GS_Compliant_Animation_Set::Load_Files(const std::string &folder, const std::vector<std::string> &fileNames,
                                            const std::string &textureFolder, Seen_Tags *seen) {
  for (const std::string &fileName : fileNames) {
    Load_File(folder, fileName, textureFolder, seen);
  }
}

void GS_Compliant_Animation_Set::Load_File(const std::string &folder, const std::string &fileName,
                                           const std::string &textureFolder, Seen_Tags *seen) {
  const int32_t tag = Find_Tag(Tag_Name_Of(fileName));
  if (tag < 0) {
    return;
  }
  const uint8_t tagByte = static_cast<uint8_t>(tag);
  if (seen != nullptr && !(*seen)[tagByte]) {
    Remove_Animation(tagByte);
    (*seen)[tagByte] = true;
  }
  // A file that does not load is skipped; the cache reports it.
  Add_Animation(tagByte, folder + fileName, textureFolder);
}
