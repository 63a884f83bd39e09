#pragma once

#include <memory>

namespace engine {

// The side of a signal that a Connection cuts.
class ConnectionTarget {
 public:
  virtual ~ConnectionTarget() = default;
  virtual void Disconnect(int id) = 0;
  virtual bool Connected(int id) const = 0;
};

// A handler's place in a signal, given up when the connection goes: keep it beside what the
// handler uses, so that the handler can never run after its owner is gone. Move-only. It may
// outlive its signal, and then holds nothing.
class Connection {
 public:
  Connection() = default;
  Connection(std::weak_ptr<ConnectionTarget> target, int id);
  ~Connection();
  Connection(Connection&& other) noexcept;
  Connection& operator=(Connection&& other) noexcept;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // From now on the handler is not called, not even later in an emit that is under way.
  void Disconnect();
  bool connected() const;

 private:
  std::weak_ptr<ConnectionTarget> target_;
  int id_ = 0;
};

}  // namespace engine
