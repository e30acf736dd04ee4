#pragma once

#include <cstdint>
#include <vector>

// An object that tells the objects linked to it when it is destroyed or
// hidden. Links are one-way and counted: Observe (peer) makes this object
// notify the peer. Parent and child widgets link both ways, so either one
// going away unhooks the other.
class CPwWidgetObserver {
 public:
  // Answered by every direct subclass along with its own identifier.
  static constexpr uint32_t ROOT_ID_LOW = 0xA17C4BAA;
  static constexpr uint32_t ROOT_ID_HIGH = 0x4BBF2ED5;

  // What Notify reports.
  static constexpr int32_t EVENT_DESTROYED = 1;
  static constexpr int32_t EVENT_HIDDEN = 2;

  CPwWidgetObserver() = default;
  CPwWidgetObserver(const CPwWidgetObserver &) = delete;
  CPwWidgetObserver &operator=(const CPwWidgetObserver &) = delete;
  // Drops every link from and to this object, so no one is left to notify
  // a deleted peer.
  virtual ~CPwWidgetObserver();

  // True for the class's own 64-bit identifier (low word first) and those
  // of its bases.
  virtual bool IsKindOf(uint32_t idLow, uint32_t idHigh) const = 0;
  virtual int32_t OnNotify(CPwWidgetObserver *sender, int32_t event);

  // Adds a link to the peer, or counts one more on the existing link.
  void Observe(CPwWidgetObserver *peer);
  // Counts one link less, dropping it at zero. Ignored without a link and
  // while this object is notifying, so handlers may call it from OnNotify.
  void Unobserve(CPwWidgetObserver *peer);
  // Tells every linked peer, in link order; links added meanwhile are told
  // in the same pass. The sender is always this object.
  void Notify(CPwWidgetObserver *sender, int32_t event);

  bool Is_Linked_To(const CPwWidgetObserver *peer) const;
  int32_t Link_Count(const CPwWidgetObserver *peer) const;

 private:
  struct Link {
    CPwWidgetObserver *peer;
    int32_t count;
  };

  void Forget_Notifier(CPwWidgetObserver *notifier);
  void Drop_Link_To(CPwWidgetObserver *peer);

  std::vector<Link> links;
  // The objects that link to this one (one entry per link, not per count).
  std::vector<CPwWidgetObserver *> notifiers;
  bool notifying = false;
};
