/*
 * Reads a marker's few keywords and manages the animation that represents it. Parse_Represent_As
 * loads the animation through the game set's services, Make_Stampdown_Preview builds a model from
 * it, and the destructor gives it back. Keywords that are not the marker's own pass to the order
 * processor and then to the entity base.
 */
#include "gameset/Marker_Blueprint.h"

#include "core/Text_File_Parser.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Game_Set_Services.h"
#include "gameset/Stampdown_Preview.h"
#include "v/Structures/Renderable.h"

#include <string>

// Manifestor_Of is left out because it takes no parser; its virtual base is constructed here
// instead.
Marker_Blueprint::Marker_Blueprint(Text_File_Parser &parser)
    : Manifestor_Blueprint(parser), Order_Processor_Blueprint(parser) {}

Marker_Blueprint::~Marker_Blueprint() {
  // The services can be absent by now, and then there is nothing to release the animation to.
  Game_Set_Services *const services = Game_Set::Get_Services();
  if (representation != nullptr && services != nullptr) {
    services->Release_Animation(representation);
  }
}

bool Marker_Blueprint::Parse_Keyword(Text_File_Parser &parser) {
  return Parse_Marker_Keyword(parser) || Order_Processor_Blueprint::Parse_Keyword(parser) ||
         Manifestor_Blueprint::Parse_Keyword(parser);
}

bool Marker_Blueprint::Parse_Marker_Keyword(Text_File_Parser &parser) {
  switch (parser.Get_Keyword()) {
    case GSK_REPRESENT_AS: Parse_Represent_As(parser); return true;
    // These two words are plain switches: their presence is enough, no argument is read, and no
    // keyword here turns them back.
    case GSK_REMOVE_WHEN_NOT_REFERENCED: removeWhenNotReferenced = true; return true;
    case GSK_SERVER_ONLY: sentToClients = false; return true;
    default: return false;
  }
}

// The first file that loads stays; later lines load nothing.
void Marker_Blueprint::Parse_Represent_As(Text_File_Parser &parser) {
  const Game_Set *const gameSet = Game_Set::Get_Current();
  Game_Set_Services *const services = Game_Set::Get_Services();
  // In each of these cases the path is left unread, though the keyword still counts as claimed.
  if (representation != nullptr || gameSet == nullptr || services == nullptr) {
    return;
  }
  std::string path;
  parser.Read_Quoted_String(path, CONSUME);
  representation = services->Load_Animation(Game_Set::Get_Root_Folder() + path, gameSet->Get_Textures_Folder());
}

std::unique_ptr<Renderable> Marker_Blueprint::Make_Stampdown_Preview() const {
  return Make_Stampdown_Preview_Of(representation);
}
