/*
 * Checks how observer links behave when they are counted, changed in the middle of a notification,
 * or lose their peer. A recording peer stores the events it is sent and can run a callback from
 * inside the notification, which is how the tests alter links while the sender is still working
 * through them.
 */
#include "PelmWindows/CPwWidgetObserver.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace cpwwidgetobserver_test {

namespace {

class Peer : public CPwWidgetObserver {
 public:
  bool IsKindOf(uint32_t, uint32_t) const override { return false; }
  // The event is stored before the callback runs, because the callback may delete this object; no
  // member is used after it.
  int32_t OnNotify(CPwWidgetObserver *sender, int32_t event) override {
    events.push_back(event);
    if (onNotify) {
      onNotify(sender);
    }
    return 0;
  }
  std::vector<int32_t> events;
  std::function<void(CPwWidgetObserver *)> onNotify;
};

TEST(CPwWidgetObserver, LinksAreCountedAndDroppedAtZero) {
  Peer sender;
  Peer peer;
  sender.Observe(&peer);
  sender.Observe(&peer);
  // Two links less one leaves one, so the hidden event still arrives; the next removal reaches
  // zero and the destroyed event does not.
  sender.Unobserve(&peer);
  sender.Notify(&sender, CPwWidgetObserver::EVENT_HIDDEN);
  sender.Unobserve(&peer);
  sender.Unobserve(&peer);  // no link: ignored
  sender.Notify(&sender, CPwWidgetObserver::EVENT_DESTROYED);
  EXPECT_EQ(peer.events, std::vector<int32_t>{CPwWidgetObserver::EVENT_HIDDEN});
}

TEST(CPwWidgetObserver, UnlinkingDuringANotificationIsIgnoredAndNewLinksAreTold) {
  Peer sender;
  Peer first;
  Peer late;
  sender.Observe(&first);
  first.onNotify = [&](CPwWidgetObserver *) {
    sender.Unobserve(&first);
    sender.Observe(&late);
  };
  sender.Notify(&sender, CPwWidgetObserver::EVENT_HIDDEN);
  // The link was added by the first peer's callback, yet the same notification already reached it.
  EXPECT_EQ(late.events.size(), 1u);
  EXPECT_TRUE(sender.Is_Linked_To(&first));
}

TEST(CPwWidgetObserver, ADeletedPeerIsNeverToldAgain) {
  Peer sender;
  Peer *const peer = new Peer;
  Peer survivor;
  sender.Observe(peer);
  sender.Observe(&survivor);
  peer->onNotify = [&](CPwWidgetObserver *) { delete peer; };
  sender.Notify(&sender, CPwWidgetObserver::EVENT_HIDDEN);
  EXPECT_FALSE(sender.Is_Linked_To(peer));
  sender.Notify(&sender, CPwWidgetObserver::EVENT_HIDDEN);
  // Linked after the deleted peer, the survivor shows that the deletion did not cut the first
  // notification short.
  EXPECT_EQ(survivor.events.size(), 2u);
}

}  // namespace

}  // namespace cpwwidgetobserver_test
