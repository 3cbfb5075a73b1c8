#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace nuvek {

// A list of subscribed callbacks called all at once (a device's restore and release
// events). Not locked: everything runs on the renderer's thread.
class TEventNotifier {
 public:
  using TCallbackMethod = std::function<void(const void* Sender, void* EventData, void* UserData)>;

  // Returns the subscription's ID, never 0.
  std::uint32_t Subscribe(TCallbackMethod CallbackMethod, void* UserData = nullptr);
  // Removes the subscription (if any) and sets CallbackID to 0; an ID of 0 does nothing.
  void Unsubscribe(std::uint32_t& CallbackID);
  // Calls every subscription in ascending ID order with its own UserData. Callbacks may
  // subscribe and unsubscribe: a subscription removed during the call is not called any
  // more, one added is called from the next notification on.
  void Notify(const void* Sender, void* EventData = nullptr);

  int Count() const { return static_cast<int>(FEntries.size()); }

 private:
  struct TObserverEntry {
    std::uint32_t CallbackID = 0;
    TCallbackMethod CallbackMethod;
    void* UserData = nullptr;
  };

  std::vector<TObserverEntry>::iterator Find(std::uint32_t CallbackID);

  std::vector<TObserverEntry> FEntries;  // sorted by ID
  std::uint32_t FCurrentCallbackID = 1;
};

}  // namespace nuvek
