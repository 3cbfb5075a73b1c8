#include "render/event_notifier.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace nuvek {
namespace {

TEST(EventNotifier, NotifiesInSubscriptionOrderWithEachUserData) {
  TEventNotifier Notifier;
  std::vector<std::string> Calls;
  int Sender = 0, Event = 0;
  std::string A = "a", B = "b";
  auto Record = [&](const void* S, void* E, void* User) {
    EXPECT_EQ(S, &Sender);
    EXPECT_EQ(E, &Event);
    Calls.push_back(*static_cast<std::string*>(User));
  };
  const std::uint32_t First = Notifier.Subscribe(Record, &A);
  const std::uint32_t Second = Notifier.Subscribe(Record, &B);
  EXPECT_EQ(First, 1u);
  EXPECT_EQ(Second, 2u);
  Notifier.Notify(&Sender, &Event);
  EXPECT_EQ(Calls, (std::vector<std::string>{"a", "b"}));
}

TEST(EventNotifier, UnsubscribeClearsTheCallersID) {
  TEventNotifier Notifier;
  int Calls = 0;
  std::uint32_t Kept = Notifier.Subscribe([&](const void*, void*, void*) { ++Calls; });
  std::uint32_t Dropped = Notifier.Subscribe([&](const void*, void*, void*) { Calls += 100; });
  Notifier.Unsubscribe(Dropped);
  EXPECT_EQ(Dropped, 0u);
  std::uint32_t Unknown = 77;
  Notifier.Unsubscribe(Unknown);
  EXPECT_EQ(Unknown, 0u);
  Notifier.Unsubscribe(Unknown);  // 0: nothing
  EXPECT_EQ(Notifier.Count(), 1);
  Notifier.Notify(nullptr);
  EXPECT_EQ(Calls, 1);
  EXPECT_NE(Kept, 0u);
  EXPECT_EQ(Notifier.Subscribe(nullptr), 3u);  // IDs are never reused
}

TEST(EventNotifier, CallbacksMayUnsubscribeThemselvesAndOthers) {
  TEventNotifier Notifier;
  std::vector<int> Calls;
  std::uint32_t Self = 0, Later = 0;
  Self = Notifier.Subscribe([&](const void*, void*, void*) {
    Calls.push_back(1);
    Notifier.Unsubscribe(Self);
    Notifier.Unsubscribe(Later);
    Notifier.Subscribe([&](const void*, void*, void*) { Calls.push_back(3); });
  });
  Later = Notifier.Subscribe([&](const void*, void*, void*) { Calls.push_back(2); });
  Notifier.Notify(nullptr);
  EXPECT_EQ(Calls, std::vector<int>{1});
  Notifier.Notify(nullptr);
  EXPECT_EQ(Calls, (std::vector<int>{1, 3}));
}

}  // namespace
}  // namespace nuvek
