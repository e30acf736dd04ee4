/*
 * Queues dead bodies in a deque and holds a back reference on each for as long as it is listed.
 * Add_Corpse and Read append at the back; Update takes bodies from the front and passes them to
 * the server's destruction register. Each removal takes the entry off the list before its back
 * reference is released, so the list never names a body already let go. Write and Read carry death
 * times and network ids through a save, and Read needs the objects to be findable on the server by
 * then.
 */
#include "objects/Corpse_Manager.h"

#include "clientserver/Server.h"
#include "clientserver/Server_Side_Object.h"
#include "clientserver/Time_Manager.h"
#include "core/Diagnostic_Trace.h"
#include "core/Keyword_Table.h"
#include "core/Safe_Reference_Reason_Table.h"
#include "core/Text_File_Manipulator.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "orders/Server_Movable.h"

#include <algorithm>
#include <charconv>

namespace {

// Adding and releasing must name the same reason; Release_Safe_Reference turns down any other.
constexpr int32_t REASON = Safe_Reference_Reason_Table::REGISTERED_AS_CORPSE;
// The message that shows a replica as dead.
constexpr uint8_t CODE_TERMINATED = 5;

const Keyword_Table &Corpse_Keywords() {
  static const Keyword_Table table = {{Corpse_Manager::KEYWORD_CORPSE_LIST, "CORPSE_LIST"}};
  return table;
}

// Twelve significant digits keep a death time of a long game to the tick;
// to_chars writes the C locale's point whatever the process's locale.
std::string Death_Time_Text(const float seconds) {
  // Room enough: a sign, twelve digits, a point and an exponent such as e+38 come to 18
  // characters. to_chars writes no terminating zero, so the string is cut at result.ptr.
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, static_cast<double>(seconds),
                                    std::chars_format::general, 12);
  return std::string(text, result.ptr);
}

}  // namespace

Corpse_Manager::Corpse_Manager(const int32_t maximumCount, const float decaySeconds)
    : maximumCount(maximumCount), decaySeconds(decaySeconds) {}

Corpse_Manager::~Corpse_Manager() {
  // A manager installed since then stays current.
  if (current == this) {
    current = nullptr;
  }
  // The list is emptied before the first release, so a call back into this manager meanwhile finds
  // no entry to release a second time.
  const std::deque<Entry> left = std::move(corpses);
  corpses.clear();
  for (const Entry &entry : left) {
    entry.object->Release_Back_Reference(this, REASON, __LINE__, __FILE__);
  }
}

void Corpse_Manager::Add_Corpse(Server_Side_Object &object) {
  const bool listed = std::any_of(corpses.begin(), corpses.end(),
                                  [&object](const Entry &entry) { return entry.object == &object; });
  if (!listed) {
    Append(Time_Manager::Server_Clock().Current_Time(), object);
  }
}

// Makes no check for duplicates; both callers search the list first.
void Corpse_Manager::Append(const float timeOfDeath, Server_Side_Object &object) {
  corpses.push_back({timeOfDeath, &object});
  object.Add_Back_Reference(this, REASON, __LINE__, __FILE__);
}

// The list must not be empty. The back reference goes before the body is registered for
// destruction, so this manager no longer holds it when it is deleted.
void Corpse_Manager::Destroy_Oldest() {
  Server_Side_Object *const object = corpses.front().object;
  corpses.pop_front();
  object->Release_Back_Reference(this, REASON, __LINE__, __FILE__);
  Server *const server = Server::Instance();
  if (server != nullptr) {
    server->Register_Destruction(object);
  } else {
    Diagnostic_Trace("No server runs to delete the body of network id %d\n", object->Network_Id());
  }
}

// Only the front is looked at: bodies are listed in the order they died.
void Corpse_Manager::Update() {
  // A negative maximum counts as 0 and keeps no body. With a maximum of 500 and 503 listed, the
  // three oldest go.
  while (corpses.size() > static_cast<size_t>(std::max(maximumCount, 0))) {
    Destroy_Oldest();
  }
  // At time 120 with a decay of 50 the cutoff is 70: a body that died at 69.9 goes, one that died
  // at exactly 70 stays for now.
  const float cutoff = Time_Manager::Server_Clock().Current_Time() - decaySeconds;
  while (!corpses.empty() && corpses.front().timeOfDeath < cutoff) {
    Destroy_Oldest();
  }
}

