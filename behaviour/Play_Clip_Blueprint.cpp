/*
 * Looks the clip up by name once, while the script line is parsed; each later send writes only the
 * clip's id, and that same id is added to the presented items of each player sent to.
 */
#include "behaviour/Play_Clip_Blueprint.h"

#include "clientserver/Network_Packet.h"
#include "core/Text_File_Parser.h"
#include "gameset/Clip_3D_Blueprint.h"
#include "players/Server_Player.h"

Play_Clip_Blueprint::Play_Clip_Blueprint(Text_File_Parser &parser) : Player_Message_Action_Blueprint(MESSAGE_OPEN_CLIP) {
  std::string name;
  parser.Read_Quoted_String(name, CONSUME);
  clip = Clip_3D_Blueprint::Registry.Find_By_Name(name);
  // Returns before the finder is read.
  if (clip == nullptr) {
    OK = false;
    return;
  }
  Read_Own_Finder(parser);
}

bool Play_Clip_Blueprint::Write_Fields(Server_Side_Object &, Network_Packet &packet) const {
  packet.Write_Int32(clip->Get_Id());
  return true;
}

void Play_Clip_Blueprint::Sent_To(Server_Player &player) const { player.Presented().Add(Presented_Items::CLIP, clip->Get_Id()); }
