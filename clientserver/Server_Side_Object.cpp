/*
 * Carries the lifetime, client requests, package delivery and associations of the base server
 * object. A client message enters at Receive_Client_Message, is checked against the sending
 * player, and goes to the base handler or, for codes that one does not take, to Handle_Message of
 * the object kind. Events become packages that are inspected, applied and run against the object's
 * reaction profile, while a shared stack records the nested deliveries. Associations hold plain
 * pointers, so a member's map entry and its back reference must come and go together. News for the
 * replica leaves through Send_Packet under the object's network id.
 */
#include "clientserver/Server_Side_Object.h"

#include "clientserver/Association_Categories.h"
#include "clientserver/Finders_Exclude_Disabled.h"
#include "clientserver/Manifestor_Services.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Network_Packet_Pool.h"
#include "clientserver/Object_Message_Type.h"
#include "clientserver/Package.h"
#include "clientserver/Package_Receipt.h"
#include "clientserver/Reaction_Services.h"
#include "clientserver/Server.h"
#include "clientserver/Server_Manifestation.h"
#include "clientserver/Server_Request_Policy.h"
#include "clientserver/Server_Subordinate_Finder.h"
#include "core/Diagnostic_Trace.h"

#include <algorithm>

namespace {

// The packages being delivered, innermost last.
std::vector<Package *> currentPackages;

// Client requests that the object base answers.
enum Base_Request : uint8_t {
  // Codes 52, 74, 76, 92 and 176 are named here only so that Skip_Request_Body knows their length;
  // Handle_Base_Request leaves them to Handle_Message.
  REQUEST_REMOVE = 1,
  REQUEST_DETACH = 7,
  REQUEST_PLACE_BY_CONTROLLER = 8,
  REQUEST_PLACE_BY_SUPERIOR = 9,
  REQUEST_PLACE_BY_SUPERIOR_FLAGGED = 10,
  REQUEST_SET_ASSOCIATION = 42,
  REQUEST_CANCEL_ORDER = 52,
  REQUEST_KILL = 45,
  REQUEST_LIST_REACTIONS = 68,
  REQUEST_ADD_REACTIONS = 69,
  REQUEST_REMOVE_REACTIONS = 70,
  REQUEST_LIST_ADDABLE_REACTIONS = 71,
  REQUEST_ITEM_LIST = 74,
  REQUEST_SET_ITEMS = 76,
  REQUEST_SET_ITEM = 92,
  REQUEST_MOVE = 176,
  REQUEST_DIE = 219,
};

// The reaction lists may name every reaction of the game set.
constexpr uint32_t REACTION_LIST_CAPACITY = 10000;

bool Game_Running() {
  const Server *const server = Server::Instance();
  return server != nullptr && server->Is_Running();
}

// A count read from a client: false when that many entries of the given
// size cannot follow in what is left of the message.
bool Client_Count_Fits(Network_Packet &packet, const int32_t count, const uint32_t entryBits) {
  // The error test comes first because a count taken from a failed read means nothing.
  if (packet.Has_Error() || count < 0) {
    return false;
  }
  // The product is formed in 64 bits: 134217728 entries of 32 bits are 4294967296 bits, which
  // would wrap to 0 in 32 bits and pass for an empty list.
  return uint64_t(uint32_t(count)) * entryBits <= packet.Stream().Unread_Bit_Count();
}

// Reads and discards in steps of at most 32 bits, the size of the sink; 48 bits take a step of 32
// and one of 16. It stops at the first packet error and then returns false.
bool Skip_Bits(Network_Packet &packet, uint64_t bits) {
  uint8_t sink[4];
  while (bits > 0 && !packet.Has_Error()) {
    const uint32_t step = bits >= 32 ? 32 : static_cast<uint32_t>(bits);
    packet.Stream().Read_Bits(sink, step);
    bits -= step;
  }
  return !packet.Has_Error();
}

}  // namespace

// Registration happens while the derived parts are not built yet, so a virtual call made on the
// object at this moment reaches only the defaults of this class. Without a server the object
// simply stays unregistered.
Server_Side_Object::Server_Side_Object(const int32_t networkId) : Network_Aware_Object(networkId) {
  if (Server *const server = Server::Instance()) {
    server->Register_Object(this);
  }
}

Server_Side_Object::~Server_Side_Object() {
  if (Server *const server = Server::Instance()) {
    server->Unregister_Object(this);
  }
  // The profile goes back to the services that created it, not to whichever are installed now, so
  // those services must outlive the object.
  if (individualProfile != nullptr) {
    profileServices->Delete_Profile(individualProfile);
    individualProfile = nullptr;
  }
  // Members keep a back reference to this object; leaving them in place would have the members
  // point at a destroyed holder.
  Release_All_Associates();
}

// An override handles its own ids and passes the rest on to its base. The result is an untyped
// pointer, so whatever is stored must have exactly the type that callers cast it back to; with
// several base classes the addresses of the parts can differ. The pointer is written on failure
// too, so part itself may not be null.
bool Server_Side_Object::Query_Interface(const int32_t interfaceId, void **const part) {
  *part = interfaceId == SERVER_SIDE_OBJECT_ID ? this : nullptr;
  return *part != nullptr;
}