bool Corpse_Manager::Release_Safe_Reference(Safe_Reference_Target *const target, const int32_t reason) {
  if (reason != REASON) {
    return false;
  }
  const auto entry = std::find_if(corpses.begin(), corpses.end(), [target](const Entry &listed) {
    // Compared as the base type, since the caller knows the body only as a reference target.
    return static_cast<Safe_Reference_Target *>(listed.object) == target;
  });
  if (entry == corpses.end()) {
    return false;
  }
  Server_Side_Object *const object = entry->object;
  corpses.erase(entry);
  object->Release_Back_Reference(this, REASON, __LINE__, __FILE__);
  return true;
}

void Corpse_Manager::Write(Text_File_Writer &writer) const {
  // 120 bodies give lines of 50, 50 and 20 entries, each headed by its own count; an empty list
  // writes nothing.
  for (size_t first = 0; first < corpses.size(); first += ENTRIES_PER_LINE) {
    const size_t count = std::min(ENTRIES_PER_LINE, corpses.size() - first);
    writer.Write_Indented_Keyword(KEYWORD_CORPSE_LIST, NO_LINE_END);
    writer.Write_Int(static_cast<int32_t>(count), NO_LINE_END);
    for (size_t i = 0; i < count; ++i) {
      const Entry &entry = corpses[first + i];
      writer.Write_String(Death_Time_Text(entry.timeOfDeath), NO_LINE_END);
      writer.Write_Int(entry.object->Network_Id(), i + 1 == count ? LINE_END : NO_LINE_END);
    }
  }
}

bool Corpse_Manager::Read(Text_File_Parser &parser) {
  if (parser.Get_Keyword() != KEYWORD_CORPSE_LIST) {
    return false;
  }
  int32_t count = 0;
  parser.Read_Int(count, CONSUME);
  const Server *const server = Server::Instance();
  // The entries stand on the line itself, so a count past them ends the
  // line rather than a read past it.
  for (int32_t i = 0; i < count && parser.Peek_Character() != '\0'; ++i) {
    float timeOfDeath = 0.0f;
    int32_t id = 0;
    parser.Read_Float(timeOfDeath, CONSUME);
    parser.Read_Int(id, CONSUME);
    Server_Side_Object *const object = server != nullptr ? server->Find_Object(id) : nullptr;
    if (object == nullptr) {
      // Both numbers of the entry are already consumed, so the next round starts at the next
      // entry.
      continue;
    }
    // A body listed twice would be deleted twice.
    const bool listed = std::any_of(corpses.begin(), corpses.end(),
                                    [object](const Entry &entry) { return entry.object == object; });
    if (listed) {
      Diagnostic_Trace("CORPSE_LIST names network id %d twice; it is listed once\n", id);
      continue;
    }
    // The saved time is kept, not the present one, so the body decays as if the game had not been
    // interrupted. Saved order becomes list order, which Update relies on.
    Append(timeOfDeath, *object);
    // The body died before the save: it stays dead, works none of the
    // orders it held and is found by no finder, as it was before.
    object->Mark_Terminated();
  }
  return true;
}

void Corpse_Manager::Add_Keyword_Table(Text_File_Manipulator &manipulator) {
  manipulator.Add_Keyword_Table(&Corpse_Keywords());
}

void Corpse_Manager::Announce_Corpses() {
  for (const Entry &entry : corpses) {
    entry.object->Send_Message_Code(CODE_TERMINATED);
    void *part = nullptr;
    // Only a body that answers as movable has a destination claim to give up.
    if (entry.object->Query_Interface(Server_Movable::SERVER_MOVABLE_ID, &part)) {
      static_cast<Server_Movable *>(part)->Release_Destination_Claim();
    }
  }
}
