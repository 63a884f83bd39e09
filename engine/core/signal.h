#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A list of handlers called in the order they connected. Handlers may connect or disconnect
// while the signal is being emitted; the change applies from the next emit.
template <class... Args>
class Signal {
 public:
  using Handler = std::function<void(Args...)>;

  int Connect(Handler handler) {
    handlers_.push_back({nextId_, std::move(handler)});
    return nextId_++;
  }
  void Disconnect(int id) {
    std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
  }
  void Clear() { handlers_.clear(); }
  void Emit(Args... args) const {
    auto snapshot = handlers_;
    for (auto& entry : snapshot) entry.handler(args...);
  }
  bool empty() const { return handlers_.empty(); }

 private:
  struct Entry {
    int id;
    Handler handler;
  };
  std::vector<Entry> handlers_;
  int nextId_ = 1;
};

}  // namespace engine
