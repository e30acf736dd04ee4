// The Client's side of what the player sees and selects: the selection and
// its numbered groups, and the nesting game-interface disable.

#include "clientserver/Client.h"
#include "clientserver/Client_Manifestation.h"
#include "clientserver/Client_Minimap.h"
#include "clientserver/Client_Side_Object.h"

#include <algorithm>

// Searches the numbered groups only, not the default group. The vector keeps ownership, so the
// pointer holds until that group is erased.
Client_Group *Client::Find_Group(const int32_t number) const {
  for (const std::unique_ptr<Client_Group> &group : groups) {
    if (group->Number() == number) {
      return group.get();
    }
  }
  return nullptr;
}

namespace {

bool Is_Formation(Client_Side_Object &object) {
  void *part = nullptr;
  return object.Query_Interface(Client_Group::FORMATION_ID, &part);
}

}  // namespace

// An object owned by a formation brings in the whole formation instead of itself. The owner is
// tested first, so a formation held by another formation adds the outer one.
bool Client::Add_Selecting(Client_Group &group, Client_Side_Object *const object) {
  if (object == nullptr) {
    return false;
  }
  Client_Side_Object *const owner = object->Owner();
  if (owner != nullptr && Is_Formation(*owner)) {
    return group.Add_Member_Selecting_All(owner);
  }
  if (Is_Formation(*object)) {
    return group.Add_Member_Selecting_All(object);
  }
  return group.Add_Member(object);
}

void Client::Select_Only(Client_Side_Object *const object) {
  // The old selection is unmarked before the switch: it may be a numbered group, which keeps its
  // members. A null object then leaves an empty default selection.
  currentSelection->Deselect_All();
  defaultGroup.Remove_All();
  currentSelection = &defaultGroup;
  Add_Selecting(defaultGroup, object);
  defaultGroup.Select_All();
}

bool Client::Toggle_Selected(Client_Side_Object *const object) {
  if (object == nullptr) {
    return false;
  }
  if (currentSelection->Contains(object)) {
    if (Is_Formation(*object)) {
      currentSelection->Remove_Collective(object, false);
    } else {
      currentSelection->Remove_Member(object);
    }
    return false;
  }
  Add_Selecting(*currentSelection, object);
  return true;
}

// The old holder of the number goes before the selection is tested for members, so assigning an
// empty selection just frees the number. When the selection already is that group nothing happens,
// as erasing it would leave currentSelection dangling.
void Client::Assign_Group(const int32_t number) {
  if (Client_Group *const old = Find_Group(number)) {
    if (old == currentSelection) {
      return;
    }
    std::erase_if(groups, [old](const std::unique_ptr<Client_Group> &group) { return group.get() == old; });
  }
  if (currentSelection->Is_Empty()) {
    return;
  }
  auto group = std::make_unique<Client_Group>(*currentSelection);
  group->Set_Number(number);
  if (currentSelection == &defaultGroup) {
    defaultGroup.Remove_All();
  }
  // Unmarking comes before marking because both groups hold the same objects. With group 1
  // selected and 2 assigned, group 1 keeps its members and the copy becomes the selection.
  currentSelection->Deselect_All();
  group->Select_All();
  currentSelection = group.get();
  groups.push_back(std::move(group));
}

void Client::Select_Group(const int32_t number) {
  if (number == -1) {
    if (currentSelection == &defaultGroup) {
      // Emptying unmarks each member as it leaves: one walk over a dragged
      // selection of hundreds rather than two.
      defaultGroup.Remove_All();
      defaultGroup.Deselect_All();
      return;
    }
    currentSelection->Deselect_All();
    currentSelection = &defaultGroup;
    defaultGroup.Remove_All();
    return;
  }
  // An unknown number returns before anything is unmarked, so the present selection stays.
  Client_Group *const group = Find_Group(number);
  if (group == nullptr) {
    return;
  }
  // The selection left behind shows unselected, whichever group comes.
  currentSelection->Deselect_All();
  defaultGroup.Remove_All();
  if (group->Is_Empty()) {
    // The selection moves off the group before it is erased, since the group may itself be the
    // current selection, as when Remove_From_Groups calls here.
    currentSelection = &defaultGroup;
    std::erase_if(groups, [group](const std::unique_ptr<Client_Group> &g) { return g.get() == group; });
    return;
  }
  currentSelection = group;
  currentSelection->Select_All();
}

