/*
 * Holds a group of characters as one body: it takes them in and lets them go, keeps its place and
 * facing in line with theirs, writes its network state and spreads damage over them. The records
 * are the shared state: Adopt adds to them, and departures come back through Release_Member into
 * Remove_Member, which may pick a new leader, re-form an orb or disband. Update runs a pending
 * form-up, drops terminated members, then ticks the orders and the remaining members. Since a
 * departure shrinks the records, loops that release members walk a copy or start again.
 * beingDestroyed, beingRemoved and disbanded keep one teardown from starting another.
 */
#include "players/Server_Formation.h"

#include "clientserver/Network_Packet.h"
#include "clientserver/Reaction_Services.h"
#include "clientserver/Server.h"
#include "clientserver/Server_Subordinate_Finder.h"
#include "clientserver/Time_Manager.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Formation_Blueprint.h"
#include "gameset/Item_Declaration_Registry.h"
#include "gameset/Object_Class_Code.h"
#include "gameset/Well_Known_Item_Ids.h"
#include "objects/Server_Character.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A speed item of the blueprint, or the fallback while it is 0 or missing.
float Speed_Item(const Manifestor_Blueprint *const blueprint, const char *const name, const float fallback) {
  // The cast gives null for a null blueprint as well as for one that bears no items, and both end
  // in the fallback.
  const auto *const items = dynamic_cast<const Item_Bearer_Blueprint *>(blueprint);
  const int16_t index = Item_Declaration_Registry::Find_Item_Index(name);
  const float value = items != nullptr && index >= 0 ? items->Get_Starting_Amount(index) : 0.0f;
  // A 0 written in the blueprint cannot be told from a missing item: a lead speed of 0 comes out
  // as 0.75.
  return value != 0.0f ? value : fallback;
}

}  // namespace

// Server_Persistent, Server_Manifestation and the like are shared virtual bases, so this most
// derived class has to construct them itself; the initialisers of the classes between are ignored
// for them.
Server_Formation::Server_Formation(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Server_Persistent(networkId), Server_Manifestation(networkId, blueprint),
      Server_Order_Processor(networkId, blueprint), Server_Spatial(networkId),
      minimumRelativeSpeed(Speed_Item(blueprint, "Movement Minimum Relative Speed", 0.0f)),
      maximumRelativeSpeed(Speed_Item(blueprint, "Movement Maximum Relative Speed", 1.0f)),
      leadRelativeSpeed(Speed_Item(blueprint, "Lead Unit Relative Speed", 0.75f)) {}

// The flag and the cleared records come first, so that the departures below neither choose a
// leader, end a free motion, re-form nor disband. The members are walked from a copy because
// letting one go removes its record, and each must have left before it is deleted.
Server_Formation::~Server_Formation() {
  beingDestroyed = true;
  for (Formation_Member_Record &record : records) {
    record.currentSegment = Formation_Member_Record::NO_SEGMENT;
    record.leader = false;
    record.inFreeMotion = false;
  }
  segments.clear();
  const std::vector<Server_Side_Object *> doomed = Members();
  for (Server_Side_Object *const member : doomed) {
    member->Release_From_Controller();
    delete member;
  }
}

// The formation's own ids are answered first, then the two bases are asked in turn.
bool Server_Formation::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == SERVER_FORMATION_ID) {
    *part = this;
    return true;
  }
  // With several bases the Server_Movable part lies at its own address, and a void pointer loses
  // that adjustment; the cast must therefore come before the store, and the caller must cast back
  // to exactly this type.
  if (interfaceId == SERVER_MOVABLE_ID) {
    *part = static_cast<Server_Movable *>(this);
    return true;
  }
  return Server_Spatial::Query_Interface(interfaceId, part) ||
         Server_Order_Processor::Query_Interface(interfaceId, part);
}

// --- Membership.

std::vector<Server_Side_Object *> Server_Formation::Members() const {
  // The list is a copy in record order, so callers may release members while they walk it.
  std::vector<Server_Side_Object *> members;
  members.reserve(records.size());
  for (const Formation_Member_Record &record : records) {
    members.push_back(record.unit);
  }
  return members;
}