// Writes the disable state as one bit, followed by the count only when the bit is set: an enabled
// object costs a single bit, one disabled twice sends the bit and then 2. The associations follow
// as category, member count and member network ids. Saved ids not yet resolved are not sent as
// members.
void Server_Side_Object::Write_Creation_State(Network_Packet &packet) {
  packet.Write_Bit(disableCount != 0);
  if (disableCount != 0) {
    packet.Write_Int32(disableCount);
  }
  // Collected before writing because the number of associations goes ahead of them, and
  // server-only categories must not be counted in it.
  std::vector<const std::pair<const int32_t, Association> *> sent;
  for (const auto &entry : associations) {
    if (!Association_Categories::Installed_Is_Server_Only(entry.first)) {
      sent.push_back(&entry);
    }
  }
  packet.Write_Int32(static_cast<int32_t>(sent.size()));
  const int32_t categoryCount = Association_Categories::Installed_Count();
  for (const auto *const entry : sent) {
    // The range depends on the number of installed categories, so the reader has to use the same
    // number to decode the index.
    packet.Write_Ranged(entry->first, 0, categoryCount);
    const int32_t memberCount = static_cast<int32_t>(entry->second.members.size());
    packet.Write_Bytes(&memberCount, 4);
    for (const auto &member : entry->second.members) {
      packet.Write_Int32(member.first);
    }
  }
}

void Server_Side_Object::Send_Orders_To_Client() {}

void Server_Side_Object::Write_Update(Network_Packet &, uint8_t) {}

bool Server_Side_Object::Receive_Client_Message(Network_Packet &packet, Server_Side_Object *const sender) {
  if (!May_Be_Addressed_By(sender)) {
    // The code is read here only on the refusing path. On the other path Handle_Client_Message
    // reads it itself, so reading it earlier would shift everything that follows by one byte.
    uint8_t code = 0;
    packet.Read_Bytes(&code, 1);
    return Refuse_Request(code, packet, "from a player who may not address it");
  }
  const bool read = Handle_Client_Message(packet, sender);
  // Handlers that return false need not count the failure themselves; those that refuse a request
  // but read it whole return true and must count it on their own.
  if (!read) {
    Count_Refusal();
  }
  return read;
}

void Server_Side_Object::Count_Refusal() { ++refusedRequests; }

namespace {

// The query is not const although it is only used to ask a question here, hence the cast; the part
// it yields is dropped.
bool Is_Player(const Server_Side_Object &object) {
  void *part = nullptr;
  return const_cast<Server_Side_Object &>(object).Query_Interface(Server_Side_Object::SERVER_PLAYER_ID, &part);
}

// Owners nest a few levels (player, city, town, formation); a longer chain
// is a cycle.
constexpr int32_t MAX_OWNER_DEPTH = 16;

}  // namespace

bool Server_Side_Object::May_Be_Addressed_By(const Server_Side_Object *const player) const {
  // This also keeps a client without a player from matching a host player that has not been set,
  // as both would be null below.
  if (player == nullptr) {
    return false;
  }
  // A player object is settled before its owner is looked at, so no other player, the host's
  // included, can command it.
  if (Is_Player(*this)) {
    return player == this;
  }
  if (const Server_Side_Object *const owning = Owning_Player()) {
    return player == owning;
  }
  return player == Server_Request_Policy::Current().hostPlayer;
}

// The walk starts at the owner, so a player does not count as its own owning player. For a
// formation owned by a town owned by a player, the second step finds the player. After 16 owners
// without a player the result is null, and May_Be_Addressed_By then applies the rule for unowned
// objects.
const Server_Side_Object *Server_Side_Object::Owning_Player() const {
  const Server_Side_Object *holder = owner;
  for (int32_t depth = 0; holder != nullptr && depth < MAX_OWNER_DEPTH; ++depth) {
    if (Is_Player(*holder)) {
      return holder;
    }
    holder = holder->owner;
  }
  return nullptr;
}

// The caller has already read the code, so the packet must stand at the start of the body. The
// result tells whether the body was passed over completely, which decides whether the messages
// behind it can still be read.
bool Server_Side_Object::Refuse_Request(const uint8_t code, Network_Packet &packet, const char *const why) {
  Count_Refusal();
  const bool skipped = !packet.Has_Error() && Skip_Refused_Message(code, packet) && !packet.Has_Error();
  Diagnostic_Trace("Request %d to network id %d %s refused%s\n", code, Network_Id(), why,
                   skipped ? "" : "; its body could not be read");
  return skipped;
}

bool Server_Side_Object::Skip_Refused_Message(const uint8_t code, Network_Packet &packet) {
  return Skip_Request_Body(code, packet);
}

