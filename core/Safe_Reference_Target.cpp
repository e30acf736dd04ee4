/*
 * Keeps the link between a target and its holders in both directions, so that a target being
 * destroyed can ask each holder to drop its pointer. Adding and releasing go through Find_Records,
 * which remembers the last list it found, and both move registrationCount in step with the lists.
 * The destructor walks a copy of the records and calls each holder, which is expected to call back
 * into Release_Back_Reference before it answers. The count before and after that call is checked
 * against the answer, and mismatches go to the trace.
 */
#include "core/Safe_Reference_Target.h"

#include "core/Diagnostic_Trace.h"
#include "core/Safe_Reference_Reason_Table.h"
#include "core/Safe_Referencer.h"

#include <algorithm>

namespace {

// One total for all targets. Only Assert_Holder_Released raises it, so it stays 0 when NDEBUG is
// defined.
int32_t refusedReleases = 0;

// The traces print the result with %s, for which a null pointer is undefined behaviour, so a
// missing file name gets a placeholder.
const char *File_Name(const char *sourceFile) {
  return sourceFile != nullptr ? sourceFile : "(unknown file)";
}

// A holder that keeps its pointer after saying no will touch freed memory
// later; in a debug build that deserves an assertion, but one that lets the
// run (and the tests that provoke it) go on.
void Assert_Holder_Released(const int32_t reason, const Back_Reference &record) {
#ifndef NDEBUG
  ++refusedReleases;
  Diagnostic_Trace("Assertion failed: a Safe_Referencer refused to release its reference to a destructing "
                   "Safe_Reference_Target (reason '%s', reference made from '%s', line %d).\n",
                   Safe_Reference_Reason_Table::Get_Name(reason), File_Name(record.sourceFile),
                   record.sourceLine);
#else
  (void)reason;
  (void)record;
#endif
}

// A reason keeps its list after the last record goes: none is held when
// every list is empty.
template <typename Map>
bool No_Records(const Map &backReferences) {
  return std::all_of(backReferences.begin(), backReferences.end(),
                     [](const auto &entry) { return entry.second.empty(); });
}

}  // namespace

int32_t Safe_Reference_Target::Refused_Release_Count() {
  return refusedReleases;
}

void Safe_Reference_Target::Add_Back_Reference(Safe_Referencer *const holder, const int32_t reason,
                                               const int32_t sourceLine, const char *const sourceFile) {
  if (!Safe_Reference_Reason_Table::Is_Registered(reason)) {
    // Still recorded, so that the holder's matching release finds it.
    Diagnostic_Trace("Safe Reference added under an unregistered reason (%d).\n    Caller : '%s', line %d\n",
                     reason, File_Name(sourceFile), sourceLine);
  }
  ++registrationCount;
  // A reason's list outlives its last record, so that an object selected and
  // let go every frame takes and returns no memory.
  std::vector<Back_Reference> *records = Find_Records(reason);
  // The failed lookup left the remembered list alone, so it is pointed at the new one here. Map
  // nodes do not move when others are inserted, which keeps older pointers to lists good.
  if (records == nullptr) {
    records = &backReferences[reason];
    lastReason = reason;
    lastRecords = records;
  }
  records->push_back({holder, sourceLine, sourceFile});
}

std::vector<Back_Reference> *Safe_Reference_Target::Find_Records(const int32_t reason) const {
  // lastReason starts as 0, which is also a real reason, so only a non-null lastRecords shows that
  // a list has been remembered.
  if (lastRecords != nullptr && lastReason == reason) {
    return lastRecords;
  }
  const Back_Reference_Map::const_iterator found = backReferences.find(reason);
  if (found == backReferences.end()) {
    return nullptr;
  }
  lastReason = reason;
  // The list is const only because this method is; Add_Back_Reference and Release_Back_Reference
  // change it through the returned pointer.
  lastRecords = const_cast<std::vector<Back_Reference> *>(&found->second);
  return lastRecords;
}

