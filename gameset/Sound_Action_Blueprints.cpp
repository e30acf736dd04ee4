/*
 * Turns sound and music actions into messages for the objects a finder yields. The constructors
 * read the tag, where there is one, before the finders; Execute then runs the finders and sends to
 * each receiver. The sound actions build their messages in a packet leased from this thread's
 * pool, always with the type byte first, while the music tag actions leave the message to the
 * receiving object. The order of the writes is the message format, so it can't change without the
 * reader on the replica.
 */
#include "gameset/Sound_Action_Blueprints.h"

#include "clientserver/Network_Packet.h"
#include "clientserver/Network_Packet_Pool.h"
#include "clientserver/Object_Message_Type.h"
#include "clientserver/Server_Manifestation.h"
#include "clientserver/Server_Side_Object.h"
#include "gameset/Game_Set.h"
#include "gameset/Manifestor_Blueprint.h"
#include "gameset/Object_Places.h"
#include "gameset/Read_Declared_Name.h"
#include "gameset/Sound_Map.h"

namespace {

// The player's replica reads it; no other replica knows the type.
constexpr uint8_t MESSAGE_PLAY_SOUND_AT_POSITION = 202;

// Needs both a successful query and a non-null part, so either one failing counts as no.
bool Is_A(Server_Side_Object &object, const int32_t interfaceId) {
  void *part = nullptr;
  return object.Query_Interface(interfaceId, &part) && part != nullptr;
}

// The first object the finder found, when it is made from a blueprint; a
// sound needs a blueprint's sound map to come from.
Server_Side_Object *Sound_Source(const Server_Finder_Result_List &found) {
  if (found.empty() || !Is_A(*found.front(), Server_Manifestation::SERVER_MANIFESTATION_ID)) {
    return nullptr;
  }
  return found.front();
}

}  // namespace

bool Sound_Tag_Action_Blueprint::Read_Sound_Tag(Text_File_Parser &parser) {
  const int32_t declared = Read_Declared_Name(parser, Game_Set::Sound_Tags);
  if (declared < 0) {
    OK = false;
    return false;
  }
  // What is kept and sent is the sound map's number for the tag, not the index at which it was
  // declared.
  soundTag = Sound_Map::Tag_Number(declared);
  return true;
}

void Sound_Tag_Action_Blueprint::Write_Head(Network_Packet &packet, const uint8_t type) const {
  packet.Write_Bytes(&type, 1);
  // The upper bound comes from the declared tags, so the reader must use the same declarations to
  // get the same range.
  packet.Write_Ranged(soundTag, 0, Game_Set::Sound_Tags.Count());
}

// Both finders are read, so a bad first one still leaves the line read past.
Play_Sound_Blueprint::Play_Sound_Blueprint(Text_File_Parser &parser) {
  Read_Sound_Tag(parser);
  Read_Own_Finder(parser);
  listenerFinder = Read_Finder(parser);
}

void Play_Sound_Blueprint::Execute(Server_Side_Object *const context) {
  // The source is settled first: without one, the listeners' finder is not run and no packet is
  // leased.
  Server_Side_Object *const source = Sound_Source(Find(context));
  if (source == nullptr) {
    return;
  }
  const Server_Finder_Result_List listeners = Find_With(listenerFinder, context);
  const Network_Packet_Pool::Lease packetLease = Network_Packet_Pool::Of_This_Thread().Take();
  Network_Packet &packet = *packetLease;
  for (Server_Side_Object *const listener : listeners) {
    // One packet serves all listeners, so it is emptied before each message; otherwise a later
    // listener would also get the earlier messages.
    packet.Reset();
    Write_Head(packet, MESSAGE_PLAY_SOUND);
    packet.Write_Int32(source->Network_Id());
    listener->Send_Packet(packet);
  }
}

Play_Looped_Sound_Blueprint::Play_Looped_Sound_Blueprint(Text_File_Parser &parser) {
  Read_Sound_Tag(parser);
  Read_Own_Finder(parser);
  listenerFinder = Read_Finder(parser);
}

void Play_Looped_Sound_Blueprint::Execute(Server_Side_Object *const context) {
  Server_Side_Object *const source = Sound_Source(Find(context));
  if (source == nullptr) {
    return;
  }
  const Server_Finder_Result_List listeners = Find_With(listenerFinder, context);
  const Network_Packet_Pool::Lease packetLease = Network_Packet_Pool::Of_This_Thread().Take();
  Network_Packet &packet = *packetLease;
  for (Server_Side_Object *const listener : listeners) {
    packet.Reset();
    // Only the type byte sets this message apart from the one Play_Sound_Blueprint sends; tag and
    // source id follow in the same order.
    Write_Head(packet, MESSAGE_PLAY_SOUND_FLAGGED);
    packet.Write_Int32(source->Network_Id());
    listener->Send_Packet(packet);
  }
}