// The lengths here must agree with what the handlers read for the same code. If a handler's format
// changes and this does not, a refused request leaves the packet in the middle of a body and the
// next message is misread.
bool Server_Side_Object::Skip_Request_Body(const uint8_t code, Network_Packet &packet) {
  switch (code) {
    case REQUEST_REMOVE:
    case REQUEST_DETACH:
    case REQUEST_PLACE_BY_CONTROLLER:
    case REQUEST_PLACE_BY_SUPERIOR:
    case REQUEST_PLACE_BY_SUPERIOR_FLAGGED:
    case REQUEST_KILL:
    case REQUEST_LIST_REACTIONS:
    case REQUEST_LIST_ADDABLE_REACTIONS:
    case REQUEST_DIE:
      return true;
    case REQUEST_CANCEL_ORDER:
      return Skip_Bits(packet, 8);
    case REQUEST_ITEM_LIST:
      return Skip_Bits(packet, 32);
    case REQUEST_MOVE: {
      // The result can be ignored because Client_Count_Fits checks the packet for errors before it
      // trusts the count. A count of 3 then skips 3 times 64, that is 192 bits.
      Skip_Bits(packet, 32);
      const int32_t count = packet.Read_Int32();
      return Client_Count_Fits(packet, count, 64) && Skip_Bits(packet, uint64_t(uint32_t(count)) * 64);
    }
    case REQUEST_SET_ITEM:
      return Skip_Bits(packet, 48);
    case REQUEST_SET_ASSOCIATION:
      // The category comes first; the rest is a count with 32-bit ids, the same form as the
      // reaction edits. Two members make 32 + 32 + 64 = 128 bits in all.
      if (!Skip_Bits(packet, 32)) {
        return false;
      }
      [[fallthrough]];
    case REQUEST_ADD_REACTIONS:
    case REQUEST_REMOVE_REACTIONS: {
      const int32_t count = packet.Read_Int32();
      return Client_Count_Fits(packet, count, 32) && Skip_Bits(packet, uint64_t(uint32_t(count)) * 32);
    }
    // Each entry has the 48 bits of a single REQUEST_SET_ITEM, so a count of 5 is followed by 240
    // bits.
    case REQUEST_SET_ITEMS: {
      const int32_t count = packet.Read_Int32();
      return Client_Count_Fits(packet, count, 48) && Skip_Bits(packet, uint64_t(uint32_t(count)) * 48);
    }
    default:
      // The length of an unknown code cannot be told, so nothing is skipped and the caller gives
      // up the rest of the frame.
      return false;
  }
}

bool Server_Side_Object::Handle_Client_Message(Network_Packet &packet, Server_Side_Object *const sender) {
  uint8_t code = 0;
  packet.Read_Bytes(&code, 1);
  if (packet.Has_Error()) {
    return false;
  }
  bool handled = false;
  const bool read = Handle_Base_Request(code, packet, sender, handled);
  // read alone cannot decide this: false may mean a base request with a broken body, whose packet
  // is already partly consumed and must not be given to Handle_Message.
  if (handled) {
    return read;
  }
  return Handle_Message(code, packet, sender);
}

bool Server_Side_Object::Handle_Message(uint8_t, Network_Packet &, Server_Side_Object *) { return false; }

// handled tells whether the code is the base's; the result whether its body
// was read whole.
bool Server_Side_Object::Handle_Base_Request(const uint8_t code, Network_Packet &packet, Server_Side_Object *const sender,
                                            bool &handled) {
  // Assumed from the start and withdrawn only for a foreign code, so a developer request that is
  // refused below still counts as the base's and is not offered to Handle_Message.
  handled = true;
  switch (code) {
    case REQUEST_REMOVE:
      Removal_Request();
      return true;
    case REQUEST_DETACH:
      Detach_From_Controller();
      return true;
    case REQUEST_PLACE_BY_CONTROLLER:
      Ask_Controller_To_Place();
      return true;
    case REQUEST_PLACE_BY_SUPERIOR:
    case REQUEST_PLACE_BY_SUPERIOR_FLAGGED:
      Ask_Superior_To_Place(code == REQUEST_PLACE_BY_SUPERIOR_FLAGGED);
      return true;
    case REQUEST_KILL:
      Terminate();
      return true;
    case REQUEST_DIE:
      Death_Request();
      return true;
    // The developer requests leave the switch here to share one permission check before any of
    // them acts or reads its body. A new developer code has to be added here, to the second switch
    // and to Skip_Request_Body.
    case REQUEST_SET_ASSOCIATION:
    case REQUEST_LIST_REACTIONS:
    case REQUEST_ADD_REACTIONS:
    case REQUEST_REMOVE_REACTIONS:
    case REQUEST_LIST_ADDABLE_REACTIONS:
      break;
    default:
      handled = false;
      return false;
  }
  if (!Server_Request_Policy::Current().Allows_Developer_Request(sender)) {
    return Refuse_Request(code, packet, "for the developer windows");
  }
  switch (code) {
    case REQUEST_SET_ASSOCIATION:
      return Set_Association_Request(packet);
    case REQUEST_LIST_REACTIONS:
      Send_Reaction_List(MESSAGE_DEVELOPER_LIST_A, true);
      return true;
    case REQUEST_LIST_ADDABLE_REACTIONS:
      Send_Reaction_List(MESSAGE_DEVELOPER_LIST_B, false);
      return true;
    default:
      return Edit_Reactions_Request(packet, code == REQUEST_ADD_REACTIONS);
  }
}

// Only these requests' answers reach the clients before the game runs:
// they are developer tools, and the removal request skips its event.
void Server_Side_Object::Removal_Request() {
  if (!terminated) {
    // While the game is not running the event is left out, but the object is still marked and
    // registered for destruction. Unlike Terminate, this path sends no MESSAGE_OBJECT_DESTROYED.
    if (Game_Running()) {
      Package package(nullptr);
      package.Add_Event(EVENT_ON_TERMINATION);
      Receive_Package(package);
    }
    terminated = true;
  }
  if (Server *const server = Server::Instance()) {
    server->Register_Destruction(this);
  }
}

