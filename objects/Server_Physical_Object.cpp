/*
 * Gives a server object its body in the world: look and animation, the tile it stands on, sight
 * and idle bookkeeping, an attachment to a parent body, and the packets and save lines for these.
 * A new body gets its look in Add_Blueprint_Reactions and a loaded one from its keywords, with
 * Finish_Block filling gaps; Start then grounds it, puts it on a tile and enters it in the shared
 * lookups, which the destructor leaves again. An animation change goes into the model first and is
 * then sent, but Send_Animation stays silent until Write_Creation_State has told of the object.
 * The blueprint and the appearance may both be null, so the code tests them before use.
 */
#include "objects/Server_Physical_Object.h"

#include "clientserver/Client.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Network_Packet_Pool.h"
#include "clientserver/Server.h"
#include "clientserver/Time_Manager.h"
#include "core/Keyword_Table.h"
#include "core/Safe_Reference_Reason_Table.h"
#include "core/Text_File_Manipulator.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "gameset/Appearance_Blueprint.h"
#include "gameset/Game_Set.h"
#include "gameset/Physical_Object_Blueprint.h"
#include "gameset/Physical_Subtype_Blueprint.h"
#include "gameset/Well_Known_Item_Ids.h"
#include "objects/Client_Physical_Object.h"
#include "objects/Server_Item_Bearer.h"
#include "clientserver/CQuickObjectLookup.h"
#include "terrain/Landscape.h"
#include "terrain/Landscape_Tile.h"
#include "terrain/Server_Landscape.h"
#include "objects/Server_Terrain_Zone.h"

#include <algorithm>

namespace {

// The table is a function static because Add_Keyword_Tables hands out its address, which has to
// stay good after the call.
const Keyword_Table &Physical_Keywords() {
  using K = Server_Physical_Object;
  static const Keyword_Table table = {
      {K::KEYWORD_APPEARANCE, "APPEARANCE"},
      {K::KEYWORD_SCALE, "SCALE"},
      {K::KEYWORD_ANIMATION_STATE, "ANIMATION_STATE"},
      {K::KEYWORD_RENDERABLE, "RENDERABLE"},
      {K::KEYWORD_SELECTABLE, "SELECTABLE"},
      {K::KEYWORD_TARGETABLE, "TARGETABLE"},
      {K::KEYWORD_ANIMATION_PRESERVED, "ANIMATION_PRESERVED"},
      {K::KEYWORD_ATTACHMENT_OBJECT_ID, "ATTACHMENT_OBJECT_ID"},
      {K::KEYWORD_ATTACHMENT_TAG_ID, "ATTACHMENT_TAG_ID"},
      {K::KEYWORD_ATTACHMENT_UNIQUE_ID, "ATTACHMENT_UNIQUE_ID"},
      {K::KEYWORD_ATTACHMENT_REFERENCES, "ATTACHMENT_REFERENCES"},
  };
  return table;
}

// The reason is registered on first use and the same number serves afterwards. Adding, releasing
// and recognising the parent's back reference have to agree on it, or Release_Safe_Reference would
// not know the attachment as its own.
int32_t Attachment_Reason() {
  static const int32_t reason = Safe_Reference_Reason_Table::Register("Attachment Parent");
  return reason;
}

// Animation starts, holds and speed changes are stamped with this clock, and Update asks it
// whether an animation is done, so the times can be compared.
uint32_t Server_Milliseconds() { return Time_Manager::Server_Clock().Current_Milliseconds(); }

// Start asks for this interface to leave a missile at its own height instead of setting it on the
// ground.
constexpr int32_t SERVER_MISSILE_ID = 2018;

// A cycle longer than this many seconds (about 49 days) has no whole
// millisecond count.
constexpr float LONGEST_DURATION_SECONDS = 4294967.0f;

// The floats whose truncation a 32-bit integer holds: [-2^31, 2^31).
constexpr float LOWEST_INT32_FLOAT = -2147483648.0f;
// The bound is exclusive because a float cannot hold 2147483647; the largest float below 2^31 is
// 2147483520. The lowest bound is a power of two, held exactly, and so is inclusive.
constexpr float FIRST_FLOAT_PAST_INT32 = 2147483648.0f;

// The lower edges belong to the area and the upper ones do not: with minX 0 and maxX 100, an x of
// 0 is inside and 100 is outside. The height plays no part.
bool In_Play_Area(const Landscape &ground, const Vec3<float> &at) {
  const Landscape::Box &area = ground.Play_Area();
  // Written so that a coordinate that is not a number fails as well.
  return at.x >= area.minX && at.x < area.maxX && at.z >= area.minZ && at.z < area.maxZ;
}

// The result is a reference, so the two substitute names are statics. -1 stands for no tag and is
// tested before the range: -1 gives "<Invalid>", while -2 or a tag equal to the count gives "<Out
// Of Range>".
const std::string &Tag_Name(const int32_t tag) {
  static const std::string INVALID = "<Invalid>";
  static const std::string OUT_OF_RANGE = "<Out Of Range>";
  if (tag == -1) {
    return INVALID;
  }
  return tag < 0 || tag >= Game_Set::Appearance_Tags.Count() ? OUT_OF_RANGE : Game_Set::Appearance_Tags.Get(tag);
}

}  // namespace

// One set of switches is shared by the objects of this class. Read_Physical_Keyword files the
// saved values here under the network id, because the server object has no member for them.
Server_Physical_Object::Saved_Switches &Server_Physical_Object::Saved_Replica_Switches() {
  static Saved_Switches switches;
  return switches;
}

