#include "gameset/Music_Map.h"

#include "core/Text_File_Parser.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Read_Declared_Name.h"
#include "gameset/Tick_Seeded_Pick.h"

// Tracks are kept by name only: a track is read when it plays, so one that
// is missing is heard as silence then, not refused now.
bool Music_Map::Parse_Keyword(Text_File_Parser &parser, Named_Blueprint &) {
  if (parser.Get_Keyword() != GSK_MAP_MUSIC_TAG) {
    return false;
  }
  const int32_t tag = Read_Declared_Name(parser, Game_Set::Music_Tags);
  const Game_Set *const gameSet = Game_Set::Get_Current();
  if (tag < 0 || gameSet == nullptr) {
    return true;
  }
  std::string file;
  parser.Read_Quoted_String(file, CONSUME);
  tracks[tag].push_back(gameSet->Get_Music_Folder() + file);
  return true;
}

std::string Music_Map::Pick_Track(const int32_t tag) const {
  const std::vector<std::string> &list = Get_Tracks(tag);
  return list.empty() ? std::string() : list[Tick_Seeded_Pick(list.size())];
}

const std::vector<std::string> &Music_Map::Get_Tracks(const int32_t tag) const {
  static const std::vector<std::string> none;
  const auto found = tracks.find(tag);
  return found == tracks.end() ? none : found->second;
}
