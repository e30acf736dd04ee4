/*
 * Reads a formation kind from the game-set files and answers which commands the interface offers
 * for it. Words it does not know pass to its two base kinds, which also keep the command list that
 * Get_Offered_Command filters by the leader's kind. The banner goes to the current game set under
 * the formation's own tag, so the pointer kept here does not own it.
 */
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
  // The second base is asked only when the first does not know the word, so a word known to both
  // goes to Manifestor_Blueprint.
  return Manifestor_Blueprint::Parse_Keyword(parser) || Order_Processor_Blueprint::Parse_Keyword(parser);
}

void Formation_Blueprint::Late_Resolve() { formationCommand = Command_Blueprint::Registry.Find_By_Name(Get_Name()); }

Command_Blueprint *Formation_Blueprint::Get_Offered_Command(const Manifestor_Blueprint *const leader,
                                                            const int32_t n) const {
  if (leader == nullptr || n < 0) {
    return nullptr;
  }
  // A leader whose kind takes no orders gives null here and is left with the commands every
  // formation offers.
  const auto *const leaderKind = dynamic_cast<const Order_Processor_Blueprint *>(leader);
  int32_t counted = 0;
  for (int32_t i = 0; i < Get_Offered_Command_Count(); ++i) {
    Command_Blueprint *const command = Order_Processor_Blueprint::Get_Offered_Command(i);
    const bool offered = command->Has_Flag(Command_Blueprint::ALWAYS_OFFERED_BY_FORMATION) ||
                         (leaderKind != nullptr && leaderKind->Offers_Command(command));
    // Only offered commands are counted. If the first and third of three commands are offered, n =
    // 1 skips the second without counting it and returns the third.
    if (offered && counted++ == n) {
      return command;
    }
  }
  return nullptr;
}

// The game set's indicator animations hold the banner from here on and give
// it back with the game set; a banner that does not load leaves them as they
// were.
void Formation_Blueprint::Parse_Represent_As(Text_File_Parser &parser) {
  std::string path;
  // Read before the checks below, so the parser moves past the path even when nothing can be
  // loaded.
  parser.Read_Quoted_String(path, CONSUME);
  Game_Set_Services *const services = Game_Set::Get_Services();
  Game_Set *const gameSet = Game_Set::Get_Current();
  if (services == nullptr || gameSet == nullptr) {
    return;
  }
  bannerAnimation = services->Load_Animation(Game_Set::Get_Root_Folder() + path, gameSet->Get_Textures_Folder());
  if (bannerAnimation != nullptr) {
    gameSet->Set_Indicator_Animation(bannerTag, bannerAnimation);
  }
}