Server_Physical_Object::Server_Physical_Object(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Server_Persistent(networkId),
      Server_Manifestation(networkId, blueprint),
      Server_Collidable(networkId),
      physicalBlueprint(dynamic_cast<const Physical_Object_Blueprint *>(blueprint)) {
  // The cast gives null for a null blueprint or one of another kind. The model and the collision
  // settings then keep their initial values.
  if (physicalBlueprint != nullptr) {
    model.Set_Tilt_To_Terrain(physicalBlueprint->Get_Perpendicular_To_Landscape() ? 1 : 0);
    Set_Radius(physicalBlueprint->Get_Collidable() ? physicalBlueprint->Get_Bounding_Radius() : 0.0f);
    Set_Floats_On_Water(physicalBlueprint->Get_Floats_On_Water());
  }
}

// The tiles went with their landscape when it is no longer the current one.
// The bodies that see this one, or that it sees, hear nothing of its going.
Server_Physical_Object::~Server_Physical_Object() {
  if (Server_Landscape::Current() != nullptr) {
    for (Landscape_Tile *const tile : occupiedTiles) {
      tile->Remove_Occupant(this);
    }
  }
  // The sight, idle and lookup registries are shared and outlive this object, so it has to be
  // taken out of them here.
  Sight_Proximity::Forget(*this);
  Idle_Animation_Schedule::Instance().Unschedule_Idle(*this);
  CQuickObjectLookup::Instance().Remove(*this);
  // Clearing the parent releases the back reference that the parent holds to this object.
  Set_Attachment_Parent(nullptr);
}

void Server_Physical_Object::Leave_Tiles() {
  if (Server_Landscape::Current() != nullptr) {
    for (Landscape_Tile *const tile : occupiedTiles) {
      tile->Remove_Occupant(this);
    }
  }
  // The list is emptied even when the landscape is gone, since its tile pointers are dead then. A
  // later Stand_On finds no old tile and simply adds the object to the new one.
  occupiedTiles.clear();
}

bool Server_Physical_Object::Query_Interface(const int32_t interfaceId, void **const part) {
  // The pointer leaves as a void pointer, so the receiver must cast it back to exactly
  // Server_Physical_Object, as Read_Attachment_Parent does. With several bases, a cast to another
  // type would give a wrong address.
  if (interfaceId == SERVER_PHYSICAL_OBJECT_ID) {
    *part = this;
    return true;
  }
  if (interfaceId == SERVER_MANIFESTATION_ID) {
    return Server_Manifestation::Query_Interface(interfaceId, part);
  }
  return Server_Collidable::Query_Interface(interfaceId, part);
}

// --- Appearance and animation.

const Emulated_renderable &Server_Physical_Object::Model() const {
  // Position, pitch and heading are kept outside the model and copied in on each call. Code that
  // reads the member directly sees the pose of the last call.
  model.position = position;
  model.pitch = pitch;
  model.heading = heading;
  return model;
}

// Sets look and scale but starts no animation. Callers that need one start it afterwards, because
// Start_Animation looks the animation up in the appearance chosen here. The scale is computed
// afresh, so a second call can change the size of the body.
void Server_Physical_Object::Take_Appearance(const Appearance_Blueprint *const chosen) {
  appearance = chosen;
  Vec3<float> scale = physicalBlueprint != nullptr ? physicalBlueprint->Compute_Object_Scale() : Vec3<float>::One;
  if (appearance != nullptr) {
    appearance->Get_Owner().Apply_Scale(scale);
  }
  model.scale = scale;
}

// Changes the server's model and sends nothing, which lets the load code use it too. The state is
// recorded even without an appearance, when the model gets a null animation.
void Server_Physical_Object::Start_Animation(const uint8_t state, const bool loop, const uint32_t durationMs) {
  animationState = state;
  model.Set_Animation_Timed(appearance != nullptr ? appearance->Get_Animation_Or_Default(state) : nullptr,
                            Server_Milliseconds(), durationMs);
  if (!loop) {
    model.flags |= Emulated_renderable::PLAY_ONCE;
  }
}

void Server_Physical_Object::Play_Animation(const uint8_t state, const bool loop) {
  Start_Animation(state, loop);
  Send_Animation(true);
}

void Server_Physical_Object::Play_Animation_For_Duration(const uint8_t state, const float seconds, const bool loop) {
  // Written so that a time that is not a number fails as well.
  const bool timed = seconds >= 0.001f && seconds < LONGEST_DURATION_SECONDS;
  // 1.5 seconds become 1500 milliseconds. Times under a millisecond, past the longest duration or
  // not a number pass 0, meaning no length was given; the checks also keep the cast within 32
  // bits.
  Start_Animation(state, loop, timed ? static_cast<uint32_t>(seconds * 1000.0f) : 0);
  Send_Animation(true);
}

// Neither this nor Set_Animation_Speed sends anything. A replica learns of the change with the
// next packet that carries the animation state, for which Resend_Animation can be called.
void Server_Physical_Object::Hold_Animation_At(const float fraction) {
  model.Set_Hold_Percentage(Server_Milliseconds(), fraction);
}

void Server_Physical_Object::Set_Animation_Speed(const float speed) { model.Set_Speed(Server_Milliseconds(), speed); }

void Server_Physical_Object::Resend_Animation() const { Send_Animation(false); }

void Server_Physical_Object::Reset_Animation(const bool force) {
  // Force restarts an animation that is already the default one, but it does not override
  // animationPreserved.
  if ((animationState != STATE_DEFAULT || force) && !animationPreserved) {
    Play_Animation(STATE_DEFAULT, true);
  }
}

void Server_Physical_Object::Copy_Appearance(const Server_Physical_Object &other) {
  // Objects of one blueprint can share the appearance pointer. Otherwise the subtype of the same
  // name is looked up in this object's own blueprint, then the same tag within it, falling back to
  // that subtype's default. With no such subtype nothing changes, and the running animation goes
  // on.
  if (other.physicalBlueprint == physicalBlueprint) {
    appearance = other.appearance;
  } else {
    if (physicalBlueprint == nullptr || other.appearance == nullptr) {
      return;
    }
    const Physical_Subtype_Blueprint *const subtype =
        physicalBlueprint->Find_Subtype_By_Name(other.appearance->Get_Owner().Get_Name());
    if (subtype == nullptr) {
      return;
    }
    const Appearance_Blueprint *const tagged = subtype->Find_Appearance(other.appearance->Get_Tag());
    appearance = tagged != nullptr ? tagged : subtype->Get_Default_Appearance();
  }
  // Animations belong to the appearance, so the default one is looked up again in the new look and
  // started.
  Play_Animation(STATE_DEFAULT, true);
}

// The replica reads a bit first: 1 for an animation started anew.
void Server_Physical_Object::Write_Animation(Network_Packet &packet) const {
  // The started bit, the state byte and the packed state follow in the same order in
  // Send_Animation, after its message code. A change to one needs the same change in the other.
  packet.Write_Bit(true);
  packet.Write_Bytes(&animationState, 1);
  Pack_Animation_State(model, packet);
}

void Server_Physical_Object::Send_Animation(const bool started) const {
  // Before the creation state is written there is no replica to tell. Nothing is lost by
  // returning, since Write_Creation_State carries the animation as it stands then; this covers the
  // default animation started in Add_Blueprint_Reactions.
  if (!replicaCreated) {
    return;
  }
  const Network_Packet_Pool::Lease packetLease = Network_Packet_Pool::Of_This_Thread().Take();
  Network_Packet &packet = *packetLease;
  packet.Set_Time_Stamp(Server_Milliseconds());
  const uint8_t code = UPDATE_ANIMATION;
  packet.Write_Bytes(&code, 1);
  packet.Write_Bit(started);
  packet.Write_Bytes(&animationState, 1);
  Pack_Animation_State(model, packet);
  Send_Packet(packet);
}

void Server_Physical_Object::Switch_Appearance(const int32_t appearanceTag) {
  if (appearance == nullptr || appearance->Get_Tag() == appearanceTag) {
    return;
  }
  // The new look is sought within the present subtype. A tag the subtype lacks leaves the object
  // as it was and sends nothing.
  const Appearance_Blueprint *const switched = appearance->Get_Owner().Find_Appearance(appearanceTag);
  if (switched == nullptr) {
    return;
  }
  appearance = switched;
  // The new look may have an idle animation where the old one had none, or the other way round, so
  // the schedule is checked against it.
  Adjust_Idle_Schedule();
  const Network_Packet_Pool::Lease packetLease = Network_Packet_Pool::Of_This_Thread().Take();
  Network_Packet &packet = *packetLease;
  const uint8_t code = MESSAGE_APPEARANCE_TAG;
  packet.Write_Bytes(&code, 1);
  packet.Write_Ranged(appearanceTag, 0, Game_Set::Appearance_Tags.Count());
  Send_Packet(packet);
}

void Server_Physical_Object::Play_Animation_If_Idle(const uint8_t animationTag) {
  // An object in the middle of another animation is left alone. The tag must exist in the
  // appearance, because Start_Animation would otherwise put the default animation in its place. It
  // plays once, and Update then goes back to STATE_DEFAULT unless the animation is preserved.
  if (!Is_Idle() || (animationState != STATE_DEFAULT && animationState != STATE_IDLE) || appearance == nullptr ||
      appearance->Find_Animation(animationTag) == nullptr) {
    return;
  }
  Play_Animation(animationTag, false);
}

void Server_Physical_Object::Send_Flag(const uint8_t code, const bool flag) const {
  const Network_Packet_Pool::Lease packetLease = Network_Packet_Pool::Of_This_Thread().Take();
  Network_Packet &packet = *packetLease;
  const uint8_t bytes[2] = {code, static_cast<uint8_t>(flag ? 1 : 0)};
  packet.Write_Bytes(bytes, 2);
  Send_Packet(packet);
}

// The value is sent and not kept on the server, which is why Write_Replica_Switches has to ask the
// replica when saving. Set_Renderable and Set_Targetable work the same way.
bool Server_Physical_Object::Set_Selectable(const bool selectable) {
  Send_Flag(MESSAGE_SELECTABLE, selectable);
  return true;
}

bool Server_Physical_Object::Set_Renderable(const bool renderable) {
  Send_Flag(MESSAGE_RENDERABLE, renderable);
  return true;
}

bool Server_Physical_Object::Set_Targetable(const bool targetable) {
  Send_Flag(MESSAGE_TARGETABLE, targetable);
  return true;
}

int32_t Server_Physical_Object::Sight_Range() {
  void *part = nullptr;
  const int16_t item = Well_Known_Item_Ids::Get(Well_Known_Item_Ids::WK_ACTUAL_SIGHT_RANGE);
  // A negative item id means there is no such item to read. That case, and an object that bears no
  // items, give a range of 0.
  if (item < 0 || !Query_Interface(SERVER_ITEM_BEARER_ID, &part)) {
    return 0;
  }
  // The fraction is cut off below, so 7.9 gives 7. A float outside the 32-bit range gives 0,
  // because converting it to an integer is undefined in C++.
  const float range = static_cast<Server_Item_Bearer *>(part)->Get_Item(item);
  // Written so that a range that is not a number gives 0 as well.
  return range >= LOWEST_INT32_FLOAT && range < FIRST_FLOAT_PAST_INT32 ? static_cast<int32_t>(range) : 0;
}

float Server_Physical_Object::Bounding_Radius() const {
  return physicalBlueprint != nullptr ? physicalBlueprint->Get_Bounding_Radius() : 0.0f;
}

// --- Tiles.

bool Server_Physical_Object::Update_Map_Cell_At(const Vec3<float> &at) { return Stand_On(at, false); }

// Here the share events are raised while the object still stands on its old tile.
// Update_Map_Cell_At raises them once it stands on the new one.
bool Server_Physical_Object::Update_Map_Cell() { return Stand_On(position, true); }

// Buildings keep their footprint where they were put; without a tile grid
// there is nothing to refuse a body.
Server_Collidable::Tile_Move Server_Physical_Object::Move_To_Tile_At(const Vec3<float> &at) {
  if (Is_Kind(SERVER_BUILDING_ID)) {
    return Tile_Move::NONE;
  }
  if (Server_Landscape::Current() == nullptr) {
    return Tile_Move::MOVED;
  }
  // A refusal means that Stand_On found no tile to stand on, and the object keeps the one it had.
  // Moving within the same tile counts as moved.
  return Update_Map_Cell_At(at) ? Tile_Move::MOVED : Tile_Move::REFUSED;
}

bool Server_Physical_Object::Stand_On(const Vec3<float> &at, const bool tellBeforeLeaving) {
  const Landscape *const ground = Landscape::Current();
  Server_Landscape *const tiles = Server_Landscape::Current();
  if (ground == nullptr || tiles == nullptr || !In_Play_Area(*ground, at)) {
    return false;
  }
  Landscape_Tile *const tile = tiles->Get_Tile_At_Position(at);
  if (tile == nullptr) {
    return false;
  }
  // Staying on the tile ends here, so the share events come once for a crossing and not for each
  // step within a tile.
  if (!occupiedTiles.empty() && occupiedTiles.front() == tile) {
    return true;
  }
  if (tellBeforeLeaving) {
    Share_Tile(*tile);
  }
  // The list is tested again after Share_Tile, since reactions to its events may have taken the
  // object off its tile.
  if (!occupiedTiles.empty()) {
    occupiedTiles.front()->Remove_Occupant(this);
  }
  occupiedTiles.assign(1, tile);
  tile->Add_Occupant(this);
  if (!tellBeforeLeaving) {
    Share_Tile(*tile);
  }
  return true;
}

bool Server_Physical_Object::Meets(Network_Aware_Object *const occupant) {
  if (occupant == static_cast<Network_Aware_Object *>(this)) {
    // The tile's list holds Network_Aware_Object pointers, so this object is compared as one. The
    // object may be among the occupants itself, as Update_Map_Cell_At adds it before sharing.
    return false;
  }
  Server_Side_Object *const other = occupant->Server_Object();
  return other != nullptr && other->Owner() != Owner() && !other->Is_Disabled();
}

// Reactions to the events may move objects on or off the tile: the
// occupants are those of the moment the object arrived. Most arrivals meet
// only their own side, and a crowded tile is crossed many times a tick, so
// the occupants are copied only once someone is met. The objects of a
// level arrive as it loads, before the game runs, when nothing they raise
// is delivered: a forest read onto a few tiles looks for no one.
void Server_Physical_Object::Share_Tile(const Landscape_Tile &tile) {
  if (!Events_Delivered()) {
    return;
  }
  const std::list<Network_Aware_Object *> &present = tile.Occupants();
  const auto firstMet = std::find_if(present.begin(), present.end(),
                                     [this](Network_Aware_Object *const occupant) { return Meets(occupant); });
  if (firstMet == present.end()) {
    return;
  }
  // One walk of the list: the copy is sized by the count the list keeps.
  std::vector<Network_Aware_Object *> occupants;
  occupants.reserve(present.size());
  // The copy starts at the first one met, as the occupants before it have just been found not to
  // count.
  for (auto occupant = firstMet; occupant != present.end(); ++occupant) {
    occupants.push_back(*occupant);
  }
  for (Network_Aware_Object *const occupant : occupants) {
    // Asked once more because the reactions to an earlier pair may have disabled an object or
    // changed an owner since the copy was made.
    if (!Meets(occupant)) {
      continue;
    }
    Server_Side_Object *const other = occupant->Server_Object();
    // Both sides hear of the meeting, each with the other as the event's object.
    Raise_Event(EVENT_ON_SHARE_TILE, other);
    other->Raise_Event(EVENT_ON_SHARE_TILE, this);
  }
}

Vec3<float> Server_Physical_Object::Get_Tile_Surface() const {
  const Server_Landscape *const tiles = Server_Landscape::Current();
  if (occupiedTiles.empty() || tiles == nullptr) {
    // Without a tile the surface counts as level: the normal points straight up.
    return {0.0f, 1.0f, 0.0f};
  }
  return tiles->Get_Steepest_Normal(*occupiedTiles.front());
}

// --- Life.

void Server_Physical_Object::Add_Blueprint_Reactions() {
  Server_Manifestation::Add_Blueprint_Reactions();
  const Physical_Subtype_Blueprint *const subtype =
      physicalBlueprint != nullptr ? physicalBlueprint->Random_Subtype() : nullptr;
  // The look has to be in place before the animation starts, since the animation comes from it. A
  // loaded object may replace this random choice through its APPEARANCE line.
  Take_Appearance(subtype != nullptr ? subtype->Get_Default_Appearance() : nullptr);
  Play_Animation(STATE_DEFAULT, true);
}

// Goes through the virtual Query_Interface, so a derived class answers for its own kinds. In a
// constructor or destructor of this class the call would reach this class's version and miss them.
bool Server_Physical_Object::Is_Kind(const int32_t interfaceId) {
  void *part = nullptr;
  return Query_Interface(interfaceId, &part);
}

// Start and Set_Blueprint use this to decide who enters the distance lookup. Buildings belong in
// it whatever their blueprint says of sight events.
bool Server_Physical_Object::Indexed_By_Distance() {
  return (physicalBlueprint != nullptr && (physicalBlueprint->Get_Generates_Sight_Range_Events() ||
                                           physicalBlueprint->Get_Receives_Sight_Range_Events())) ||
         Is_Kind(SERVER_BUILDING_ID);
}

void Server_Physical_Object::Start() {
  const Landscape *const ground = Landscape::Current();
  if (ground != nullptr && !Is_Kind(SERVER_MISSILE_ID)) {
    // Keeps x and z and takes the height from the landscape, which is told whether the body
    // floats.
    const Vec3<float> grounded{position.x, ground->Height_At(Floats_On_Water(), position.x, position.z), position.z};
    // A loaded save's walk set out while the level was read: placing the
    // body would stop it where it stands.
    if (Is_Moving()) {
      Server_Spatial::Set_Position(grounded, true);
    } else {
      Set_Position(grounded, true);
    }
  }
  // A loaded object that took this tile in Finish_Block is left as it stands, because Stand_On
  // returns at once for the same tile.
  Update_Map_Cell_At(position);
  Server_Manifestation::Start();
  if (Indexed_By_Distance()) {
    CQuickObjectLookup::Instance().Add(*this);
  }
  Sight_Proximity::Recalculate_Sight_Range(*this);
}

void Server_Physical_Object::Update() {
  // Ends a play-once animation by going back to the looping default, which is also sent to the
  // clients. The default state is left out so that it is not restarted tick after tick, and a
  // preserved animation stays as it ended.
  if ((model.flags & Emulated_renderable::PLAY_ONCE) != 0 && model.Animation_Done_By(Server_Milliseconds()) &&
      animationState != STATE_DEFAULT && !animationPreserved) {
    Play_Animation(STATE_DEFAULT, true);
  }
  Sight_Proximity::Update_Step(*this);
}

void Server_Physical_Object::Resolve_References() {
  Restore_Sight();
  Server_Collidable::Resolve_References();
}

// --- Sight, idle animations and zones.

void Server_Physical_Object::Became_Idle() { Idle_Animation_Schedule::Instance().Start_Idle_Schedule(*this); }

void Server_Physical_Object::Became_Busy() { Idle_Animation_Schedule::Instance().Unschedule_Idle(*this); }

void Server_Physical_Object::Adjust_Idle_Schedule() {
  // A busy object is left alone: Became_Busy has taken it off the schedule, and Became_Idle will
  // put it back.
  if (!Is_Idle()) {
    return;
  }
  Idle_Animation_Schedule &schedule = Idle_Animation_Schedule::Instance();
  // The blueprint must allow idle animations and the present look must have one. An object already
  // scheduled is not started again.
  const bool fidgets = physicalBlueprint != nullptr && physicalBlueprint->Get_Idle_Animations_Enabled() &&
                       appearance != nullptr && appearance->Find_Animation(STATE_IDLE) != nullptr;
  if (fidgets && !Idle_Animation_Schedule::Is_Scheduled(*this)) {
    schedule.Start_Idle_Schedule(*this);
  } else if (!fidgets) {
    schedule.Unschedule_Idle(*this);
  }
}

void Server_Physical_Object::Enter_Zone(Server_Terrain_Zone *const zone, const bool raise) {
  Server_Side_Object *const area = zone;
  if (raise) {
    // The reactions run before the zone is recorded. Without raise the zone is recorded silently.
    Raise_Event(EVENT_ON_ENTER_ZONE, area);
    area->Raise_Event(EVENT_ON_OBJECT_ENTERS, this);
  }
  zones.insert(zone);
}

void Server_Physical_Object::Exit_Zone(Server_Terrain_Zone *const zone) {
  Server_Side_Object *const area = zone;
  // The events come before the erase, so the zone is still listed while the reactions run.
  Raise_Event(EVENT_ON_EXIT_ZONE, area);
  area->Raise_Event(EVENT_ON_OBJECT_EXITS, this);
  zones.erase(zone);
}

// Drops the zone without events, unlike Exit_Zone. Erasing a zone that is not listed does nothing.
void Server_Physical_Object::Forget_Zone(Server_Terrain_Zone *const zone) { zones.erase(zone); }

void Server_Physical_Object::Set_Blueprint(Manifestor_Blueprint *const newBlueprint) {
  Server_Manifestation::Set_Blueprint(newBlueprint);
  physicalBlueprint = dynamic_cast<const Physical_Object_Blueprint *>(newBlueprint);
  if (physicalBlueprint != nullptr) {
    // The old appearance belongs to the old blueprint, so the new one is asked for a look to match
    // it. A blueprint that is not physical leaves the object without a look.
    appearance = physicalBlueprint->Select_Appearance_For_Request(appearance);
  } else {
    appearance = nullptr;
  }
  // The idle schedule, radius and sight range depend on the blueprint and look, so they are
  // brought up to date after both have been replaced.
  Adjust_Idle_Schedule();
  Set_Radius(Bounding_Radius());
  if (Indexed_By_Distance()) {
    CQuickObjectLookup::Instance().Add(*this);
  }
  attachmentReferences.clear();
  Sight_Proximity::Recalculate_Sight_Range(*this);
}

void Server_Physical_Object::Set_Attachment_Parent(Server_Physical_Object *const parent) {
  // Setting the same parent again must not add a second back reference, since just one is released
  // later.
  if (attachmentParent == parent) {
    return;
  }
  if (parentReference != nullptr) {
    parentReference->Release_Back_Reference(this, Attachment_Reason(), __LINE__, __FILE__);
  }
  attachmentParent = parent;
  // Both members point to the same parent under different types. The second is kept so that
  // Release_Safe_Reference can compare and release without converting a pointer to a parent that
  // is being destroyed.
  parentReference = parent;
  if (parentReference != nullptr) {
    parentReference->Add_Back_Reference(this, Attachment_Reason(), __LINE__, __FILE__);
  }
}

// The parent may be half destroyed already: only the reference's own
// pointer is used.
bool Server_Physical_Object::Release_Safe_Reference(Safe_Reference_Target *const target, const int32_t reason) {
  // The attachment is claimed when both the reason and the target match. Other references go to
  // the base class, and true tells the caller that this one was let go.
  if (reason == Attachment_Reason() && parentReference != nullptr && target == parentReference) {
    parentReference->Release_Back_Reference(this, Attachment_Reason(), __LINE__, __FILE__);
    parentReference = nullptr;
    attachmentParent = nullptr;
    return true;
  }
  return Server_Manifestation::Release_Safe_Reference(target, reason);
}

void Server_Physical_Object::Set_Attachment_Reference_Count(const int32_t pathId, const int32_t count) {
  // A count of zero is never stored, here or in Read_Attachment_References, so the saved lines
  // hold no empty entries.
  if (count == 0) {
    attachmentReferences.erase(pathId);
  } else {
    attachmentReferences[pathId] = count;
  }
}

// --- Replication.

void Server_Physical_Object::Write_Creation_State(Network_Packet &packet) {
  Server_Spatial::Write_Creation_State(packet);
  // A body of normal size costs a single bit; another size adds three floats of 4 bytes, 12 in
  // all. The reader has to test the bit before it reads a scale.
  const bool scaled = model.scale.x != 1.0f || model.scale.y != 1.0f || model.scale.z != 1.0f;
  packet.Write_Bit(scaled);
  if (scaled) {
    packet.Write_Bytes(&model.scale.x, 4);
    packet.Write_Bytes(&model.scale.y, 4);
    packet.Write_Bytes(&model.scale.z, 4);
  }
  const int32_t subtypes = physicalBlueprint != nullptr ? physicalBlueprint->Get_Subtype_Count() : 0;
  const int32_t subtype =
      appearance != nullptr && physicalBlueprint != nullptr ? physicalBlueprint->Index_Of_Subtype(&appearance->Get_Owner())
                                                            : 0;
  // The index is raised to 0 if negative, because the range written starts there.
  packet.Write_Ranged(std::max(subtype, 0), 0, subtypes);
  packet.Write_Ranged(appearance != nullptr ? appearance->Get_Tag() : 0, 0, Game_Set::Appearance_Tags.Count());
  Write_Animation(packet);
  // From here on Send_Animation sends its packets.
  replicaCreated = true;
}

void Server_Physical_Object::Write_Full_Update(Network_Packet &packet, const uint8_t updateCode) {
  Server_Spatial::Write_Full_Update(packet, updateCode);
  Write_Animation(packet);
}

void Server_Physical_Object::Write_Update(Network_Packet &packet, const uint8_t updateCode) {
  if (updateCode == UPDATE_ANIMATION) {
    Write_Animation(packet);
    return;
  }
  Server_Spatial::Write_Update(packet, updateCode);
}

// --- Saving.

void Server_Physical_Object::Add_Keyword_Tables(Text_File_Manipulator &manipulator) {
  manipulator.Add_Keyword_Table(&Physical_Keywords());
  Server_Spatial::Add_Keyword_Tables(manipulator);
}

bool Server_Physical_Object::Write_Block(Text_File_Writer &writer) {
  Write_Physical_Lines(writer);
  return true;
}

void Server_Physical_Object::Write_Physical_Lines(Text_File_Writer &writer) const {
  Write_Position_Line(writer);
  Write_Orientation_Line(writer);
  const std::string subtypeName = appearance != nullptr ? appearance->Get_Owner().Get_Name() : std::string();
  writer.Write_Keyword_Quoted(KEYWORD_APPEARANCE, subtypeName, NO_LINE_END);
  writer.Write_Quoted_String(Tag_Name(appearance != nullptr ? appearance->Get_Tag() : -1), LINE_END);
  static const std::string OUT_OF_RANGE = "<Out Of Range>";
  // Names are saved instead of numbers, and Read_Animation_State looks them up again, so a save
  // survives a change in the numbering of the tags. A state past the table gets a substitute name.
  writer.Write_Keyword_Quoted(KEYWORD_ANIMATION_STATE,
                              animationState < Game_Set::Animation_Tags.Count()
                                  ? Game_Set::Animation_Tags.Get(animationState)
                                  : OUT_OF_RANGE,
                              NO_LINE_END);
  // Play-once flag, start, speed and offset have to keep this order, as Read_Animation_State takes
  // them by position.
  writer.Write_Int((model.flags & Emulated_renderable::PLAY_ONCE) != 0 ? 1 : 0, NO_LINE_END);
  // The unsigned start is written as a signed number: 3000000000 appears as -1294967296, and the
  // cast on reading turns it back.
  writer.Write_Int(static_cast<int32_t>(model.start), NO_LINE_END);
  writer.Write_Float(model.speed, NO_LINE_END);
  writer.Write_Int(model.offset, LINE_END);
  Write_Replica_Switches(writer);
  Write_Attachment_Lines(writer);
}

// The server keeps no copy of the replica switches: a game of this machine
// saves what its own replica shows where that differs from the blueprint.
void Server_Physical_Object::Write_Replica_Switches(Text_File_Writer &writer) const {
  const Client *const client = Client::Instance();
  const auto *const replica =
      client != nullptr ? dynamic_cast<const Client_Physical_Object *>(client->Find_Object(Network_Id())) : nullptr;
  // With no client on this machine, or no replica there, the switches are left out of the save.
  if (replica == nullptr || physicalBlueprint == nullptr) {
    return;
  }
  const struct {
    Keyword keyword;
    bool shown;
    bool byBlueprint;
  } switches[] = {
      {KEYWORD_RENDERABLE, (replica->Flags() & Renderable::VISIBLE) != 0, physicalBlueprint->Get_Renderable()},
      {KEYWORD_SELECTABLE, replica->Is_Selectable(), physicalBlueprint->Get_Selectable()},
      {KEYWORD_TARGETABLE, replica->Is_Targetable(), physicalBlueprint->Get_Targetable()},
  };
  for (const auto &line : switches) {
    if (line.shown != line.byBlueprint) {
      writer.Write_Indented_Keyword(line.keyword, NO_LINE_END);
      writer.Write_Int(line.shown ? 1 : 0, LINE_END);
    }
  }
}

void Server_Physical_Object::Write_Attachment_Lines(Text_File_Writer &writer) const {
  if (attachmentParent != nullptr) {
    writer.Write_Indented_Keyword(KEYWORD_ATTACHMENT_OBJECT_ID, NO_LINE_END);
    writer.Write_Int(attachmentParent->Network_Id(), LINE_END);
    writer.Write_Indented_Keyword(KEYWORD_ATTACHMENT_TAG_ID, NO_LINE_END);
    writer.Write_Int(attachmentTag, LINE_END);
  }
  if (attachmentPathId != 0) {
    writer.Write_Indented_Keyword(KEYWORD_ATTACHMENT_UNIQUE_ID, NO_LINE_END);
    writer.Write_Int(attachmentPathId, LINE_END);
  }
  auto entry = attachmentReferences.begin();
  while (entry != attachmentReferences.end()) {
    // Pairs are split over several lines, each starting with its own count. If a line took 4
    // pairs, 10 entries would give lines of 4, 4 and 2.
    const int32_t left = static_cast<int32_t>(std::distance(entry, attachmentReferences.end()));
    const int32_t count = std::min(left, REFERENCES_PER_LINE);
    writer.Write_Indented_Keyword(KEYWORD_ATTACHMENT_REFERENCES, NO_LINE_END);
    writer.Write_Int(count, NO_LINE_END);
    for (int32_t i = 0; i < count; ++i, ++entry) {
      writer.Write_Int(entry->first, NO_LINE_END);
      writer.Write_Int(entry->second, NO_LINE_END);
    }
    writer.Write_Newline();
  }
}

bool Server_Physical_Object::Read_Keyword(Text_File_Parser &parser) { return Read_Physical_Keyword(parser); }

// True means the keyword was claimed here. The keywords not handled in the switch are offered to
// the position reader, then to the orientation reader.
bool Server_Physical_Object::Read_Physical_Keyword(Text_File_Parser &parser) {
  int32_t value = 0;
  bool flag = false;
  switch (parser.Get_Keyword()) {
    case KEYWORD_APPEARANCE:
      Read_Appearance(parser);
      return true;
    case KEYWORD_ANIMATION_STATE:
      Read_Animation_State(parser);
      return true;
    case KEYWORD_RENDERABLE:
      parser.Read_Bool(flag, CONSUME);
      Saved_Replica_Switches().renderable[Network_Id()] = flag;
      return true;
    case KEYWORD_SELECTABLE:
      parser.Read_Bool(flag, CONSUME);
      Saved_Replica_Switches().selectable[Network_Id()] = flag;
      return true;
    case KEYWORD_TARGETABLE:
      parser.Read_Bool(flag, CONSUME);
      Saved_Replica_Switches().targetable[Network_Id()] = flag;
      return true;
    case KEYWORD_ATTACHMENT_OBJECT_ID:
      Read_Attachment_Parent(parser);
      return true;
    case KEYWORD_ATTACHMENT_TAG_ID:
      parser.Read_Int(value, CONSUME);
      attachmentTag = value;
      return true;
    case KEYWORD_ATTACHMENT_UNIQUE_ID:
      parser.Read_Int(value, CONSUME);
      attachmentPathId = value;
      return true;
    case KEYWORD_ATTACHMENT_REFERENCES:
      Read_Attachment_References(parser);
      return true;
    case END_OF_BLOCK:
      // Not claimed: the object's other parts finish their blocks too.
      Finish_Block();
      return false;
    default:
      return Read_Position(parser) || Read_Orientation_Keyword(parser);
  }
}

// The scale is not saved: it is drawn again with the blueprint's variation.
void Server_Physical_Object::Read_Appearance(Text_File_Parser &parser) {
  std::string subtypeName;
  std::string tagName;
  parser.Read_Quoted_String(subtypeName, CONSUME);
  parser.Read_Quoted_String(tagName, CONSUME);
  // Both names are read before this test, so that the parser moves past them even for an object
  // without a physical blueprint.
  if (physicalBlueprint == nullptr) {
    return;
  }
  bool exact = false;
  // The chosen look is taken whether or not it matches the saved names exactly; the exact flag is
  // not used.
  Take_Appearance(
      physicalBlueprint->Select_Appearance(subtypeName, Game_Set::Appearance_Tags.Find(tagName, true), exact));
}

void Server_Physical_Object::Read_Animation_State(Text_File_Parser &parser) {
  std::string name;
  parser.Read_Quoted_String(name, CONSUME);
  const int32_t state = Game_Set::Animation_Tags.Find(name, true);
  // An unknown name gives STATE_NONE, which Finish_Block replaces with the default animation. The
  // numbers after the name are then not read.
  if (state < 0 || state >= STATE_NONE) {
    animationState = STATE_NONE;
    return;
  }
  // Starting comes first because it sets the model's timing from the present; the saved values
  // then overwrite it. The animation is looked up in the appearance, whose line the writer puts
  // before this one.
  Start_Animation(static_cast<uint8_t>(state), true);
  int32_t playOnce = 0;
  int32_t start = 0;
  int32_t offset = 0;
  float speed = 1.0f;
  parser.Read_Int(playOnce, CONSUME);
  parser.Read_Int(start, CONSUME);
  parser.Read_Float(speed, CONSUME);
  parser.Read_Int(offset, CONSUME);
  if ((playOnce & 1) != 0) {
    model.flags |= Emulated_renderable::PLAY_ONCE;
  }
  // A start after the present (a negative one counts as a large count) is
  // the present.
  const uint32_t now = Server_Milliseconds();
  // With the clock at 5000, a saved start of 5001 is kept and 5002 becomes 5000. A saved -1 counts
  // as 4294967295 and becomes 5000 too.
  model.start = static_cast<uint32_t>(start) > now + 1 ? now : static_cast<uint32_t>(start);
  model.speed = speed;
  model.offset = offset;
}

void Server_Physical_Object::Read_Attachment_Parent(Text_File_Parser &parser) {
  int32_t id = 0;
  parser.Read_Int(id, CONSUME);
  Server *const server = Server::Instance();
  Server_Side_Object *const object = server != nullptr ? server->Find_Object(id) : nullptr;
  void *part = nullptr;
  // A parent that the server cannot find at this moment, or that has no physical part, leaves the
  // object unattached. Otherwise Set_Attachment_Parent also makes the back reference.
  if (object != nullptr && object->Query_Interface(SERVER_PHYSICAL_OBJECT_ID, &part)) {
    Set_Attachment_Parent(static_cast<Server_Physical_Object *>(part));
  }
}

// A count larger than the pairs on the line stops the load at the line.
void Server_Physical_Object::Read_Attachment_References(Text_File_Parser &parser) {
  int32_t count = 0;
  parser.Read_Int(count, CONSUME);
  // Each entry is two numbers, so a count of 3 needs six more on the line. Several such lines add
  // up in the same map.
  if (!Line_Holds(parser, "ATTACHMENT_REFERENCES", count, 2, "pairs")) {
    return;
  }
  for (int32_t i = 0; i < count; ++i) {
    int32_t pathId = 0;
    int32_t children = 0;
    parser.Read_Int(pathId, CONSUME);
    parser.Read_Int(children, CONSUME);
    if (children != 0) {
      attachmentReferences[pathId] = children;
    }
  }
}

// An object whose block names no appearance looks as a new one would.
void Server_Physical_Object::Finish_Block() {
  if (appearance == nullptr && physicalBlueprint != nullptr) {
    const Physical_Subtype_Blueprint *const subtype = physicalBlueprint->Random_Subtype();
    Take_Appearance(subtype != nullptr ? subtype->Get_Default_Appearance() : nullptr);
  }
  // Reached when the saved animation was unknown or none was set. The look is settled just above,
  // because the default animation is looked up in it.
  if (animationState == STATE_NONE) {
    Start_Animation(STATE_DEFAULT, true);
  }
  // Buildings are left out here because they keep a footprint of their own, as in Move_To_Tile_At.
  if (!Is_Kind(SERVER_BUILDING_ID)) {
    Update_Map_Cell_At(position);
  }
}
