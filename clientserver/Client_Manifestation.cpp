/*
 * Carries out what the server orders for one object on the client: sounds, music, special effects,
 * a new blueprint or its destruction. Handle_Message picks a reader by message type; a reader with
 * a payload decodes it, checks the packet for an error and only then acts. Blueprint questions go
 * to Manifestor_Services, and markers, groups and effects to Manifestation_Presentation. Both are
 * looked up at the moment of use and may be absent, in which case the step that needs them is
 * skipped. Each object has one sound link, and a sound aimed at another object plays through that
 * object's link.
 */
#include "clientserver/Client_Manifestation.h"
#include "clientserver/Client_Object_Parts.h"

#include "clientserver/Client.h"
#include "clientserver/Manifestation_Presentation.h"
#include "clientserver/Manifestor_Services.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Object_Message_Type.h"
#include "sound/Sound_Manager.h"
#include "sound/Sound_Switches.h"

namespace {

// Null both for an unknown id and while there is no client, so callers need one test for either
// case.
Client_Side_Object *Find_Target_Object(const int32_t networkId) {
  const Client *const client = Client::Instance();
  return client != nullptr ? client->Find_Object(networkId) : nullptr;
}

// A tag index on the wire, bounded by the size of its list.
int32_t Read_Tag(Network_Packet &packet, const int32_t tagCount) { return packet.Read_Ranged(0, tagCount); }

// Takes the counting method as a member pointer so that one null test serves every list. Without
// services the count is 0, which leaves 0 as both bounds of the ranged read.
int32_t Services_Count(int32_t (Manifestor_Services::*count)() const) {
  const Manifestor_Services *const services = Manifestor_Services::Installed();
  return services != nullptr ? (services->*count)() : 0;
}

// The components travel as x, y, z, and the reads must keep that order. Errors are not tested
// here: the caller asks the packet once, after its last read.
Vec3<float> Read_Vector(Network_Packet &packet) {
  const float x = packet.Read_Float();
  const float y = packet.Read_Float();
  const float z = packet.Read_Float();
  return Vec3<float>{x, y, z};
}

}  // namespace