void Server_Side_Object::Death_Request() {
  void *part = nullptr;
  // Buildings and characters are not ended here: they only receive the Die event, and what follows
  // is up to their handling of it. Any other kind is terminated at once.
  if (!Query_Interface(SERVER_BUILDING_ID, &part) && !Query_Interface(SERVER_CHARACTER_ID, &part)) {
    Terminate();
    return;
  }
  // Before the game runs, the request has no effect on a building or character.
  if (Game_Running()) {
    Package package(nullptr);
    package.Add_Event(Die_Event_Id);
    Receive_Package(package);
  }
}

bool Server_Side_Object::Set_Association_Request(Network_Packet &packet) {
  const int32_t category = packet.Read_Int32();
  const int32_t count = packet.Read_Int32();
  // Checked before the vector is sized, so a count the message cannot back up never leads to a
  // large allocation.
  if (!Client_Count_Fits(packet, count, 32)) {
    Diagnostic_Trace("Association request to network id %d with %d members refused\n", Network_Id(), count);
    return false;
  }
  std::vector<int32_t> ids(static_cast<size_t>(count));
  for (int32_t &id : ids) {
    id = packet.Read_Int32();
  }
  // Tested only after the ids are read. The packet then stands at the next message, so the request
  // can be refused with true and the frame goes on.
  if (category < 0 || category >= Association_Categories::Installed_Count()) {
    Count_Refusal();
    Diagnostic_Trace("Association request to network id %d for undeclared category %d refused\n", Network_Id(),
                     category);
    return true;
  }
  // The list replaces the old members rather than adding to them. Ids without an object are passed
  // over, and Add_Associate ignores an id that comes twice.
  Clear_Associates(category);
  if (const Server *const server = Server::Instance()) {
    for (const int32_t id : ids) {
      if (Server_Side_Object *const member = server->Find_Object(id)) {
        Add_Associate(category, member);
      }
    }
  }
  const Network_Packet_Pool::Lease relayLease = Network_Packet_Pool::Of_This_Thread().Take();
  Network_Packet &relay = *relayLease;
  // The relay repeats the list as received: one byte of code, four of category, four of count and
  // four for each id, so three ids make 21 bytes.
  const uint8_t code = MESSAGE_ASSOCIATION_LIST;
  relay.Write_Bytes(&code, 1);
  relay.Write_Bytes(&category, 4);
  relay.Write_Bytes(&count, 4);
  for (const int32_t id : ids) {
    relay.Write_Bytes(&id, 4);
  }
  Send_Packet(relay);
  return true;
}

// With held, lists the reactions in the individual profile; otherwise those of the game set that
// are not in it. If the set has 1 to 5 and the profile holds 2 and 4, the answers are 2, 4 and 1,
// 3, 5. Without a profile the first list is empty and the second is the whole set. Without
// services both are empty, and the loop that uses services below does not run.
void Server_Side_Object::Send_Reaction_List(const uint8_t answerCode, const bool held) {
  const Reaction_Services *const services = Reaction_Services::Installed();
  std::vector<Reaction_Blueprint *> listed;
  if (services != nullptr && held && individualProfile != nullptr) {
    listed = services->Reactions_Of(*individualProfile);
  } else if (services != nullptr && !held) {
    for (Reaction_Blueprint *const reaction : services->All_Reactions()) {
      const std::vector<Reaction_Blueprint *> *const own =
          individualProfile != nullptr ? &services->Reactions_Of(*individualProfile) : nullptr;
      if (own == nullptr || std::find(own->begin(), own->end(), reaction) == own->end()) {
        listed.push_back(reaction);
      }
    }
  }
  Network_Packet answer(REACTION_LIST_CAPACITY);
  answer.Write_Bytes(&answerCode, 1);
  const int32_t count = static_cast<int32_t>(listed.size());
  answer.Write_Bytes(&count, 4);
  for (const Reaction_Blueprint *const reaction : listed) {
    answer.Write_Int32(services->Reaction_Id(*reaction));
  }
  Send_Packet(answer);
}

bool Server_Side_Object::Edit_Reactions_Request(Network_Packet &packet, const bool add) {
  const int32_t count = packet.Read_Int32();
  if (!Client_Count_Fits(packet, count, 32)) {
    Diagnostic_Trace("Reaction request to network id %d with %d reactions refused\n", Network_Id(), count);
    return false;
  }
  const Reaction_Services *const services = Reaction_Services::Installed();
  for (int32_t i = 0; i < count; ++i) {
    // The id is read even when no services are installed, because the packet must end up behind
    // the whole list.
    const int32_t id = packet.Read_Int32();
    Reaction_Blueprint *const reaction = services != nullptr ? services->Find_Reaction(id) : nullptr;
    if (add) {
      Add_Reaction(reaction);
    } else {
      Remove_Reaction(reaction);
    }
  }
  return !packet.Has_Error();
}

bool Server_Side_Object::Adopt(Server_Side_Object *) { return false; }

// An override meets the member in two states: Set_Controller calls this while the member still
// names this holder as its controller, Release_From_Controller after that pointer has been
// cleared.
void Server_Side_Object::Release_Member(Server_Side_Object *) {}