bool Safe_Reference_Target::Release_Back_Reference(Safe_Referencer *const holder, const int32_t reason,
                                                   const int32_t sourceLine, const char *const sourceFile) {
  std::vector<Back_Reference> *const found = Find_Records(reason);
  if (found == nullptr || found->empty()) {
    Diagnostic_Trace("Safe Reference Release unsuccessful - Reason not found ('%s').\n    Caller : '%s', line %d\n",
                     Safe_Reference_Reason_Table::Get_Name(reason), File_Name(sourceFile), sourceLine);
    return false;
  }
  std::vector<Back_Reference> &records = *found;
  const std::vector<Back_Reference>::iterator record = std::find_if(
      records.begin(), records.end(), [holder](const Back_Reference &r) { return r.holder == holder; });
  if (record == records.end()) {
    Diagnostic_Trace("Safe Reference Release unsuccessful - Reason found ('%s'), but referencer wasn't.\n"
                     "    Caller : '%s', line %d\n",
                     Safe_Reference_Reason_Table::Get_Name(reason), File_Name(sourceFile), sourceLine);
    return false;
  }
  // Erasing shifts the later records down, which keeps them in the order taken but invalidates
  // iterators and references to them. A caller still walking the list from Find_Back_References
  // must allow for that.
  records.erase(record);
  // When the release comes from within the destructor, the hook below resolves to this class's
  // empty version, because the derived part is already gone.
  --registrationCount;
  // The count is the records' number, and cheaper to ask than the lists.
  if (registrationCount == 0) {
    // The hook may end this object's life: nothing touches members after it.
    On_No_Back_References();
  }
  return true;
}

int32_t Safe_Reference_Target::Count_Back_References(const int32_t reason) const {
  const std::vector<Back_Reference> *const found = Find_Records(reason);
  return found == nullptr ? 0 : static_cast<int32_t>(found->size());
}

// A list emptied by releases still sits in the map, so it is turned into null here to look the
// same as a reason never used.
const std::vector<Back_Reference> *Safe_Reference_Target::Find_Back_References(const int32_t reason) const {
  const std::vector<Back_Reference> *const found = Find_Records(reason);
  return found == nullptr || found->empty() ? nullptr : found;
}

Safe_Reference_Target::~Safe_Reference_Target() {
  if (No_Records(backReferences)) {
    if (registrationCount != 0) {
      Diagnostic_Trace("Destructing Safe_Reference_Target - Back Reference list is empty, but the registration "
                       "count is not zero.\n");
    }
    return;
  }
  // Holders release from the real map while we walk, in any order they like.
  const Back_Reference_Map snapshot = backReferences;
  // Each record in the copy gets its own request, even if an earlier request already removed it
  // from the real map, so a holder must stay alive until its last turn.
  for (const auto &[reason, records] : snapshot) {
    for (const Back_Reference &record : records) {
      Ask_Holder_To_Release(reason, record);
    }
  }
  Report_Leftovers_After_Destruction();
}

void Safe_Reference_Target::Ask_Holder_To_Release(const int32_t reason, const Back_Reference &record) {
  const int32_t countBefore = registrationCount;
  const bool released = record.holder->Release_Safe_Reference(this, reason);
  const bool countChanged = registrationCount != countBefore;
  const char *const file = File_Name(record.sourceFile);
  if (released) {
    // One request must remove exactly one record: from 3 the count has to become 2. A holder that
    // removes two at once leaves 1 and is traced here too.
    if (registrationCount != countBefore - 1) {
      Diagnostic_Trace("Destructing Safe_Reference_Target - Safe Referencer said it released its Reference to us, "
                       "but the reference count did not change.\n"
                       "You MUST call Release_Back_Reference() from your overload of Release_Safe_Reference() "
                       "(in your derived Safe_Referencer class).\n"
                       "Reference originally made from '%s', line %d\n",
                       file, record.sourceLine);
    }
    return;
  }
  if (countChanged) {
    Diagnostic_Trace("Destructing Safe_Reference_Target - Safe Referencer said it DID NOT release its Reference "
                     "to us, but the reference count did change!\nStop fibbing!\n"
                     "Reference originally made from '%s', line %d\n",
                     file, record.sourceLine);
  }
  Diagnostic_Trace("Destructing Safe_Reference_Target - Safe Referencer failed to release its Reference to us.\n"
                   "You MUST release Safe References when requested to do so! *Crash immanent*\n"
                   "Reference originally made from '%s', line %d\n",
                   file, record.sourceLine);
  Assert_Holder_Released(reason, record);
}

void Safe_Reference_Target::Report_Leftovers_After_Destruction() const {
  // Records still here can come from holders that refused or that answered true without releasing;
  // they vanish with the map when the destructor ends.
  if (!No_Records(backReferences)) {
    Diagnostic_Trace("Destructing Safe_Reference_Target - Not all references were dismantled!! Further operation "
                     "unpredicatable!\n");
  } else if (registrationCount != 0) {
    Diagnostic_Trace("Destructing Safe_Reference_Target - All references dismantled in shutdown process, but the "
                     "reference count is not zero - must be bug in Safe Reference system.\n");
  }
}
