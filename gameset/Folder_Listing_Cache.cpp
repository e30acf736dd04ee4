#include "gameset/Folder_Listing_Cache.h"

#include "core/File_search.h"
#include "core/Game_file_manager.h"
#include "core/Text_Encoding.h"
#include "gameset/Name_Registry.h"

#include <memory>

namespace {

std::vector<std::string> Search(const std::string &folder, const std::string_view pattern) {
  std::vector<std::string> names;
  Game_file_manager *const manager = Game_file_manager::Get();
  if (manager == nullptr) {
    return names;
  }
  const std::unique_ptr<File_search> search =
      manager->Find_Files(Ansi_To_Wide(folder + std::string(pattern)), false, true, false);
  if (search == nullptr) {
    return names;
  }
  while (const wchar_t *const name = search->Next(false, nullptr)) {
    // A name the game-set code page cannot spell names no file a game set
    // can refer to.
    std::string fileName;
    if (Wide_To_Ansi(name, fileName)) {
      names.push_back(std::move(fileName));
    }
  }
  return names;
}

}  // namespace

const std::vector<std::string> &Folder_Listing_Cache::Find_Files(const std::string &folder,
                                                                 const std::string_view pattern) {
  // Patterns begin with a wildcard, which no folder name holds, so the
  // joined text keys the pair without ambiguity.
  const std::string key = To_Lower_Ascii(folder) + std::string(pattern);
  const auto found = listings.find(key);
  if (found != listings.end()) {
    return found->second;
  }
  return listings.emplace(key, Search(folder, pattern)).first->second;
}