std::vector<Server_Side_Object *> Server_Formation::Candidates(const std::vector<Server_Side_Object *> &units) {
  std::vector<Server_Side_Object *> taken;
  for (Server_Side_Object *const unit : units) {
    void *part = nullptr;
    Server_Side_Object *const holder = unit != nullptr ? unit->Controller() : nullptr;
    // The null test has to stay first, as the other tests use the unit. The last one drops a unit
    // listed twice: A, B, A gives A, B.
    if (unit == nullptr || !unit->Query_Interface(SERVER_CHARACTER_ID, &part) ||
        (holder != nullptr && holder->Query_Interface(SERVER_FORMATION_ID, &part)) ||
        std::find(taken.begin(), taken.end(), unit) != taken.end()) {
      continue;
    }
    taken.push_back(unit);
  }
  return taken;
}

int32_t Server_Formation::Layout_Type_Of(const int32_t requested) {
  // Loose (5) and unset (6) are no layouts either, so both come out as a line.
  return requested == TYPE_COLUMN || requested == TYPE_ORB || requested == TYPE_WEDGE ? requested : TYPE_LINE;
}

// The pointer leads into the vector: adding or erasing a record makes it invalid, so it must not
// be kept across either.
Formation_Member_Record *Server_Formation::Record_Of(const Server_Side_Object *const member) {
  for (Formation_Member_Record &record : records) {
    if (record.unit == member) {
      return &record;
    }
  }
  return nullptr;
}

Server_Character *Server_Formation::First_Unit() const { return records.empty() ? nullptr : records.front().unit; }

Server_Side_Object *Server_Formation::Get_First_Member() const { return First_Unit(); }

Command_Blueprint *Server_Formation::Get_Attack_Command() const {
  const Server_Character *const first = First_Unit();
  const auto *const blueprint = first != nullptr ? dynamic_cast<const Character_Blueprint *>(first->Blueprint()) : nullptr;
  return blueprint != nullptr ? blueprint->Get_Formation_Attack_Command() : nullptr;
}

bool Server_Formation::Adopt(Server_Side_Object *const object) {
  void *part = nullptr;
  // An object that already has a record is refused, which keeps the rule of one record for each
  // unit.
  if (object == nullptr || !object->Query_Interface(SERVER_CHARACTER_ID, &part) || Record_Of(object) != nullptr) {
    return false;
  }
  Formation_Member_Record record;
  record.unit = static_cast<Server_Character *>(part);
  records.push_back(record);
  object->Set_Owner(this);
  // The old holder lets the character go before the formation holds it.
  object->Set_Controller(this);
  return true;
}

void Server_Formation::Release_Member(Server_Side_Object *const member) { Remove_Member(member); }

void Server_Formation::Remove_Member(Server_Side_Object *const object) {
  Formation_Member_Record *const found = Record_Of(object);
  if (found == nullptr) {
    return;
  }
  if (found->inFreeMotion) {
    // Cleared before the scan, so that the leaving member does not count itself: when it was the
    // last one in free motion, the mode ends with it.
    found->inFreeMotion = false;
    const bool othersFree = std::any_of(records.begin(), records.end(), [](const Formation_Member_Record &record) {
      return record.inFreeMotion;
    });
    if (!othersFree && freeMotionMode) {
      End_Free_Motion();
    }
  }
  found->unit->Stop();
  // Copied now, because the erase below leaves the found pointer pointing at another record or
  // past the end.
  const bool wasLeader = found->leader;
  records.erase(records.begin() + (found - records.data()));
  if (wasLeader && formedUp && !beingDestroyed && records.size() >= SMALLEST) {
    Choose_Leader();
  }
  // With eight members formed up, one departure leaves seven: the event is raised here and Disband
  // follows. Disband clears formedUp before it lets the other seven go, so their departures do not
  // raise it again.
  if (formedUp && records.size() < SMALLEST) {
    Raise_Event(EVENT_ON_FORMATION_DISBAND, nullptr);
  }
  // A member handed back while the formation disbands leaves no second
  // disbanding behind it.
  if (!beingRemoved && !beingDestroyed && !disbanded) {
    if (records.size() < SMALLEST) {
      Disband();
    } else if (type == TYPE_ORB) {
      // The movement under way is stopped before the new form-up is asked for, unless a route
      // request is still pending.
      if (Instructor() != nullptr && !Request_Pending()) {
        Stop();
      }
      Request_Form_Up(type, false);
    }
  }
  if (records.empty() && !beingRemoved && !beingDestroyed) {
    Raise_Event(EVENT_ON_LAST_SUBORDINATE_RELEASED, nullptr);
  }
}

