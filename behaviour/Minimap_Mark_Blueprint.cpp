/*
 * Reads the minimap marks from the script and sends them to the found players. A line is read in
 * two stages: the base constructor takes the position and colour, then the kind's own constructor
 * takes the timing and the finder, provided OK still holds. Execute works out the place, colour
 * and timing once and sends the same packet to each receiver that is a player.
 */
#include "behaviour/Minimap_Mark_Blueprint.h"

#include "clientserver/Network_Packet.h"
#include "clientserver/Network_Packet_Pool.h"
#include "clientserver/Server.h"
#include "clientserver/Server_Side_Object.h"
#include "core/Text_File_Parser.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Parse_Colour.h"
#include "gameset/Position_Determination_Blueprint.h"
#include "gameset/Value_Determination_Blueprint.h"
#include "gameset/Whole_Number.h"
#include "clientserver/Player_Colour_Table.h"
#include "players/Server_Player.h"
#include "v/Structures/Spatial.h"

Minimap_Mark_Blueprint::Minimap_Mark_Blueprint(Text_File_Parser &parser, const uint8_t messageType)
    : messageType(messageType), position(Position_Determination_Blueprint::Create_From_Parser(parser)) {
  // Clearing OK tells the kind's constructor to read no further.
  if (position == nullptr) {
    OK = false;
    return;
  }
  const int32_t word = parser.Read_Keyword(CONSUME);
  // From here on a set colourFinder makes Colour_For look the colour up at each execution;
  // fixedColour is then unused.
  if (word == GSK_PLAYER_COLOUR) {
    colourFinder = Read_Finder(parser);
    return;
  }
  // A word that names no colour leaves black, as everywhere colours are read.
  Colour colour;
  Parse_Colour_Word(word, parser, colour);
  // Packed from the high byte down as alpha, red, green, blue: 255, 16, 32, 48 become 0xFF102030.
  fixedColour = static_cast<uint32_t>(colour.Get_Alpha()) << 24 | static_cast<uint32_t>(colour.Get_Red()) << 16 |
                static_cast<uint32_t>(colour.Get_Green()) << 8 | colour.Get_Blue();
}

Minimap_Mark_Blueprint::~Minimap_Mark_Blueprint() = default;

uint32_t Minimap_Mark_Blueprint::Colour_For(Server_Side_Object &context) const {
  if (colourFinder == nullptr) {
    return fixedColour;
  }
  const Server_Finder_Result_List found = Find_With(colourFinder, &context);
  // Finding nothing gives 0, with the alpha byte 0 too, not the first player colour.
  if (found.empty()) {
    return 0;
  }
  const Server_Side_Object *const owner = found.front()->Owning_Player();
  void *part = nullptr;
  int32_t index = 0;
  // Without an owner, or with one that lacks the player part, the index stays 0 and the table's
  // first colour is used.
  if (owner != nullptr &&
      const_cast<Server_Side_Object *>(owner)->Query_Interface(Server_Side_Object::SERVER_PLAYER_ID, &part)) {
    index = static_cast<Server_Player *>(part)->Colour_Index();
  }
  // An index outside the table, such as -1 or PLAYER_COLOUR_COUNT, also falls back to entry 0.
  return Player_Colour_Table[index >= 0 && index < PLAYER_COLOUR_COUNT ? index : 0];
}

void Minimap_Mark_Blueprint::Execute(Server_Side_Object *const context) {
  Server *const server = Server::Instance();
  const Server_Finder_Result_List receivers = Find(context);
  if (server == nullptr || receivers.empty()) {
    return;
  }
  Spatial place;
  if (!position->Compute(*context, place)) {
    return;
  }
  // The lease must outlive the sends below, since packet is a reference to what it holds.
  const Network_Packet_Pool::Lease packetLease = Network_Packet_Pool::Of_This_Thread().Take();
  Network_Packet &packet = *packetLease;
  packet.Write_Bytes(&messageType, 1);
  packet.Write_Float(place.position.x);
  packet.Write_Float(place.position.y);
  packet.Write_Float(place.position.z);
  // The cast keeps the 32 bits as they are: 0xFF102030 travels as -15720400.
  packet.Write_Int32(static_cast<int32_t>(Colour_For(*context)));
  Write_Timing(*context, packet);
  for (Server_Side_Object *const receiver : receivers) {
    void *part = nullptr;
    if (receiver->Query_Interface(Server_Side_Object::SERVER_PLAYER_ID, &part)) {
      server->Send_To_Player(receiver, receiver->Network_Id(), packet);
    }
  }
}

Collapsing_Circle_On_Minimap_Blueprint::Collapsing_Circle_On_Minimap_Blueprint(Text_File_Parser &parser)
    : Minimap_Mark_Blueprint(parser, MESSAGE_MINIMAP_CIRCLE) {
  if (!OK) {
    return;
  }
  period = Value_Determination_Blueprint::Create_From_Parser(parser);
  // The repetitions are read only once the period has been, so the one null check below covers
  // both.
  repetitions = period != nullptr ? Value_Determination_Blueprint::Create_From_Parser(parser) : nullptr;
  if (repetitions == nullptr) {
    OK = false;
    return;
  }
  Read_Own_Finder(parser);
}

Collapsing_Circle_On_Minimap_Blueprint::~Collapsing_Circle_On_Minimap_Blueprint() = default;

void Collapsing_Circle_On_Minimap_Blueprint::Write_Timing(Server_Side_Object &context, Network_Packet &packet) const {
  // The period goes before the repetitions, the order in which the line gives them; both are
  // evaluated against the context of the action, not the receiver.
  packet.Write_Float(period->Evaluate_Server(context));
  packet.Write_Int32(Whole_Number(repetitions->Evaluate_Server(context)));
}

Show_Blinking_Dot_On_Minimap_Blueprint::Show_Blinking_Dot_On_Minimap_Blueprint(Text_File_Parser &parser)
    : Minimap_Mark_Blueprint(parser, MESSAGE_MINIMAP_DOT) {
  if (!OK) {
    return;
  }
  duration = Value_Determination_Blueprint::Create_From_Parser(parser);
  // A missing duration leaves the finder unread and the action marked as failed.
  if (duration == nullptr) {
    OK = false;
    return;
  }
  Read_Own_Finder(parser);
}

Show_Blinking_Dot_On_Minimap_Blueprint::~Show_Blinking_Dot_On_Minimap_Blueprint() = default;

void Show_Blinking_Dot_On_Minimap_Blueprint::Write_Timing(Server_Side_Object &context, Network_Packet &packet) const {
  packet.Write_Float(duration->Evaluate_Server(context));
}