Client_Manifestation::Client_Manifestation(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Client_Side_Object(networkId), blueprint(blueprint) {
  soundLink.owner = blueprint;
}

// The kinds are meant to delete their markers themselves; whatever is left
// is deleted here so that none outlives the object on the view.
Client_Manifestation::~Client_Manifestation() {
  soundLink.Release();
  Remove_All_Indicators();
}

// The tag is ignored here: one blueprint has one map for all its sounds. A kind that chooses by
// tag overrides this, and Source_For_Target passes the tag along for that purpose.
const Sound_Chooser *Client_Manifestation::Sound_Map_For(int32_t) const {
  const Manifestor_Services *const services = Manifestor_Services::Installed();
  return services != nullptr && blueprint != nullptr ? services->Sound_Map_Of(*blueprint) : nullptr;
}

// The object that received the message need not be the one heard: Source_For_Target chooses whose
// link is used and prepares its sound map. From there on, position and voice are those of the
// source, not of this object.
void Client_Manifestation::Play_Sound(const int32_t soundTag, const int32_t flag, const int32_t targetId) {
  Sound_Manager *const manager = Sound_Manager::Instance();
  if (!Sound_Switches::Sound_On() || manager == nullptr) {
    return;
  }
  Client_Manifestation *const source = Source_For_Target(soundTag, targetId);
  if (source == nullptr) {
    return;
  }
  Sound_Source_Link &link = source->soundLink;
  // A link that already has a voice is left playing.
  if (link.soundMap == nullptr || link.voice != nullptr) {
    return;
  }
  // An object on the map is heard where it stands.
  if (const Vec3<float> *const position = source->Sound_Position()) {
    // The position is passed by reference from the source itself, which is why Sound_Position must
    // point to something the object keeps while it lives.
    manager->Register_Object_Source(soundTag, link, *position, flag);
  } else {
    manager->Register_Source(soundTag, link, flag);
  }
}

// The manifestation whose link a sound aimed at the target plays from, its
// link's sound map set while it has no voice; null when nothing may play.
Client_Manifestation *Client_Manifestation::Source_For_Target(const int32_t soundTag, const int32_t targetId) {
  if (targetId == OWN_SOURCE) {
    // The map is replaced only while the link is silent, so a playing voice keeps the map it was
    // started with.
    if (soundLink.voice == nullptr) {
      soundLink.soundMap = Sound_Map_For(soundTag);
    }
    // Returned even if no sound map was found; Play_Sound tests the map and gives up there.
    return this;
  }
  Client_Side_Object *const target = Find_Target_Object(targetId);
  if (target == nullptr) {
    return nullptr;
  }
  Manifestation_Presentation *const presentation = Manifestation_Presentation::Installed();
  // Only a target with a physical part can be hidden on the landscape. Without a presentation the
  // question cannot be asked, and the target counts as visible.
  if (Part_Of<Client_Side_Object>(*target, PHYSICAL_OBJECT_ID) != nullptr &&
      presentation != nullptr && presentation->Is_Hidden_On_Landscape(*target)) {
    return nullptr;
  }
  Client_Manifestation *const asManifestation = Part_Of<Client_Manifestation>(*target, CLIENT_MANIFESTATION_ID);
  Client_Manifestation *source = asManifestation;
  if (Part_Of<Client_Side_Object>(*target, GROUP_ID) != nullptr) {
    // Replaces the group's own manifestation as the source. An empty answer, or no presentation,
    // leaves the group silent.
    source = presentation != nullptr ? presentation->First_Group_Member(*target) : nullptr;
  }
  if (source == nullptr) {
    return nullptr;
  }
  // A group's sounds come from its own map, played by its first member.
  if (source->soundLink.voice == nullptr) {
    // Asks the target, not the chosen source, for the map. For a plain object the two are the
    // same; for a group the member's link gets the group's map. A target without a manifestation
    // part gives null, and Play_Sound then plays nothing.
    source->soundLink.soundMap = asManifestation != nullptr ? asManifestation->Sound_Map_For(soundTag) : nullptr;
  }
  return source;
}

// Reaches only this object's own link. A sound that Play_Sound started on another target's link is
// stopped through that target.
void Client_Manifestation::Stop_Sound() {
  Sound_Manager *const manager = Sound_Manager::Instance();
  if (Sound_Switches::Sound_On() && manager != nullptr && soundLink.voice != nullptr) {
    manager->Stop_Source_Voice(soundLink);
  }
}

void Client_Manifestation::Play_Music(const int32_t musicTag) { Start_Music(musicTag, true); }

void Client_Manifestation::Set_Music(const int32_t musicTag) { Start_Music(musicTag, false); }

// Shared path of Play_Music and Set_Music, which differ only in the manager call at the end: now
// plays the file, otherwise the track is just set.
void Client_Manifestation::Start_Music(const int32_t musicTag, const bool now) {
  Sound_Manager *const manager = Sound_Manager::Instance();
  const Manifestor_Services *const services = Manifestor_Services::Installed();
  if (!Sound_Switches::Music_On() || manager == nullptr || services == nullptr || blueprint == nullptr) {
    return;
  }
  const std::string track = services->Pick_Music_Track(*blueprint, musicTag);
  // No track for this tag leaves the current music as it is.
  if (track.empty()) {
    return;
  }
  if (now) {
    manager->Play_Music_File(track, 0);
  } else {
    manager->Set_Music_Track(track, 0);
  }
}

// Music is not tied to a link as sounds are: the call names no object, so it does not matter which
// object started the music.
void Client_Manifestation::Stop_Music() {
  Sound_Manager *const manager = Sound_Manager::Instance();
  if (Sound_Switches::Music_On() && manager != nullptr) {
    manager->Stop_Music();
  }
}

void Client_Manifestation::Fade_Out_Music() {
  Sound_Manager *const manager = Sound_Manager::Instance();
  if (Sound_Switches::Music_On() && manager != nullptr) {
    manager->Fade_Out_Music();
  }
}

// Uses the object's own link, but unlike Play_Sound does not look for a voice already on it; that
// is left to the manager.
void Client_Manifestation::Play_Streamed_Sound(Sound_Handle *const sound) {
  Sound_Manager *const manager = Sound_Manager::Instance();
  if (Sound_Switches::Sound_On() && manager != nullptr && sound != nullptr) {
    manager->Play_Streamed_Sound(*sound, soundLink);
  }
}

// Answers for the parts this class supplies itself. An unknown id also clears the caller's
// pointer, so it never keeps a stale value.
bool Client_Manifestation::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == CLIENT_MANIFESTATION_ID) {
    *part = this;
    return true;
  }
  // The cast is needed because Client_Side_Object is a virtual base and may lie at another address
  // than this. A void pointer keeps no type, so it must already hold the address of the part asked
  // for.
  if (interfaceId == CLIENT_SIDE_OBJECT_ID) {
    *part = static_cast<Client_Side_Object *>(this);
    return true;
  }
  *part = nullptr;
  return false;
}