// The record with the smallest local y leads; a leader flag met on the way
// is a stale one.
void Server_Formation::Choose_Leader() {
  Formation_Member_Record *chosen = nullptr;
  for (Formation_Member_Record &record : records) {
    if (record.leader) {
      record.leader = false;
      // A record that carried the flag is also passed over as a candidate in this round.
      continue;
    }
    // The strict comparison keeps the earlier record on a tie: local y values of 2, -1 and -1 make
    // the second record the leader.
    if (chosen == nullptr || record.localY < chosen->localY) {
      chosen = &record;
    }
  }
  if (chosen != nullptr) {
    chosen->leader = true;
  }
}

void Server_Formation::Release_Unit(Server_Side_Object *const unit) {
  Formation_Member_Record *const record = Record_Of(unit);
  if (record == nullptr) {
    return;
  }
  record->unit->Stop();
  Server_Side_Object *const holder = Controller();
  // When there is no holder or it refuses the unit, the unit just leaves the formation, and no
  // message is sent.
  if (holder == nullptr || !holder->Adopt(unit)) {
    unit->Release_From_Controller();
    return;
  }
  Server *const server = Server::Instance();
  const Server_Side_Object *const player = unit->Owning_Player();
  if (server != nullptr && player != nullptr) {
    Network_Packet packet(8);
    // Addressed to the holder's network id but sent to the unit's own player only.
    packet.Write_Bytes(&MESSAGE_MEMBER_RETURNED, 1);
    packet.Write_Int32(unit->Network_Id());
    server->Send_To_Player(player, holder->Network_Id(), packet);
  }
}

void Server_Formation::Disband() {
  // Set before any member goes, since each departure runs through Remove_Member, which looks at
  // this flag.
  disbanded = true;
  Release_Destination_Claim();
  if (formedUp) {
    Report_Stopped();
    formedUp = false;
  }
  // The replica hears of the disbanding before the members are handed back one by one.
  Network_Packet packet(4);
  packet.Write_Bytes(&MESSAGE_DISBANDED, 1);
  Send_Packet(packet);
  for (Server_Side_Object *const member : Members()) {
    Release_Unit(member);
  }
  // During Remove the end is already under way, so no termination is asked for then.
  if (!Is_Terminated() && !beingRemoved) {
    Terminate();
  }
}

void Server_Formation::Remove() {
  if (!beingRemoved) {
    beingRemoved = true;
    // Taken before Disband, which empties the records by handing the members to the holder;
    // without this copy there would be nobody left to terminate. After an ordinary disbanding the
    // members have gone already and live on.
    const std::vector<Server_Side_Object *> taken = Members();
    if (!disbanded) {
      Disband();
    }
    for (Server_Side_Object *const member : taken) {
      member->Terminate();
    }
  }
  Server_Order_Processor::Remove();
}

// Orders wait only for members still walking to their slots: a member
// whose walk there failed or was stopped, or one read from a level without
// its form-up, would otherwise hold them back for ever.
bool Server_Formation::Ready_For_Orders() const {
  // Only a formed-up, non-loose formation can be held back by its walkers; in other states the
  // order count alone decides.
  const Server_Movable_Instructor *const self = this;
  const bool formingUp =
      type != TYPE_LOOSE && formedUp && std::any_of(records.begin(), records.end(), [self](const auto &record) {
        return !record.finishedFormUp &&
               (record.action == Formation_Member_Record::FORMING_UP ||
                record.action == Formation_Member_Record::FORM_UP_RESUMED) &&
               record.unit != nullptr && record.unit->Instructor() == self;
      });
  // One order may be held while the next comes in; a second one closes the queue.
  return !formingUp && Order_Count() < 2;
}

// With no records this is true, as nobody is left to wait for.
bool Server_Formation::All_Members_In() const {
  return type == TYPE_LOOSE || std::all_of(records.begin(), records.end(), [](const Formation_Member_Record &record) {
           return record.finishedFormUp;
         });
}

// --- Where the formation stands.

Vec2<float> Server_Formation::Members_Centre() const {
  // An empty formation keeps its own place, which also avoids a division by zero below. In the
  // result, y carries the world's z: members at x, z of (2, 4) and (6, 8) give (4, 6).
  if (records.empty()) {
    return {position.x, position.z};
  }
  float x = 0.0f;
  float z = 0.0f;
  for (const Formation_Member_Record &record : records) {
    x += record.unit->position.x;
    z += record.unit->position.z;
  }
  const float share = 1.0f / static_cast<float>(records.size());
  return {x * share, z * share};
}

