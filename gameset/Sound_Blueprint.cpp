#include "gameset/Sound_Blueprint.h"

#include "core/Text_File_Parser.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Game_Set_Services.h"
#include "gameset/Manifestor_Blueprint.h"
#include "gameset/Physical_Subtype_Blueprint.h"

namespace {

// The map a use fills: a variant's own, else its entity blueprint's.
Sound_Map *Sound_Map_Of(Named_Blueprint *const owner) {
  if (auto *const subtype = dynamic_cast<Physical_Subtype_Blueprint *>(owner)) {
    return &subtype->Get_Sound_Map();
  }
  if (auto *const manifestor = dynamic_cast<Manifestor_Blueprint *>(owner)) {
    return &manifestor->Get_Sound_Map();
  }
  return nullptr;
}

}  // namespace

Sound_Blueprint::Sound_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

bool Sound_Blueprint::Parse_Keyword(Text_File_Parser &parser) {
  switch (parser.Get_Keyword()) {
    case GSK_SOUND_FILE: {
      // Only named here: a file is opened when a use resolves it.
      std::string name;
      parser.Read_Quoted_String(name, CONSUME);
      const Game_Set *const gameSet = Game_Set::Get_Current();
      files.push_back((gameSet == nullptr ? std::string() : gameSet->Get_Sounds_Folder()) + name);
      return true;
    }
    case GSK_START_DIST:
      parser.Read_Float(placement.startDist, CONSUME);
      return true;
    case GSK_MUTE_DIST:
      parser.Read_Float(placement.muteDist, CONSUME);
      return true;
    case GSK_GRADIENT_START_DIST:
      parser.Read_Float(placement.gradientStartDist, CONSUME);
      return true;
    case GSK_VELOCITY:
      parser.Read_Float(placement.velocity, CONSUME);
      return true;
    case GSK_ROLLOFF:
      parser.Read_Int(placement.rolloff, CONSUME);
      return true;
    case GSK_GROUP:
      parser.Read_Int(group, CONSUME);
      return true;
    default:
      return Named_Blueprint::Parse_Keyword(parser);
  }
}

void Sound_Blueprint::Register_Use(const int32_t tag, const int32_t band, const int32_t listChoice,
                                   const std::string &soundName, Named_Blueprint &owner) {
  uses.push_back({&owner, soundName, listChoice, band, tag});
}

// A file shared by several SOUND blocks keeps the distances of the block
// resolved last. A use whose list word is neither NEAR nor FAR adds no
// sound, yet its files take this block's distances all the same.
void Sound_Blueprint::Late_Resolve() {
  Game_Set_Services *const services = Game_Set::Get_Services();
  if (services == nullptr) {
    return;
  }
  for (const Use &use : uses) {
    Sound_Map *const map = Sound_Map_Of(use.owner);
    for (const std::string &file : files) {
      Sound_Handle *const handle = services->Get_Sound_Handle(file);
      if (handle == nullptr) {
        continue;
      }
      services->Set_Sound_Placement(*handle, placement);
      if (map != nullptr && use.listChoice == GSK_NEAR) {
        map->Add_Near_Sound(handle, use.tag, use.band);
      } else if (map != nullptr && use.listChoice == GSK_FAR) {
        map->Add_Far_Sound(handle, use.tag, use.band);
      } else {
        services->Release_Sound(handle);
      }
    }
  }
}