// Every payload is read whole before anything changes, also when sound or
// music is off, so that a message cut short changes nothing and the frame
// reader learns of it.
bool Client_Manifestation::Handle_Message(const uint8_t type, Network_Packet &packet) {
  // False means either a type not handled here or a payload that could not be read. A message that
  // was read but had nothing to act on still answers true.
  switch (type) {
    case MESSAGE_OBJECT_DESTROYED:
      return Read_Destroyed();
    case MESSAGE_SPECIAL_EFFECT_AT:
      return Read_Effect_At(packet);
    case MESSAGE_BLUEPRINT_CHANGED:
      return Read_Blueprint_Change(packet);
    case MESSAGE_PLAY_SOUND:
      return Read_Sound(packet, 0);
    case MESSAGE_PLAY_SOUND_FLAGGED:
      return Read_Sound(packet, 1);
    case MESSAGE_PLAY_MUSIC:
    case MESSAGE_SET_MUSIC:
      return Read_Music(packet, type);
    case MESSAGE_SPECIAL_EFFECT_ON:
      return Read_Effect_On(packet);
    case MESSAGE_SPECIAL_EFFECT_BETWEEN:
      return Read_Effect_Between(packet);
    case MESSAGE_STOP_SOUND:
      Stop_Sound();
      return true;
    case MESSAGE_STOP_MUSIC:
      Stop_Music();
      return true;
    case MESSAGE_FADE_OUT_MUSIC:
      Fade_Out_Music();
      return true;
    default:
      return false;
  }
}

bool Client_Manifestation::Read_Destroyed() {
  // A repeated message is accepted without effect, so On_Destroyed is not called a second time
  // from here.
  if (Is_Destroyed()) {
    return true;
  }
  // Marked first, so the marker removal, the groups and On_Destroyed all meet an object that
  // already counts as destroyed.
  Mark_Destroyed();
  Remove_All_Indicators();
  if (Manifestation_Presentation *const presentation = Manifestation_Presentation::Installed()) {
    presentation->Remove_From_Groups(*this);
  }
  On_Destroyed();
  return true;
}

bool Client_Manifestation::Read_Blueprint_Change(Network_Packet &packet) {
  const int32_t index = packet.Read_Ranged(0, Services_Count(&Manifestor_Services::Blueprint_Count));
  if (packet.Has_Error()) {
    return false;
  }
  const Manifestor_Services *const services = Manifestor_Services::Installed();
  // The blueprint already in use is not set again, which spares the kind's Set_Blueprint and the
  // display settings.
  if (services == nullptr || index == Blueprint_Index()) {
    return true;
  }
  Manifestor_Blueprint *const newBlueprint = services->Manifestor_At(index);
  if (newBlueprint == nullptr) {
    return true;
  }
  // Goes to the concrete kind, which keeps the pointer through Store_Blueprint. The display
  // settings follow afterwards, and only for an object with a physical part.
  Set_Blueprint(newBlueprint);
  Manifestation_Presentation *const presentation = Manifestation_Presentation::Installed();
  if (presentation != nullptr && Part_Of<Client_Side_Object>(*this, PHYSICAL_OBJECT_ID) != nullptr) {
    presentation->Take_Over_Display_Settings(*this, *newBlueprint);
  }
  return true;
}