int32_t Server_Formation::Front_Segment() const {
  // Starting from NO_SEGMENT works only while that value lies below the real segment indices; it
  // is also the answer when nobody is on the route.
  int32_t front = Formation_Member_Record::NO_SEGMENT;
  for (const Formation_Member_Record &record : records) {
    front = std::max(front, record.currentSegment);
  }
  return front;
}

int32_t Server_Formation::Rear_Segment() const {
  int32_t rear = std::numeric_limits<int32_t>::max();
  for (const Formation_Member_Record &record : records) {
    // Members off the route are left out, or they would pass for the rearmost. Segments 2, none
    // and 5 give 2.
    if (record.currentSegment != Formation_Member_Record::NO_SEGMENT) {
      rear = std::min(rear, record.currentSegment);
    }
  }
  return rear == std::numeric_limits<int32_t>::max() ? Formation_Member_Record::NO_SEGMENT : rear;
}

// Loose formations, and ones with nobody on the route, face along +x;
// otherwise the way of travel at the end of the front-most occupied segment.
Vec2<float> Server_Formation::Facing_For_Type() const {
  const int32_t front = Front_Segment();
  Vec2<float> direction = {1.0f, 0.0f};
  if (type != TYPE_LOOSE && front != Formation_Member_Record::NO_SEGMENT) {
    // currentSegment is used directly as an index, so code that shortens the segments has to
    // renumber or clear the records along with them.
    segments[static_cast<size_t>(front)].command.Get_Direction(1.0f, direction);
  }
  return direction;
}

void Server_Formation::Face_Direction(const Vec2<float> &direction) {
  float facing[2] = {0.0f, 0.0f};
  Direction_To_Facing(direction, facing);
  // Update comes here every tick; the comparison keeps an unchanged heading from being set again.
  if (facing[1] != heading) {
    Set_Heading(pitch, facing[1], true);
  }
}

float Server_Formation::Heading_Angle() const {
  const float facing[2] = {pitch, heading};
  const Vec2<float> direction = Facing_To_Direction(facing);
  // The angle is in radians, measured from +x towards +y of the direction: (1, 0) gives 0 and (0,
  // 1) gives half of pi.
  return std::atan2(direction.y, direction.x);
}

void Server_Formation::Get_Facing_Direction(Vec2<float> &out) {
  const float facing[2] = {pitch, heading};
  out = Facing_To_Direction(facing);
}

void Server_Formation::Retarget_Centre() {
  const Vec2<float> centre = Members_Centre();
  // The formation stands at height 0 whatever its members' heights, and is moved only when the
  // centre has really changed.
  if (centre.x != position.x || centre.y != position.z || position.y != 0.0f) {
    Set_Position(Vec3<float>{centre.x, 0.0f, centre.y}, true);
  }
}

void Server_Formation::Report_Stopped() { Stop_At(Time_Manager::Server_Clock().Current_Time()); }

// --- Per tick.

void Server_Formation::Update() {
  if (pendingType != TYPE_UNSET) {
    const int32_t pending = pendingType;
    // Cleared before the request runs, so that a type set in the course of it survives for the
    // next update.
    pendingType = TYPE_UNSET;
    Request_Form_Up(pending, false);
  }
  if (!beingRemoved) {
    Watch_Members();
  }
  // Tested anew, because dropping terminated members may have disbanded and terminated the
  // formation.
  if (!beingRemoved && !Is_Terminated()) {
    Retarget_Centre();
    Face_Direction(Facing_For_Type());
  }
  Server_Order_Processor::Update();
  // A member's tick may take it, or others, out of the formation: each is
  // ticked only while it is still a member.
  ticked.assign(records.size(), nullptr);
  for (size_t i = 0; i < records.size(); ++i) {
    ticked[i] = records[i].unit;
  }
  for (Server_Character *const member : ticked) {
    // The controller tells whether the unit still belongs here. Asking it is possible even after a
    // unit was terminated during this loop, since termination only marks it and deletion comes
    // after the tick.
    if (member->Controller() == this && !member->Is_Disabled()) {
      member->Update();
    }
  }
}

