/*
 * Fills a table of near and far sound handles from game set lines and picks one handle from it on
 * request. A line's quoted tag becomes a one-byte number; its files are then opened at once or,
 * for MAP_SOUND_TAG_TO, left as a use with the SOUND block to be added at late resolve. Selection
 * goes from the tag to a count band to a pick within one list, and may then turn to the current
 * game set's global map. Each stored handle stands for one reference, released through the
 * services by the destructor.
 */
#include "gameset/Sound_Map.h"

#include "core/Text_File_Parser.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Game_Set_Services.h"
#include "gameset/Read_Declared_Name.h"
#include "gameset/Sound_Blueprint.h"
#include "gameset/Tick_Seeded_Pick.h"
#include "sound/Sound_Manager.h"

#include <string>

namespace {

// The list must not be empty, since the index is drawn from its size; both callers test that
// first.
Sound_Handle *Pick(const std::vector<Sound_Handle *> &sounds) { return sounds[Tick_Seeded_Pick(sounds.size())]; }

// A sound file of the game set's sound folder; null when it does not open.
Sound_Handle *Open_Sound_File(Text_File_Parser &parser) {
  std::string name;
  parser.Read_Quoted_String(name, CONSUME);
  const Game_Set *const gameSet = Game_Set::Get_Current();
  Game_Set_Services *const services = Game_Set::Get_Services();
  // The name is consumed by now, so the parser stands past it even when nothing can be opened.
  if (gameSet == nullptr || services == nullptr) {
    return nullptr;
  }
  return services->Get_Sound_Handle(gameSet->Get_Sounds_Folder() + name);
}

void Release(Sound_Handle *const sound) {
  if (Game_Set_Services *const services = Game_Set::Get_Services()) {
    services->Release_Sound(sound);
  }
}

}  // namespace

Sound_Map::~Sound_Map() {
  for (auto &[tag, bands] : tags) {
    for (auto &[limit, entry] : bands) {
      // A handle added twice stands in the lists twice and is released twice, once for each
      // reference taken over.
      for (Sound_Handle *const sound : entry.nearSounds) {
        Release(sound);
      }
      for (Sound_Handle *const sound : entry.farSounds) {
        Release(sound);
      }
    }
  }
}

void Sound_Map::Add_Near_Sound(Sound_Handle *const handle, const int32_t tag, const int32_t band) {
  // Tested before Entry, which creates a missing tag and band: a null handle must not leave an
  // empty band, which Has_Tag would report and a selection could land on.
  if (handle != nullptr) {
    Entry(tag, band).nearSounds.push_back(handle);
  }
}

void Sound_Map::Add_Far_Sound(Sound_Handle *const handle, const int32_t tag, const int32_t band) {
  if (handle != nullptr) {
    Entry(tag, band).farSounds.push_back(handle);
  }
}

// The global map ends every chain of fallbacks.
const Sound_Map *Sound_Map::Fallback() const {
  if (isGlobal) {
    return nullptr;
  }
  const Game_Set *const gameSet = Game_Set::Get_Current();
  const Sound_Map *const global = gameSet == nullptr ? nullptr : &gameSet->Get_Global_Sound_Map();
  // A global map that is not marked as global would otherwise ask itself without end.
  return global == this ? nullptr : global;
}

Sound_Handle *Sound_Map::Select_Sound(const int32_t tag, const int32_t count) const {
  const auto found = tags.find(tag);
  if (found != tags.end() && !found->second.empty()) {
    const Bands &bands = found->second;
    // A band's key is the highest count it serves. With bands 1, 5 and 20, a count of 3 gets band
    // 5; a count of 30 runs past the end and steps back to band 20.
    auto band = bands.lower_bound(count);
    if (band == bands.end()) {
      band = std::prev(bands.end());
    }
    // Only the chosen band is tried: if it holds far sounds alone, the global map is asked, not a
    // neighbouring band.
    if (!band->second.nearSounds.empty()) {
      return Pick(band->second.nearSounds);
    }
  }
  const Sound_Map *const global = Fallback();
  return global == nullptr ? nullptr : global->Select_Sound(tag, count);
}

Sound_Handle *Sound_Map::Select_Sound_For_Position(const int32_t tag, const int32_t count,
                                                   const Vec3<float> &position) const {
  const auto found = tags.find(tag);
  if (found != tags.end()) {
    const Bands &bands = found->second;
    if (bands.empty()) {
      return nullptr;
    }
    const auto band = bands.lower_bound(count);
    // No step back to the highest band here: with bands 1, 5 and 20, a count of 30 goes to the
    // global map.
    if (band != bands.end()) {
      const Sound_Manager *const manager = Sound_Manager::Instance();
      // Without a sound manager every position counts as far.
      const bool nearListener = manager != nullptr && manager->Is_Near_Listener(position);
      const std::vector<Sound_Handle *> &sounds = nearListener ? band->second.nearSounds : band->second.farSounds;
      if (!sounds.empty()) {
        return Pick(sounds);
      }
    }
  }
  const Sound_Map *const global = Fallback();
  return global == nullptr ? nullptr : global->Select_Sound_For_Position(tag, count, position);
}