// Applies the change once to each group: the current selection, the default group if that is
// another, then the remaining numbered ones. True when at least one changed.
template <typename Change>
bool Client::Change_Groups(Change change) {
  bool changed = change(*currentSelection);
  if (currentSelection != &defaultGroup) {
    // The call stands left of the || so that an earlier change cannot short-circuit it away.
    changed = change(defaultGroup) || changed;
  }
  for (const std::unique_ptr<Client_Group> &group : groups) {
    if (group.get() != currentSelection) {
      changed = change(*group) || changed;
    }
  }
  return changed;
}

bool Client::Remove_From_Groups(const Client_Side_Object *const object) {
  // The groups take it out by identity only.
  auto *const held = const_cast<Client_Side_Object *>(object);
  // The walk over the groups must be over before Select_Group runs below, because that may erase
  // from the same vector.
  const bool changed = Change_Groups([held](Client_Group &group) { return group.Remove_Member(held); });
  // A numbered selection whose last member went is made again from its
  // number, which gives way to the default group.
  if (currentSelection != &defaultGroup && currentSelection->Is_Empty()) {
    Select_Group(currentSelection->Number());
  }
  return changed;
}

bool Client::Remove_Collective_From_Groups(Client_Side_Object *const formation) {
  return Change_Groups([formation](Client_Group &group) { return group.Remove_Collective(formation, true); });
}

// Unlike Remove_From_Groups, this does not give up a numbered selection left empty, so the group
// is still there when Notify_Groups_Enabled unparks the object.
bool Client::Notify_Groups_Disabled(Client_Side_Object *const object) {
  return Change_Groups([object](Client_Group &group) { return group.Park_Member(object); });
}

bool Client::Notify_Groups_Collective_Disabled(Client_Side_Object *const formation) {
  return Change_Groups([formation](Client_Group &group) { return group.Park_Collective(formation); });
}

bool Client::Notify_Groups_Enabled(Client_Side_Object *const object) {
  return Change_Groups([object](Client_Group &group) { return group.Unpark_Member(object); });
}

bool Client::Notify_Groups_Collective_Enabled(Client_Side_Object *const formation) {
  return Change_Groups([formation](Client_Group &group) { return group.Unpark_Collective(formation); });
}

bool Client::Update_Collective_In_Groups(Client_Side_Object *const formation) {
  return Change_Groups([formation](Client_Group &group) {
    return group.Contains(formation) && group.Refresh_Collective(formation);
  });
}

// Only the outermost call hides the minimap and decides hardDisable: a soft disable followed by a
// hard one stays soft.
void Client::Disable_Game_Interface(const bool hard) {
  if (++interfaceDisableCount == 1) {
    hardDisable = hard;
    if (minimap != nullptr) {
      minimap->Hide();
    }
  }
}

void Client::Enable_Game_Interface(const bool force) {
  if (force) {
    // A forced enable ends all nesting at once: a count of 3 becomes 1 here and 0 below, which
    // shows the minimap.
    interfaceDisableCount = 1;
  }
  // An unmatched enable is ignored. A count of -1 would let the next disable reach 0 instead of 1
  // and hide nothing.
  if (interfaceDisableCount <= 0) {
    return;
  }
  if (--interfaceDisableCount == 0 && minimap != nullptr) {
    minimap->Show();
  }
}

void Client::Set_Minimap(std::unique_ptr<Client_Minimap> newMinimap) { minimap = std::move(newMinimap); }

void Client::Show_Game_Interface_Layers() {
  if (minimap != nullptr && !Is_Game_Interface_Disabled()) {
    minimap->Show();
  }
}