// A slain member leaves at once rather than lying in the ranks: its body
// goes to the formation's holder, which keeps it until it is cleared away.
// A member walking a route the formation did not give it is in free motion.
void Server_Formation::Watch_Members() {
  // The loop has no step of its own: it moves on past a living member and returns to the front
  // after a departure. Should a terminated member still hold its place after the release, it is
  // stepped over, or the loop would never end.
  for (size_t i = 0; i < records.size();) {
    Server_Character *const member = records[i].unit;
    if (!member->Is_Terminated()) {
      ++i;
      continue;
    }
    Server_Side_Object *const holder = Controller();
    if (holder == nullptr || !holder->Adopt(member)) {
      member->Release_From_Controller();
    }
    // Leaving may have broken the formation up: start again from the front.
    i = i < records.size() && records[i].unit == member ? i + 1 : 0;
  }
  if (type == TYPE_LOOSE) {
    return;
  }
  for (size_t i = 0; i < records.size(); ++i) {
    Server_Movable_Instructor *const instructor = records[i].unit->Instructor();
    // The last test lets a member enter free motion once, not again on each tick while its own
    // walk lasts.
    if (instructor != nullptr && instructor != this && !records[i].inFreeMotion) {
      Enter_Free_Motion(*records[i].unit);
    }
  }
}

// --- Messages.

void Server_Formation::Write_Creation_State(Network_Packet &packet) {
  // The count tells the reader how many ids follow: nine members make the type, 9, then nine
  // network ids. The order of these writes is the format, so the reading side must change with it.
  packet.Write_Int32(type);
  packet.Write_Int32(static_cast<int32_t>(records.size()));
  for (const Formation_Member_Record &record : records) {
    packet.Write_Int32(record.unit->Network_Id());
  }
  // The replica reads its items and place before the common state.
  Write_Item_Piece(packet);
  Server_Spatial::Write_Creation_State(packet);
  Server_Side_Object::Write_Creation_State(packet);
}

void Server_Formation::Write_Update(Network_Packet &packet, const uint8_t updateCode) {
  // Both bases have a Write_Update; the items belong to the order processor's side and the
  // remaining codes to the spatial one.
  if (updateCode == UPDATE_ITEMS) {
    Server_Order_Processor::Write_Update(packet, updateCode);
    return;
  }
  Server_Spatial::Write_Update(packet, updateCode);
}

// --- Searches, enabling, idleness.

bool Server_Formation::Finder_Filter(const Server_Subordinate_Finder &filter,
                                     std::list<Server_Side_Object *> &results) {
  if (Is_Disabled() || beingRemoved || Is_Terminated()) {
    return false;
  }
  // Only a search for formations can find the formation itself; other searches look through it at
  // its members.
  if (filter.Object_Class() == OBJECT_CLASS_FORMATION) {
    return Server_Side_Object::Finder_Filter(filter, results);
  }
  bool found = false;
  for (Server_Side_Object *const member : Members()) {
    // The call stands before the "or", so a member is still asked after an earlier one has
    // matched; the other way round the search would stop at the first hit.
    found = member->Finder_Filter(filter, results) || found;
  }
  return found;
}

bool Server_Formation::Enable() {
  // The result speaks for the formation alone; the members are enabled whether or not it changed.
  const bool changed = Server_Side_Object::Enable();
  for (Server_Side_Object *const member : Members()) {
    member->Enable();
  }
  return changed;
}

void Server_Formation::Disable() {
  Server_Side_Object::Disable();
  for (Server_Side_Object *const member : Members()) {
    member->Disable();
  }
}

void Server_Formation::Became_Idle() {
  Server_Order_Processor::Became_Idle();
  for (Server_Side_Object *const member : Members()) {
    member->Set_Idle(true);
  }
}

void Server_Formation::Became_Busy() {
  Server_Order_Processor::Became_Busy();
  for (Server_Side_Object *const member : Members()) {
    member->Set_Idle(false);
  }
}

void Server_Formation::Cancel_All_Orders() {
  for (Formation_Member_Record &record : records) {
    record.unit->Stop();
  }
  Server_Order_Processor::Cancel_All_Orders();
}

// --- Damage.

void Server_Formation::Decrease_Item(const int32_t item, const float amount) {
  // While formed up, a positive loss of whichever item becomes hit-point damage to the members;
  // the item number matters only on the way to the base.
  if (formedUp && amount > 0.0f && !records.empty()) {
    Spread_Damage(amount, Get_Current_Package_Sender());
    return;
  }
  Server_Order_Processor::Decrease_Item(item, amount);
}