int32_t Sound_Map::Tag_Number(const int32_t declaredIndex) {
  // Index 44 stays 44 and index 300 also becomes 44, so those two names share their entries; index
  // 255 becomes UNDECLARED_TAG.
  return declaredIndex < 0 ? UNDECLARED_TAG : declaredIndex % 256;
}

bool Sound_Map::Parse_Keyword(Text_File_Parser &parser, Named_Blueprint &owner) {
  switch (parser.Get_Keyword()) {
    case GSK_MAP_SOUND_TAG:
      Parse_Map_Sound_Tag(parser);
      return true;
    case GSK_SIMPLE_MAP_SOUND_TAG:
      Parse_Simple_Map_Sound_Tag(parser);
      return true;
    case GSK_MAP_SOUND_TAG_TO:
      Parse_Map_Sound_Tag_To(parser, owner);
      return true;
    case GSK_LOOPED_SOUND_TAG_TO:
      Parse_Looped_Sound_Tag_To(parser);
      return true;
    default:
      return false;
  }
}

bool Sound_Map::Parse_Global_Map_Sound_Tag(Text_File_Parser &parser) {
  Parse_Map_Sound_Tag(parser);
  return true;
}

// Tags travel in one byte with 255 for an undeclared name, so a name whose
// number wraps to 255 is as good as undeclared; reading stops there.
bool Sound_Map::Read_Tag(Text_File_Parser &parser, int32_t &tag) {
  tag = Tag_Number(Read_Declared_Name(parser, Game_Set::Sound_Tags));
  return tag != UNDECLARED_TAG;
}

void Sound_Map::Add_To_List(Sound_Handle *const handle, const int32_t tag, const int32_t band, const int32_t listWord) {
  if (listWord == GSK_NEAR) {
    Add_Near_Sound(handle, tag, band);
  } else if (listWord == GSK_FAR) {
    Add_Far_Sound(handle, tag, band);
  } else {
    // The reference was handed over with the call, so a handle that goes into no list has to be
    // given back here.
    Release(handle);
  }
}

void Sound_Map::Parse_Map_Sound_Tag(Text_File_Parser &parser) {
  int32_t tag = 0;
  if (!Read_Tag(parser, tag)) {
    return;
  }
  int32_t band = 0;
  parser.Read_Int(band, CONSUME);
  const int32_t listWord = parser.Read_Keyword(CONSUME);
  // Tested before the file is opened, so that no reference is taken for a line that adds nothing.
  if (listWord != GSK_NEAR && listWord != GSK_FAR) {
    return;
  }
  Add_To_List(Open_Sound_File(parser), tag, band, listWord);
}

void Sound_Map::Parse_Simple_Map_Sound_Tag(Text_File_Parser &parser) {
  int32_t tag = 0;
  if (Read_Tag(parser, tag)) {
    // As the only band, 1 serves any count in Select_Sound, but in Select_Sound_For_Position only
    // counts up to 1 near the listener.
    Add_Near_Sound(Open_Sound_File(parser), tag, 1);
  }
}

void Sound_Map::Parse_Map_Sound_Tag_To(Text_File_Parser &parser, Named_Blueprint &owner) {
  int32_t tag = 0;
  if (!Read_Tag(parser, tag)) {
    return;
  }
  int32_t band = 0;
  parser.Read_Int(band, CONSUME);
  const int32_t listWord = parser.Read_Keyword(CONSUME);
  std::string soundName;
  parser.Read_Quoted_String(soundName, CONSUME);
  // A name the registry does not hold by now records nothing. The list word is passed on
  // unchecked, as a use may carry any word.
  if (Sound_Blueprint *const sound = Sound_Blueprint::Registry.Find_By_Name(soundName)) {
    sound->Register_Use(tag, band, listWord, soundName, owner);
  }
}

// The files the SOUND block has read by now; its distances stay with it.
void Sound_Map::Parse_Looped_Sound_Tag_To(Text_File_Parser &parser) {
  int32_t tag = 0;
  if (!Read_Tag(parser, tag)) {
    return;
  }
  int32_t band = 0;
  parser.Read_Int(band, CONSUME);
  const int32_t listWord = parser.Read_Keyword(CONSUME);
  std::string soundName;
  parser.Read_Quoted_String(soundName, CONSUME);
  const Sound_Blueprint *const sound = Sound_Blueprint::Registry.Find_By_Name(soundName);
  Game_Set_Services *const services = Game_Set::Get_Services();
  if (sound == nullptr || services == nullptr || (listWord != GSK_NEAR && listWord != GSK_FAR)) {
    return;
  }
  for (const std::string &file : sound->Get_Files()) {
    // Each file brings its own reference, which Add_To_List passes on to the map.
    Add_To_List(services->Get_Sound_Handle(file), tag, band, listWord);
  }
}
