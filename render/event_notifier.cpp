#include "render/event_notifier.h"

#include <algorithm>

namespace nuvek {

std::vector<TEventNotifier::TObserverEntry>::iterator TEventNotifier::Find(std::uint32_t CallbackID) {
  const auto It = std::lower_bound(FEntries.begin(), FEntries.end(), CallbackID,
                                   [](const TObserverEntry& E, std::uint32_t ID) { return E.CallbackID < ID; });
  return It != FEntries.end() && It->CallbackID == CallbackID ? It : FEntries.end();
}

std::uint32_t TEventNotifier::Subscribe(TCallbackMethod CallbackMethod, void* UserData) {
  const std::uint32_t ID = FCurrentCallbackID;
  FCurrentCallbackID = ID == 0xFFFFFFFFu ? 1 : ID + 1;
  TObserverEntry Entry{ID, std::move(CallbackMethod), UserData};
  // After the counter wraps around the new ID is the smallest.
  if (FEntries.empty() || FEntries.back().CallbackID < ID)
    FEntries.push_back(std::move(Entry));
  else
    FEntries.insert(FEntries.begin(), std::move(Entry));
  return ID;
}

void TEventNotifier::Unsubscribe(std::uint32_t& CallbackID) {
  if (CallbackID == 0) return;
  const auto It = Find(CallbackID);
  if (It != FEntries.end()) FEntries.erase(It);
  CallbackID = 0;
}

void TEventNotifier::Notify(const void* Sender, void* EventData) {
  std::vector<std::uint32_t> IDs;
  IDs.reserve(FEntries.size());
  for (const TObserverEntry& E : FEntries) IDs.push_back(E.CallbackID);
  for (std::uint32_t ID : IDs) {
    const auto It = Find(ID);
    if (It == FEntries.end() || !It->CallbackMethod) continue;
    // Copied: the callback may change the list and so move or drop its own entry.
    const TCallbackMethod Method = It->CallbackMethod;
    void* const UserData = It->UserData;
    Method(Sender, EventData, UserData);
  }
}

}  // namespace nuvek
