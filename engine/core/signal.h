#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/connection.h"

namespace engine {

// A list of handlers called in the order they connected. Handlers may connect or disconnect
// while the signal is being emitted: one connected meanwhile is called from the next emit, one
// disconnected meanwhile is not called again, not even later in the same emit. The same holds
// when a handler destroys the signal itself.
template <class... Args>
class Signal {
 public:
  using Handler = std::function<void(Args...)>;

  Signal() = default;
  ~Signal() { Clear(); }
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  // The handler stays until Disconnect(id) or Clear().
  int Connect(Handler handler) { return state_->Add(std::move(handler)); }
  // The handler stays while the returned connection lives.
  [[nodiscard]] Connection ConnectScoped(Handler handler) {
    return Connection(state_, Connect(std::move(handler)));
  }
  void Disconnect(int id) { state_->Disconnect(id); }
  void Clear() { state_->Clear(); }
  void Emit(Args... args) const {
    // The copy keeps every handler alive for this emit, even one that disconnects itself.
    auto snapshot = state_->slots;
    for (const auto& slot : snapshot)
      if (slot->connected) slot->handler(args...);
  }
  bool empty() const { return state_->slots.empty(); }

 private:
  struct Slot {
    int id;
    Handler handler;
    bool connected = true;
  };

  // Shared with the connections, which see it go when the signal goes.
  class State final : public ConnectionTarget {
   public:
    int Add(Handler handler) {
      slots.push_back(std::make_shared<Slot>(Slot{nextId, std::move(handler)}));
      return nextId++;
    }
    void Disconnect(int id) override {
      std::erase_if(slots, [id](const std::shared_ptr<Slot>& slot) {
        if (slot->id != id) return false;
        slot->connected = false;
        return true;
      });
    }
    bool Connected(int id) const override {
      return std::any_of(slots.begin(), slots.end(),
                         [id](const std::shared_ptr<Slot>& slot) { return slot->id == id; });
    }
    void Clear() {
      for (const auto& slot : slots) slot->connected = false;
      slots.clear();
    }

    std::vector<std::shared_ptr<Slot>> slots;
    int nextId = 1;
  };

  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace engine