bool Client_Manifestation::Read_Sound(Network_Packet &packet, const int32_t flag) {
  // The tag comes before the target id on the wire. OWN_SOURCE, -1, as the target means this
  // object itself.
  const int32_t soundTag = Read_Tag(packet, Services_Count(&Manifestor_Services::Sound_Tag_Count));
  const int32_t targetId = packet.Read_Int32();
  if (packet.Has_Error()) {
    return false;
  }
  if (Sound_Switches::Sound_On()) {
    Play_Sound(soundTag, flag, targetId);
  }
  return true;
}

bool Client_Manifestation::Read_Music(Network_Packet &packet, const uint8_t type) {
  const int32_t musicTag = Read_Tag(packet, Services_Count(&Manifestor_Services::Music_Tag_Count));
  if (packet.Has_Error()) {
    return false;
  }
  if (Sound_Switches::Music_On()) {
    if (type == MESSAGE_PLAY_MUSIC) {
      Play_Music(musicTag);
    } else {
      Set_Music(musicTag);
    }
  }
  return true;
}

// Null without services, without a blueprint or when the lookup finds nothing; the effect readers
// then show nothing but still accept the message.
Animation_resource *Client_Manifestation::Special_Effect(const int32_t specialEffectTag) const {
  const Manifestor_Services *const services = Manifestor_Services::Installed();
  return services != nullptr && blueprint != nullptr ? services->Find_Special_Effect(*blueprint, specialEffectTag)
                                                     : nullptr;
}

bool Client_Manifestation::Read_Effect_At(Network_Packet &packet) {
  const int32_t tag = Read_Tag(packet, Services_Count(&Manifestor_Services::Special_Effect_Tag_Count));
  const Vec3<float> position = Read_Vector(packet);
  const float yaw = packet.Read_Float();
  const float pitch = packet.Read_Float();
  if (packet.Has_Error()) {
    return false;
  }
  Animation_resource *const model = Special_Effect(tag);
  Manifestation_Presentation *const presentation = Manifestation_Presentation::Installed();
  if (model != nullptr && presentation != nullptr) {
    // The presentation is told which object, message and tag the effect belongs to before it is
    // shown; the other two effect readers keep the same order.
    presentation->Effect_Message(*this, MESSAGE_SPECIAL_EFFECT_AT, tag, model);
    presentation->Show_Effect_At(*model, position, yaw, pitch);
  }
  return true;
}

bool Client_Manifestation::Read_Effect_On(Network_Packet &packet) {
  const int32_t tag = Read_Tag(packet, Services_Count(&Manifestor_Services::Special_Effect_Tag_Count));
  const int32_t targetId = packet.Read_Int32();
  if (packet.Has_Error()) {
    return false;
  }
  Animation_resource *const model = Special_Effect(tag);
  Manifestation_Presentation *const presentation = Manifestation_Presentation::Installed();
  // The target may be unknown to this client; the message then counts as handled, since its
  // payload was read in full.
  Client_Side_Object *const target = Find_Target_Object(targetId);
  if (model == nullptr || presentation == nullptr || target == nullptr) {
    return true;
  }
  // Effects are attached only to targets with a physical part; for others neither presentation
  // call is made.
  if (Part_Of<Client_Side_Object>(*target, PHYSICAL_OBJECT_ID) != nullptr) {
    presentation->Effect_Message(*this, MESSAGE_SPECIAL_EFFECT_ON, tag, model);
    presentation->Attach_Effect(*model, *target);
  }
  return true;
}

// The effect stretches from A to B: placed at A, six units wide and as
// long as the distance, facing back along B to A.
bool Client_Manifestation::Read_Effect_Between(Network_Packet &packet) {
  const int32_t tag = Read_Tag(packet, Services_Count(&Manifestor_Services::Special_Effect_Tag_Count));
  const Vec3<float> a = Read_Vector(packet);
  const Vec3<float> b = Read_Vector(packet);
  if (packet.Has_Error()) {
    return false;
  }
  Animation_resource *const model = Special_Effect(tag);
  Manifestation_Presentation *const presentation = Manifestation_Presentation::Installed();
  if (model == nullptr || presentation == nullptr) {
    return true;
  }
  // Points from B to A, and its length is also the effect's third scale component. With A at (10,
  // 0, 0) and B at (4, 0, 8) it is (6, 0, -8) with length 10, so the scale is (6, 6, 10).
  const Vec3<float> direction{a.x - b.x, a.y - b.y, a.z - b.z};
  presentation->Effect_Message(*this, MESSAGE_SPECIAL_EFFECT_BETWEEN, tag, model);
  presentation->Show_Effect_Scaled(*model, a, Vec3<float>{6.0f, 6.0f, direction.Length()}, direction);
  return true;
}