void Server_Side_Object::Add_Blueprint_Reactions() {}

// Brings the hooks in line with the state the object starts in. Set_Disable_Count and the initial
// idle flag change only the fields, so without this call an object loaded as disabled would never
// run On_Disabled. No event is raised.
void Server_Side_Object::Start() {
  if (idle) {
    Became_Idle();
  }
  if (disableCount > 0) {
    On_Disabled();
  }
}

// The holder decides by Adopt, whose default declines; nothing is stored in this object here, so
// an adopting holder has to set the links.
bool Server_Side_Object::Join(Server_Side_Object *const holder) { return holder != nullptr && holder->Adopt(this); }

void Server_Side_Object::Set_Owner(Server_Side_Object *const newOwner) { owner = newOwner; }

void Server_Side_Object::Resolve_References() {}

void Server_Side_Object::Resolve_Late_References() {}

void Server_Side_Object::Remove() {
  if (Server *const server = Server::Instance()) {
    server->Register_Destruction(this);
  }
}

void Server_Side_Object::Became_Idle() {}

void Server_Side_Object::Became_Busy() {}

void Server_Side_Object::Update() {}

// Undoes one Disable. From a count of 3, two calls bring it to 1; the third reaches 0 and runs
// On_Enabled, unless the controller is disabled, in which case the count stays at 1 and the result
// is false.
bool Server_Side_Object::Enable() {
  if (disableCount > 1) {
    --disableCount;
    return true;
  }
  if (disableCount < 1) {
    return false;
  }
  // A member stays disabled while its controller is; an object without a
  // controller has nothing holding it back.
  if (controller != nullptr && controller->disableCount >= 1) {
    return false;
  }
  disableCount = 0;
  On_Enabled();
  return true;
}

void Server_Side_Object::Disable() {
  // Only the step from 0 to 1 runs the hook; further calls just deepen the count, and each needs
  // its own Enable.
  if (disableCount++ == 0) {
    On_Disabled();
  }
}

void Server_Side_Object::On_Disabled() {}

void Server_Side_Object::On_Enabled() {}

void Server_Side_Object::Set_Idle(const bool flag) {
  if (flag == idle) {
    return;
  }
  idle = flag;
  Raise_Event(flag ? EVENT_ON_IDLE : EVENT_ON_BUSY, nullptr);
  // A reaction to the event may have changed the flag back.
  if (idle != flag) {
    return;
  }
  if (flag) {
    Became_Idle();
  } else {
    Became_Busy();
  }
}

bool Server_Side_Object::Finder_Filter(const Server_Subordinate_Finder &filter,
                                       std::list<Server_Side_Object *> &results) {
  if ((disableCount != 0 && Finders_Exclude_Disabled::Is_Set()) || terminated) {
    return false;
  }
  // A score above zero is a match. The state tests above come first, so excluded objects are never
  // scored.
  if (filter.Test_Candidate(*this) <= 0.0f) {
    return false;
  }
  results.push_back(this);
  return true;
}

void Server_Side_Object::Terminate() {
  if (terminated) {
    return;
  }
  Raise_Event(EVENT_ON_TERMINATION, nullptr);
  // The lines below still use the object, so an override of Remove must not delete it on the spot.
  Remove();
  Send_Message_Code(MESSAGE_OBJECT_DESTROYED);
  terminated = true;
}

void Server_Side_Object::Set_Name(const std::string &text) {
  if (&text != &name) {
    name = text;
  }
}

// The old controller is told before the pointer changes, and the event comes after it, so
// reactions already see the new controller. Null is accepted and leaves the object without one;
// the event is raised then too.
void Server_Side_Object::Set_Controller(Server_Side_Object *const newController) {
  if (controller != nullptr) {
    controller->Release_Member(this);
  }
  controller = newController;
  Raise_Event(EVENT_ON_CONTROL_TRANSFERRED, nullptr);
}

// Moves the object up one step, to its controller's own controller: a member of a formation held
// by a town goes to the town. It stays where it is when there is no such superior or when that is
// the level. The transfer is only registered with the server here; the controller is not changed
// in this call.
void Server_Side_Object::Detach_From_Controller() {
  if (controller == nullptr) {
    return;
  }
  Server_Side_Object *const superior = controller->controller;
  void *part = nullptr;
  if (superior == nullptr || superior->Query_Interface(SERVER_LEVEL_ID, &part)) {
    return;
  }
  if (Server *const server = Server::Instance()) {
    server->Register_Transfer(this, superior);
  }
}

void Server_Side_Object::Ask_Controller_To_Place() {
  if (controller != nullptr) {
    controller->Place_Member(this, false);
  }
}

void Server_Side_Object::Ask_Superior_To_Place(const bool flag) {
  if (controller != nullptr && controller->controller != nullptr) {
    controller->controller->Place_Member(this, flag);
  }
}

// Called on the holder that is to place the member, not on the member. A holder that does not
// override it lets the request lapse.
void Server_Side_Object::Place_Member(Server_Side_Object *, bool) {}

bool Server_Side_Object::Events_Delivered() { return Game_Running(); }

