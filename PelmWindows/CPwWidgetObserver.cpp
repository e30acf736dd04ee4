/*
 * Keeps counted links between objects in step from both ends: links holds the peers this object
 * tells, notifiers the objects that tell it. A link has one entry at each end, whatever its count,
 * so whichever object dies first can remove itself from the other. While Notify runs, entries are
 * emptied rather than erased, which keeps its index valid.
 */
#include "PelmWindows/CPwWidgetObserver.h"

#include <algorithm>

CPwWidgetObserver::~CPwWidgetObserver() {
  for (const Link &link : links) {
    if (link.peer != nullptr) {
      link.peer->Forget_Notifier(this);
    }
  }
  // Drop_Link_To changes the other object's links, not this list, so the loop stays valid.
  for (CPwWidgetObserver *notifier : notifiers) {
    notifier->Drop_Link_To(this);
  }
}

int32_t CPwWidgetObserver::OnNotify(CPwWidgetObserver *, int32_t) { return 0; }

void CPwWidgetObserver::Observe(CPwWidgetObserver *const peer) {
  if (peer == nullptr) {
    return;
  }
  for (Link &link : links) {
    if (link.peer == peer) {
      // Two calls for one peer give count 2 but one entry, so the peer is told once per event and
      // two Unobserve calls are needed to unlink it.
      ++link.count;
      return;
    }
  }
  links.push_back({peer, 1});
  peer->notifiers.push_back(this);
}

void CPwWidgetObserver::Unobserve(CPwWidgetObserver *const peer) {
  if (notifying || peer == nullptr) {
    return;
  }
  const auto found = std::find_if(links.begin(), links.end(), [peer](const Link &l) { return l.peer == peer; });
  if (found == links.end()) {
    return;
  }
  if (--found->count <= 0) {
    links.erase(found);
    peer->Forget_Notifier(this);
  }
}

void CPwWidgetObserver::Notify(CPwWidgetObserver *const sender, const int32_t event) {
  // A handler may start a nested Notify; restoring the old value leaves the sweep of empty slots
  // to the outermost pass.
  const bool wasNotifying = notifying;
  notifying = true;
  // By index: peers may add links while they are told.
  for (size_t i = 0; i < links.size(); ++i) {
    CPwWidgetObserver *const peer = links[i].peer;
    if (peer != nullptr) {
      peer->OnNotify(sender, event);
    }
  }
  notifying = wasNotifying;
  if (!notifying) {
    // Peers deleted while they were being told left empty slots.
    std::erase_if(links, [](const Link &l) { return l.peer == nullptr; });
  }
}

bool CPwWidgetObserver::Is_Linked_To(const CPwWidgetObserver *const peer) const { return Link_Count(peer) > 0; }

int32_t CPwWidgetObserver::Link_Count(const CPwWidgetObserver *const peer) const {
  for (const Link &link : links) {
    // The null test keeps a null argument from matching a slot emptied during Notify.
    if (link.peer == peer && peer != nullptr) {
      return link.count;
    }
  }
  return 0;
}

void CPwWidgetObserver::Forget_Notifier(CPwWidgetObserver *const notifier) {
  const auto found = std::find(notifiers.begin(), notifiers.end(), notifier);
  if (found != notifiers.end()) {
    notifiers.erase(found);
  }
}

void CPwWidgetObserver::Drop_Link_To(CPwWidgetObserver *const peer) {
  for (auto it = links.begin(); it != links.end(); ++it) {
    if (it->peer != peer) {
      continue;
    }
    if (notifying) {
      // The running Notify skips the slot and removes it afterwards.
      it->peer = nullptr;
    } else {
      links.erase(it);
    }
    return;
  }
}