void Client_Manifestation::Set_Controller(Client_Side_Object *const player) {
  // Compared before the base class takes the new player, while Controller still gives the old one.
  // Setting the same player again therefore leaves the object in its groups.
  if (player != Controller()) {
    if (Manifestation_Presentation *const presentation = Manifestation_Presentation::Installed()) {
      presentation->Remove_From_Groups(*this);
    }
  }
  Client_Side_Object::Set_Controller(player);
}

// Lets the groups holding this object react; a Client_Group keeps a disabled member in its parked
// list until On_Enabled reports it back.
void Client_Manifestation::On_Disabled() {
  if (Manifestation_Presentation *const presentation = Manifestation_Presentation::Installed()) {
    presentation->Notify_Groups_Disabled(*this);
  }
}

void Client_Manifestation::On_Enabled() {
  if (Manifestation_Presentation *const presentation = Manifestation_Presentation::Installed()) {
    presentation->Notify_Groups_Enabled(*this);
  }
}

int32_t Client_Manifestation::Blueprint_Index() const { return Manifestor_Services::Index_Of(blueprint); }

std::string Client_Manifestation::Blueprint_Name() const { return Manifestor_Services::Name_Of(blueprint); }

// The object is passed along with its blueprint, so the value can depend on this one object. It is
// 0 without services or a blueprint.
float Client_Manifestation::Attribute_Value(const int32_t valueTag) {
  const Manifestor_Services *const services = Manifestor_Services::Installed();
  return services != nullptr && blueprint != nullptr ? services->Value_Client(*blueprint, valueTag, *this) : 0.0f;
}

Indicator *Client_Manifestation::Add_Indicator(const int32_t indicatorId) {
  // The old marker goes first, even if no new one can be made; the id is then left without a
  // marker.
  Remove_Indicator(indicatorId);
  Manifestation_Presentation *const presentation = Manifestation_Presentation::Installed();
  Indicator *const indicator = presentation != nullptr ? presentation->Create_Indicator(*this, indicatorId) : nullptr;
  // Null is never stored, so an entry in the map always stands for a real marker and
  // Indicator_Count counts only those.
  if (indicator != nullptr) {
    indicators[indicatorId] = indicator;
  }
  return indicator;
}

bool Client_Manifestation::Remove_Indicator(const int32_t indicatorId) {
  const auto found = indicators.find(indicatorId);
  if (found == indicators.end()) {
    return false;
  }
  // Copied out before the erase, which invalidates the iterator. The entry is gone before the
  // marker is deleted, so no lookup during the deletion can return it.
  Indicator *const indicator = found->second;
  indicators.erase(found);
  if (Manifestation_Presentation *const presentation = Manifestation_Presentation::Installed()) {
    presentation->Delete_Indicator(indicator);
  }
  return true;
}

void Client_Manifestation::Remove_All_Indicators() {
  std::map<int32_t, Indicator *> removed;
  // The markers are moved to a local map first, so the loop does not walk the member map. A call
  // to Remove_Indicator during a deletion finds nothing and cannot disturb the iteration.
  removed.swap(indicators);
  Manifestation_Presentation *const presentation = Manifestation_Presentation::Installed();
  for (const auto &[id, indicator] : removed) {
    if (presentation != nullptr) {
      presentation->Delete_Indicator(indicator);
    }
  }
}

Indicator *Client_Manifestation::Find_Indicator(const int32_t indicatorId) const {
  const auto found = indicators.find(indicatorId);
  return found != indicators.end() ? found->second : nullptr;
}
