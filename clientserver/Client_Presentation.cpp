// The Client's side of what the player sees and selects: the selection and
// its numbered groups, and the nesting game-interface disable.

#include "clientserver/Client.h"
#include "clientserver/Client_Manifestation.h"
#include "clientserver/Client_Minimap.h"
#include "clientserver/Client_Side_Object.h"

#include <algorithm>

Client_Group *Client::Find_Group(const int32_t number) const {
  for (const std::unique_ptr<Client_Group> &group : groups) {
    if (group->Number() == number) {
      return group.get();
    }
  }
  return nullptr;
}

void Client::Select_Only(Client_Side_Object *const object) {
  currentSelection->Unmark();
  defaultGroup.Clear();
  currentSelection = &defaultGroup;
  if (object != nullptr) {
    defaultGroup.Add_Member(object);
  }
  defaultGroup.Mark();
}

bool Client::Toggle_Selected(Client_Side_Object *const object) {
  if (currentSelection->Contains(object)) {
    currentSelection->Remove(object);
    if (currentSelection->Is_Marked()) {
      object->On_Deselected();
    }
    return false;
  }
  currentSelection->Add_Member(object);
  return true;
}

void Client::Assign_Group(const int32_t number) {
  if (Client_Group *const old = Find_Group(number)) {
    if (old == currentSelection) {
      return;
    }
    groups.erase(std::find_if(groups.begin(), groups.end(),
                              [old](const std::unique_ptr<Client_Group> &group) { return group.get() == old; }));
  }
  if (currentSelection->Is_Empty()) {
    return;
  }
  auto group = std::make_unique<Client_Group>(number);
  group->Copy_From(*currentSelection);
  currentSelection->Unmark();
  currentSelection = group.get();
  currentSelection->Mark();
  groups.push_back(std::move(group));
}

void Client::Select_Group(const int32_t number) {
  if (number == -1) {
    currentSelection->Unmark();
    defaultGroup.Clear();
    currentSelection = &defaultGroup;
    return;
  }
  Client_Group *const group = Find_Group(number);
  if (group == nullptr) {
    return;
  }
  currentSelection->Unmark();
  defaultGroup.Clear();
  if (group->Is_Empty()) {
    groups.erase(std::find_if(groups.begin(), groups.end(),
                              [group](const std::unique_ptr<Client_Group> &g) { return g.get() == group; }));
    currentSelection = &defaultGroup;
    return;
  }
  currentSelection = group;
  currentSelection->Mark();
}

bool Client::Remove_From_Groups(const Client_Side_Object *const object) {
  bool changed = defaultGroup.Remove(object);
  for (const std::unique_ptr<Client_Group> &group : groups) {
    changed = group->Remove(object) || changed;
  }
  return changed;
}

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
    interfaceDisableCount = 1;
  }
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