void Server_Side_Object::Raise_Event(const int32_t gameEvent, Server_Side_Object *const sender) {
  if (!Events_Delivered()) {
    return;
  }
  // The package lives on this stack frame and is gone once delivery returns, so nothing that
  // receives it may keep a pointer to it.
  Package package(sender);
  package.Add_Event(gameEvent);
  Receive_Package(package);
}

void Server_Side_Object::Receive_Package(Package &package) {
  // With 64 deliveries open, the next one is dropped whole: neither the observer nor any hook
  // hears of it.
  if (currentPackages.size() >= MAX_DELIVERY_DEPTH) {
    Diagnostic_Trace("Package to network id %d dropped: deliveries nested %d deep\n", Network_Id(),
                     MAX_DELIVERY_DEPTH);
    return;
  }
  if (Observe_Events) {
    for (const int32_t gameEvent : package.Events()) {
      Observe_Events(*this, gameEvent);
    }
  }
  // The observer above ran before this push, so there the current sender is still that of the
  // enclosing delivery; from here to the pop it is this package's.
  currentPackages.push_back(&package);
  Package_Receipt receipt(package, *this);
  Inspect_Package(receipt);
  // The package's changes to the profile come before the reactions run, so the dispatch works on
  // the profile as this package leaves it.
  Apply_Package(receipt);
  Run_Reactions(receipt);
  currentPackages.pop_back();
}

void Server_Side_Object::Inspect_Package(Package_Receipt &) {}

void Server_Side_Object::Apply_Package(Package_Receipt &receipt) {
  const std::vector<Reaction_Modification> &modifications = receipt.Get_Package().Reaction_Modifications();
  const Reaction_Services *const services = Reaction_Services::Installed();
  // Leaving here keeps objects that receive only plain events from being given a profile they do
  // not need, and guarantees the services that Ensure_Individual_Profile relies on.
  if (modifications.empty() || services == nullptr) {
    return;
  }
  Reaction_Profile_Blueprint &profile = Ensure_Individual_Profile();
  for (const Reaction_Modification &modification : modifications) {
    if (modification.kind == Reaction_Modification::ADD) {
      services->Add_Reaction(profile, modification.reaction);
    } else if (modification.kind == Reaction_Modification::REMOVE) {
      services->Remove_Reaction(profile, modification.reaction);
    }
  }
}

void Server_Side_Object::Run_Reactions(Package_Receipt &receipt) {
  const Reaction_Services *const services = Reaction_Services::Installed();
  if (services != nullptr && individualProfile != nullptr) {
    services->Dispatch_Package(*individualProfile, receipt);
  }
}

// When there is no profile yet, services must be installed: the pointer is used unchecked, and
// both callers here test it first. The services are remembered for the deletion in the destructor.
Reaction_Profile_Blueprint &Server_Side_Object::Ensure_Individual_Profile() {
  if (individualProfile == nullptr) {
    profileServices = Reaction_Services::Installed();
    individualProfile = profileServices->Create_Individual_Profile();
  }
  return *individualProfile;
}

void Server_Side_Object::Add_Reaction(Reaction_Blueprint *const reaction) {
  const Reaction_Services *const services = Reaction_Services::Installed();
  if (services == nullptr) {
    return;
  }
  Reaction_Profile_Blueprint &profile = Ensure_Individual_Profile();
  void *part = nullptr;
  // A manifestation whose blueprint already lists the reaction in its intrinsic profile does not
  // get it a second time in the individual one. The cast relies on the query storing a
  // Server_Manifestation pointer under this id.
  if (reaction != nullptr && Query_Interface(Server_Manifestation::SERVER_MANIFESTATION_ID, &part)) {
    const Manifestor_Blueprint *const blueprint = static_cast<Server_Manifestation *>(part)->Blueprint();
    const Reaction_Profile_Blueprint *const intrinsic =
        blueprint != nullptr ? services->Intrinsic_Profile(*blueprint) : nullptr;
    if (intrinsic != nullptr) {
      const std::vector<Reaction_Blueprint *> &listed = services->Reactions_Of(*intrinsic);
      if (std::find(listed.begin(), listed.end(), reaction) != listed.end()) {
        return;
      }
    }
  }
  services->Add_Reaction(profile, reaction);
}

// Touches only the individual profile; a reaction that comes from the blueprint's intrinsic
// profile stays.
void Server_Side_Object::Remove_Reaction(Reaction_Blueprint *const reaction) {
  const Reaction_Services *const services = Reaction_Services::Installed();
  if (services != nullptr && individualProfile != nullptr) {
    services->Remove_Reaction(*individualProfile, reaction);
  }
}

// Null does not prove that no delivery is under way, since packages can be made without a sender,
// as the removal and death requests do. Current_Delivery_Depth tells the two apart.
Server_Side_Object *Server_Side_Object::Get_Current_Package_Sender() {
  return currentPackages.empty() ? nullptr : currentPackages.back()->Sender();
}

Server_Side_Object *Server_Side_Object::Get_Current_Package_Related_Party() {
  return currentPackages.empty() ? nullptr : currentPackages.back()->Related_Party();
}

int32_t Server_Side_Object::Current_Delivery_Depth() { return static_cast<int32_t>(currentPackages.size()); }

