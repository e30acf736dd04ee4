#include "gameset/Formation_Blueprint.h"

#include "core/Text_File_Parser.h"
#include "gameset/Command_Blueprint.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Game_Set_Services.h"

#include <string>

Formation_Blueprint::Formation_Blueprint(Text_File_Parser &parser)
    : Manifestor_Blueprint(parser),
      Order_Processor_Blueprint(parser),
      bannerTag(Game_Set::Indicator_Tags.Add("Formation Banner")) {}

Formation_Blueprint::~Formation_Blueprint() { Release_Banner_Animation(); }

bool Formation_Blueprint::Parse_Keyword(Text_File_Parser &parser) {
  switch (parser.Get_Keyword()) {
    case GSK_DAMAGE_SHARE_PERCENTAGE:
      parser.Read_Float(damageSharePercentage, CONSUME);
      return true;
    case GSK_NUMBER_OF_DAMAGE_SHARERS:
      parser.Read_Int(numberOfDamageSharers, CONSUME);
      return true;
    case GSK_REPRESENT_AS:
      Parse_Represent_As(parser);
      return true;
    default:
      break;
  }
  return Manifestor_Blueprint::Parse_Keyword(parser) || Order_Processor_Blueprint::Parse_Keyword(parser);
}

void Formation_Blueprint::Late_Resolve() { formationCommand = Command_Blueprint::Registry.Find_By_Name(Get_Name()); }

void Formation_Blueprint::Parse_Represent_As(Text_File_Parser &parser) {
  std::string path;
  parser.Read_Quoted_String(path, CONSUME);
  Game_Set_Services *const services = Game_Set::Get_Services();
  const Game_Set *const gameSet = Game_Set::Get_Current();
  if (services == nullptr || gameSet == nullptr) {
    return;
  }
  Release_Banner_Animation();
  bannerAnimation = services->Load_Animation(Game_Set::Get_Root_Folder() + path, gameSet->Get_Textures_Folder());
}

// The game set offers no way yet to hand the banner to its indicator
// animations, so the formation owns the handle it loaded.
void Formation_Blueprint::Release_Banner_Animation() {
  Game_Set_Services *const services = Game_Set::Get_Services();
  if (bannerAnimation != nullptr && services != nullptr) {
    services->Release_Animation(bannerAnimation);
  }
  bannerAnimation = nullptr;
}