Play_Sound_At_Position_Blueprint::Play_Sound_At_Position_Blueprint(Text_File_Parser &parser) {
  // A refused tag ends the reading here, and the finder is left unread, unlike in the two
  // constructors above.
  if (Read_Sound_Tag(parser)) {
    Read_Own_Finder(parser);
  }
}

// Only players are sent the message: any other replica cannot read it, and
// a message its replica cannot read ends the client's reading of the frame.
void Play_Sound_At_Position_Blueprint::Execute(Server_Side_Object *const context) {
  const Server_Finder_Result_List listeners = Find(context);
  // The context is itself the source of the sound, so it must be a physical object to have a
  // place.
  if (context == nullptr || !Is_A(*context, Server_Side_Object::SERVER_PHYSICAL_OBJECT_ID)) {
    return;
  }
  void *part = nullptr;
  // The result of the query is not looked at: part starts as null, and the null test below catches
  // a context that is no manifestation.
  context->Query_Interface(Server_Manifestation::SERVER_MANIFESTATION_ID, &part);
  const auto *const manifestation = static_cast<Server_Manifestation *>(part);
  Vec3<float> position;
  float pitch = 0.0f;
  float heading = 0.0f;
  // The pointer tests must come before Spatial_Of, which fills position as the last condition.
  // Pitch and heading are only there for its signature and are not sent.
  if (manifestation == nullptr || manifestation->Blueprint() == nullptr ||
      !Spatial_Of(*context, position, pitch, heading)) {
    return;
  }
  const Network_Packet_Pool::Lease packetLease = Network_Packet_Pool::Of_This_Thread().Take();
  Network_Packet &packet = *packetLease;
  for (Server_Side_Object *const listener : listeners) {
    if (!Is_A(*listener, Server_Side_Object::SERVER_PLAYER_ID)) {
      continue;
    }
    packet.Reset();
    Write_Head(packet, MESSAGE_PLAY_SOUND_AT_POSITION);
    // The message names the blueprint and the place instead of the object's network id, so it
    // doesn't refer to the context object itself.
    packet.Write_Int32(manifestation->Blueprint()->Get_Id());
    packet.Write_Float(position.x);
    packet.Write_Float(position.y);
    packet.Write_Float(position.z);
    listener->Send_Packet(packet);
  }
}

Sound_Notice_Action_Blueprint::Sound_Notice_Action_Blueprint(Text_File_Parser &parser, const uint8_t type)
    : type(type) {
  Read_Own_Finder(parser);
}

void Sound_Notice_Action_Blueprint::Execute(Server_Side_Object *const context) {
  const Server_Finder_Result_List found = Find(context);
  const Network_Packet_Pool::Lease packetLease = Network_Packet_Pool::Of_This_Thread().Take();
  Network_Packet &packet = *packetLease;
  // Written once ahead of the loop, since the type byte is the whole message and is the same for
  // each receiver.
  packet.Write_Bytes(&type, 1);
  for (Server_Side_Object *const object : found) {
    object->Send_Packet(packet);
  }
}

Stop_Sound_Blueprint::Stop_Sound_Blueprint(Text_File_Parser &parser)
    : Sound_Notice_Action_Blueprint(parser, MESSAGE_STOP_SOUND) {}

Stop_Music_Blueprint::Stop_Music_Blueprint(Text_File_Parser &parser)
    : Sound_Notice_Action_Blueprint(parser, MESSAGE_STOP_MUSIC) {}

Fade_Stop_Music_Blueprint::Fade_Stop_Music_Blueprint(Text_File_Parser &parser)
    : Sound_Notice_Action_Blueprint(parser, MESSAGE_FADE_OUT_MUSIC) {}

Music_Tag_Action_Blueprint::Music_Tag_Action_Blueprint(Text_File_Parser &parser, const bool force) : force(force) {
  musicTag = Read_Declared_Name(parser, Game_Set::Music_Tags);
  // An undeclared tag leaves musicTag negative and the finder unread, with the action marked
  // invalid.
  if (musicTag < 0) {
    OK = false;
    return;
  }
  Read_Own_Finder(parser);
}

void Music_Tag_Action_Blueprint::Execute(Server_Side_Object *const context) {
  for (Server_Side_Object *const object : Find(context)) {
    if (!Is_A(*object, Server_Manifestation::SERVER_MANIFESTATION_ID)) {
      continue;
    }
    // Both actions share the search and the filter; force only chooses which of the object's two
    // send methods gets the tag.
    if (force) {
      object->Send_Force_Play_Music(musicTag);
    } else {
      object->Send_Play_Music(musicTag);
    }
  }
}

Play_Music_Blueprint::Play_Music_Blueprint(Text_File_Parser &parser) : Music_Tag_Action_Blueprint(parser, false) {}

Force_Play_Music_Blueprint::Force_Play_Music_Blueprint(Text_File_Parser &parser)
    : Music_Tag_Action_Blueprint(parser, true) {}