bool Server_Side_Object::Add_Associate(const int32_t category, Server_Side_Object *const object) {
  if (object == nullptr) {
    return false;
  }
  // This creates the association if it is missing, which is why null is turned away first: it
  // would leave an empty association behind.
  Association &association = associations[category];
  // A member already present returns here without a second back reference, so one entry always
  // stands for one reference to release.
  if (!association.members.emplace(object->Network_Id(), object).second) {
    return false;
  }
  object->Add_Back_Reference(this, Association_Categories::Installed_Reason_Id(category), __LINE__, __FILE__);
  return true;
}

bool Server_Side_Object::Remove_Associate(const int32_t category, Server_Side_Object *const object) {
  const auto association = associations.find(category);
  if (object == nullptr || association == associations.end()) {
    return false;
  }
  const auto member = association->second.members.find(object->Network_Id());
  // The pointer must agree as well as the id, so an entry for a different object under the same
  // network id is left alone.
  if (member == association->second.members.end() || member->second != object) {
    return false;
  }
  association->second.members.erase(member);
  // An association without members is kept while saved ids still wait in it.
  if (association->second.members.empty() && association->second.savedIds.empty()) {
    associations.erase(association);
  }
  Release_Member_Reference(category, object);
  return true;
}

void Server_Side_Object::Clear_Associates(const int32_t category) {
  const auto association = associations.find(category);
  if (association == associations.end()) {
    return;
  }
  // The members are taken out and the association erased before any reference is released, so the
  // loop runs over a private map and whatever looks at this object meanwhile finds the category
  // gone. Saved ids of the category are dropped with it.
  const std::map<int32_t, Server_Side_Object *> members = std::move(association->second.members);
  associations.erase(association);
  for (const auto &member : members) {
    Release_Member_Reference(category, member.second);
  }
}

const std::map<int32_t, Server_Side_Object *> *Server_Side_Object::Find_Associates(const int32_t category) const {
  const auto association = associations.find(category);
  return association == associations.end() ? nullptr : &association->second.members;
}

int32_t Server_Side_Object::Count_Associates(const int32_t category) const {
  const auto *const members = Find_Associates(category);
  return members == nullptr ? 0 : static_cast<int32_t>(members->size());
}

int32_t Server_Side_Object::Count_Referrers(const int32_t category) const {
  return Count_Back_References(Association_Categories::Installed_Reason_Id(category));
}

void Server_Side_Object::Register_Associate(const int32_t category, Server_Side_Object *const object) {
  if (object == nullptr) {
    return;
  }
  Add_Associate(category, object);
  Send_Association_Change(MESSAGE_ASSOCIATION_ADDED, category, object->Network_Id());
}

// The message goes out whether or not the object was a member, as the result of Remove_Associate
// is not looked at.
void Server_Side_Object::Deregister_Associate(const int32_t category, Server_Side_Object *const object) {
  if (object == nullptr) {
    return;
  }
  Remove_Associate(category, object);
  Send_Association_Change(MESSAGE_ASSOCIATION_REMOVED, category, object->Network_Id());
}

void Server_Side_Object::Clear_Associates_And_Tell(const int32_t category) {
  Clear_Associates(category);
  Send_Association_Change(MESSAGE_ASSOCIATION_CLEARED, category, 0);
}

// memberId is not sent with code 34.
void Server_Side_Object::Send_Association_Change(const uint8_t code, const int32_t category,
                                                 const int32_t memberId) const {
  // The same rule as in Write_Creation_State: the replica was never told of these categories, so
  // it must not hear of changes to them.
  if (Association_Categories::Installed_Is_Server_Only(category)) {
    return;
  }
  const Network_Packet_Pool::Lease packetLease = Network_Packet_Pool::Of_This_Thread().Take();
  Network_Packet &packet = *packetLease;
  packet.Write_Bytes(&code, 1);
  packet.Write_Int32(category);
  if (code != MESSAGE_ASSOCIATION_CLEARED) {
    packet.Write_Int32(memberId);
  }
  Send_Packet(packet);
}

void Server_Side_Object::Add_Saved_Associate(const int32_t category, const int32_t networkId) {
  associations[category].savedIds.push_back(networkId);
}

void Server_Side_Object::Resolve_Saved_Associates() {
  const Server *const server = Server::Instance();
  for (auto &[category, association] : associations) {
    const std::vector<int32_t> saved = std::move(association.savedIds);
    // A moved-from vector is valid but its content is not specified, so it is cleared explicitly.
    association.savedIds.clear();
    for (const int32_t id : saved) {
      Server_Side_Object *const member = server != nullptr ? server->Find_Object(id) : nullptr;
      // The back reference is added only for a new entry. Saved ids 5, 9 and 9, with object 5
      // missing, leave one member, 9, with one reference.
      if (member != nullptr && association.members.emplace(id, member).second) {
        member->Add_Back_Reference(this, Association_Categories::Installed_Reason_Id(category), __LINE__, __FILE__);
      }
    }
  }
  std::erase_if(associations, [](const auto &entry) { return entry.second.members.empty(); });
}

