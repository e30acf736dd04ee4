#include "gameset/GS_Compliant_Animation_Set.h"

#include "core/File_search.h"
#include "core/Game_file_manager.h"
#include "core/Text_Encoding.h"
#include "gameset/Game_Set.h"

#include <memory>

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
  Seen_Tags seen = {};
  Seen_Tags *const seenTags = overrideTags ? &seen : nullptr;
  Load_Files(folder, "*.Anim3", textureFolder, seenTags);
  Load_Files(folder, "*.Mesh3", textureFolder, seenTags);
}

void GS_Compliant_Animation_Set::Load_Files(const std::string &folder, const char *pattern,
                                            const std::string &textureFolder, Seen_Tags *seen) {
  Game_file_manager *const manager = Game_file_manager::Get();
  if (manager == nullptr) {
    return;
  }
  const std::unique_ptr<File_search> search = manager->Find_Files(Ansi_To_Wide(folder + pattern), false, true, false);
  if (search == nullptr) {
    return;
  }
  while (const wchar_t *const name = search->Next(false, nullptr)) {
    std::string fileName;
    if (Wide_To_Ansi(name, fileName)) {
      Load_File(folder, fileName, textureFolder, seen);
    }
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