// A member hit outside a formed-up formation bears the blow alone.
void Server_Formation::Member_Damaged(Server_Side_Object &character, const float amount) {
  // Counted before the membership test, so blows to characters without a record here are included.
  damageTaken += amount;
  if (Record_Of(&character) != nullptr && formedUp && amount > 0.0f) {
    Spread_Damage(amount, Get_Current_Package_Sender());
    return;
  }
  auto *const bearer = dynamic_cast<Server_Item_Bearer *>(&character);
  const int16_t hitPoints = Well_Known_Item_Ids::Get(Well_Known_Item_Ids::WK_HIT_POINTS);
  if (bearer != nullptr) {
    // Set directly, like the shares in Spread_Damage, so that the loss is not reported to the
    // formation again. Unlike there, it is not held at 0 here.
    bearer->Set_Item(hitPoints, bearer->Get_Item(hitPoints) - amount);
  }
}

// The blueprint's percentage of the blow is shared out among the hit
// members. Each share lowers "Hit Points" directly, so that it is not
// reported to the formation again; a member that a share leaves at 0 dies
// there, as a struck one does, since no striker looks at it afterwards.
void Server_Formation::Spread_Damage(const float amount, const Server_Side_Object *const source) {
  // Both callers make sure there is at least one record, which the subtraction from the unsigned
  // size below relies on.
  const auto *const blueprint = dynamic_cast<const Formation_Blueprint *>(Blueprint());
  const int32_t sharers = blueprint != nullptr ? blueprint->Get_Number_Of_Damage_Sharers() : 0;
  const float percentage = blueprint != nullptr ? blueprint->Get_Damage_Share_Percentage() : 0.0f;
  // With no sharers nobody is hurt, and the division further down is kept from a zero.
  if (sharers <= 0) {
    return;
  }
  std::vector<Server_Character *> hit;
  if (static_cast<size_t>(sharers) < records.size() - 1) {
    Vec2<float> from = Members_Centre();
    // A missing source, or one without a place, fails the cast, and the distances are then
    // measured from the members' centre.
    if (const auto *const placed = dynamic_cast<const Server_Positional *>(source)) {
      from = {placed->position.x, placed->position.z};
    }
    std::vector<Server_Character *> left;
    for (const Formation_Member_Record &record : records) {
      left.push_back(record.unit);
    }
    const auto distance = [&from](const Server_Character *unit) {
      const float dx = unit->position.x - from.x;
      const float dz = unit->position.z - from.y;
      // The squared distance orders the units just as the true one would, without a root.
      return dx * dx + dz * dz;
    };
    for (int32_t i = 0; i < sharers; ++i) {
      // Each round takes the nearest unit still left, the earlier record on a tie. The list cannot
      // run dry, as this branch is entered only with fewer sharers than units.
      const auto nearest = std::min_element(left.begin(), left.end(), [&distance](auto *a, auto *b) {
        return distance(a) < distance(b);
      });
      hit.push_back(*nearest);
      left.erase(nearest);
    }
  } else {
    for (const Formation_Member_Record &record : records) {
      hit.push_back(record.unit);
    }
  }
  const int16_t hitPoints = Well_Known_Item_Ids::Get(Well_Known_Item_Ids::WK_HIT_POINTS);
  // A blow of 40 at 50 percent with 4 sharers costs 40 * 0.5 / 4 = 5 each. The divisor is the
  // blueprint's number even when fewer units stand there: with 20 sharers, each of eight members
  // loses 1.
  const float share = amount * (percentage / 100.0f) / static_cast<float>(sharers);
  Server_Side_Object *const sender = Get_Current_Package_Sender();
  const Reaction_Services *const reactions = Reaction_Services::Installed();
  // An index of -1 stands for an event that cannot be raised; the damage is done all the same.
  const int32_t attacked = reactions != nullptr ? reactions->Find_Game_Event("Non Specific Attack") : -1;
  const int32_t died = reactions != nullptr ? reactions->Find_Game_Event("Die") : -1;
  for (Server_Character *const unit : hit) {
    const float before = unit->Get_Item(hitPoints);
    // A unit with 3 points and a share of 5 ends at 0, not at -2; the 2 points left over are not
    // passed on to another member.
    const float after = std::max(0.0f, before - share);
    unit->Set_Item(hitPoints, after);
    if (attacked >= 0) {
      unit->Raise_Event(attacked, sender);
    }
    // Termination only marks the member: it leaves the formation now and
    // is deleted after the tick, so the rest of the list stays valid.
    if (after <= 0.0f && before > 0.0f && !unit->Is_Terminated()) {
      if (died >= 0) {
        unit->Raise_Event(died, sender);
      }
      unit->Terminate();
    }
  }
}