// Gives up the one reference held to the target for this reason, which is translated back into its
// category. False means that this object holds no such member.
bool Server_Side_Object::Release_Safe_Reference(Safe_Reference_Target *const target, const int32_t reason) {
  const int32_t category = Association_Categories::Installed_Find_By_Reason(reason);
  const auto association = associations.find(category);
  if (category < 0 || association == associations.end()) {
    return false;
  }
  auto &members = association->second.members;
  // Searched by pointer because the caller knows the target only as a Safe_Reference_Target, which
  // has no network id to look up; the cost grows with the number of members.
  const auto member = std::find_if(members.begin(), members.end(), [target](const auto &entry) {
    return static_cast<Safe_Reference_Target *>(entry.second) == target;
  });
  if (member == members.end()) {
    return false;
  }
  members.erase(member);
  if (members.empty() && association->second.savedIds.empty()) {
    associations.erase(association);
  }
  target->Release_Back_Reference(this, reason, __LINE__, __FILE__);
  return true;
}

void Server_Side_Object::Release_Member_Reference(const int32_t category, Server_Side_Object *const member) {
  member->Release_Back_Reference(this, Association_Categories::Installed_Reason_Id(category), __LINE__, __FILE__);
}

void Server_Side_Object::Release_All_Associates() {
  // Each round starts again from the first entry, because Clear_Associates erases it and an
  // iterator kept across the call would be invalid. That erasure is also what ends the loop.
  while (!associations.empty()) {
    Clear_Associates(associations.begin()->first);
  }
}

void Server_Side_Object::Send_Message_Code(const uint8_t code) const {
  // The packet belongs to the lease, so the reference below is good only while the lease is in
  // scope; it must stay alive until Send_Packet has returned.
  const Network_Packet_Pool::Lease packetLease = Network_Packet_Pool::Of_This_Thread().Take();
  Network_Packet &packet = *packetLease;
  packet.Write_Bytes(&code, 1);
  Send_Packet(packet);
}

// Unlike Set_Controller, this clears the pointer before telling the holder and raises no event.
// With the pointer already null, a second release from within Release_Member does nothing.
void Server_Side_Object::Release_From_Controller() {
  if (controller != nullptr) {
    Server_Side_Object *const former = controller;
    controller = nullptr;
    former->Release_Member(this);
  }
}

void Server_Side_Object::Send_Packet(const Network_Packet &packet) const {
  if (Server *const server = Server::Instance()) {
    server->Broadcast(Network_Id(), packet);
  }
}

void Server_Side_Object::Send_Play_Music(const int32_t trackIndex) const { Send_Music(MESSAGE_PLAY_MUSIC, trackIndex); }

void Server_Side_Object::Send_Force_Play_Music(const int32_t trackIndex) const {
  Send_Music(MESSAGE_SET_MUSIC, trackIndex);
}

// The index is a music tag of the game set, which the client reads over the
// same range; one outside it would reach the client as some other track.
void Server_Side_Object::Send_Music(const uint8_t type, const int32_t trackIndex) const {
  const Manifestor_Services *const services = Manifestor_Services::Installed();
  // Without services the count is 0 and every index is rejected. With 12 tracks, 0 to 11 are sent,
  // while -1 and 12 are only traced.
  const int32_t trackCount = services != nullptr ? services->Music_Tag_Count() : 0;
  if (trackIndex < 0 || trackIndex >= trackCount) {
    Diagnostic_Trace("Music track %d of %d not sent to network id %d\n", trackIndex, trackCount, Network_Id());
    return;
  }
  const Network_Packet_Pool::Lease packetLease = Network_Packet_Pool::Of_This_Thread().Take();
  Network_Packet &packet = *packetLease;
  packet.Write_Bytes(&type, 1);
  packet.Write_Ranged(trackIndex, 0, trackCount);
  Send_Packet(packet);
}

// From here on the defaults leave no trace: no event, no packet and no diagnostic. Where there is
// a result, false is the only sign to the caller that the object kind did nothing.
void Server_Side_Object::Set_Item(int32_t, float) {}

void Server_Side_Object::Decrease_Item(int32_t, float) {}

void Server_Side_Object::Increase_Item(int32_t, float) {}

bool Server_Side_Object::Face_Towards(Server_Side_Object *) { return false; }

bool Server_Side_Object::Face_Towards_Position(const Vec2<float> &, Server_Movable_Instructor *) { return false; }

bool Server_Side_Object::Copy_Facing_Of(const float[2]) { return false; }

bool Server_Side_Object::Teleport(const Vec3<float> &, const float[2]) { return false; }

void Server_Side_Object::Assign_Order_Via(const Order_Blueprint *, Server_Side_Object *) {}

void Server_Side_Object::Terminate_Order(int32_t) {}

void Server_Side_Object::Cancel_First_Order() {}

void Server_Side_Object::Cancel_Last_Order() {}

void Server_Side_Object::Cancel_Orders_Of_Type(const Order_Blueprint *) {}

void Server_Side_Object::Suspend_Order(int32_t) {}

void Server_Side_Object::Resume_Order(int32_t) {}

void Server_Side_Object::Terminate_Task(int32_t) {}

void Server_Side_Object::Abort_Task(int32_t) {}

bool Server_Side_Object::Switch_Footprint(const Footprint_Blueprint *) { return false; }

void Server_Side_Object::Switch_Appearance(int32_t) {}

void Server_Side_Object::Play_Animation_If_Idle(uint8_t) {}

bool Server_Side_Object::Set_Selectable(bool) { return false; }

bool Server_Side_Object::Set_Renderable(bool) { return false; }

bool Server_Side_Object::Set_Targetable(bool) { return false; }
