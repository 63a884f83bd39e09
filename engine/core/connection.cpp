#include "engine/core/connection.h"

#include <utility>

namespace engine {

Connection::Connection(std::weak_ptr<ConnectionTarget> target, int id)
    : target_(std::move(target)), id_(id) {}

Connection::~Connection() {
  Disconnect();
}

Connection::Connection(Connection&& other) noexcept
    : target_(std::exchange(other.target_, {})), id_(std::exchange(other.id_, 0)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
  if (this != &other) {
    Disconnect();
    target_ = std::exchange(other.target_, {});
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void Connection::Disconnect() {
  if (auto target = target_.lock()) target->Disconnect(id_);
  target_.reset();
  id_ = 0;
}

bool Connection::connected() const {
  auto target = target_.lock();
  return target && target->Connected(id_);
}

}  // namespace engine
