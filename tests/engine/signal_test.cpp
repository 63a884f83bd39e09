#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/signal.h"

using engine::Connection;
using engine::Signal;

namespace {

// Listens while it lives, as a screen listens to a language change.
class Listener {
 public:
  Listener(Signal<int>& signal, std::vector<int>& heard)
      : heard_(heard), connection_(signal.ConnectScoped([this](int v) { heard_.push_back(v); })) {}

 private:
  std::vector<int>& heard_;
  Connection connection_;
};

TEST(SignalTest, HandlersRunInTheOrderTheyConnectedUntilDisconnected) {
  Signal<int> signal;
  std::vector<std::string> calls;
  int first = signal.Connect([&](int v) { calls.push_back("first " + std::to_string(v)); });
  Connection second =
      signal.ConnectScoped([&](int v) { calls.push_back("second " + std::to_string(v)); });
  signal.Emit(1);
  signal.Disconnect(first);
  signal.Emit(2);
  second.Disconnect();
  signal.Emit(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1", "second 2"}));
  EXPECT_TRUE(signal.empty());
}

TEST(SignalTest, AnOwnerThatIsGoneIsNotCalled) {
  Signal<int> signal;
  std::vector<int> heard;
  auto listener = std::make_unique<Listener>(signal, heard);
  signal.Emit(1);
  listener.reset();
  signal.Emit(2);  // the sanitizer build sees a call into the freed listener here
  EXPECT_EQ(heard, (std::vector<int>{1}));
  EXPECT_TRUE(signal.empty());
}

TEST(SignalTest, AConnectionMayOutliveItsSignal) {
  Connection connection;
  {
    Signal<int> signal;
    connection = signal.ConnectScoped([](int) {});
    EXPECT_TRUE(connection.connected());
  }
  EXPECT_FALSE(connection.connected());
  connection.Disconnect();
}

TEST(SignalTest, AMovedConnectionKeepsTheHandlerAndAReplacedOneLetsGo) {
  Signal<int> signal;
  std::vector<int> heard;
  Connection kept = signal.ConnectScoped([&](int v) { heard.push_back(v); });
  Connection moved = std::move(kept);
  EXPECT_FALSE(kept.connected());
  signal.Emit(1);
  moved = signal.ConnectScoped([&](int v) { heard.push_back(10 * v); });
  signal.Emit(2);
  EXPECT_EQ(heard, (std::vector<int>{1, 20}));
}

// Handler 1 drops the others during the emit; a connection made meanwhile waits for the next.
TEST(SignalTest, ChangesDuringAnEmitStopOrWaitAsTheyShould) {
  Signal<int> signal;
  std::vector<std::string> calls;
  std::vector<int> heard;
  std::unique_ptr<Listener> listener;
  Connection late;
  int plain = 0;
  signal.Connect([&](int v) {
    calls.push_back("dropper " + std::to_string(v));
    if (v != 1) return;
    listener.reset();
    signal.Disconnect(plain);
    late = signal.ConnectScoped([&](int w) { calls.push_back("late " + std::to_string(w)); });
  });
  listener = std::make_unique<Listener>(signal, heard);
  plain = signal.Connect([&](int v) { calls.push_back("plain " + std::to_string(v)); });
  signal.Emit(0);
  signal.Emit(1);
  signal.Emit(2);
  EXPECT_EQ(heard, (std::vector<int>{0}));
  EXPECT_EQ(calls,
            (std::vector<std::string>{"dropper 0", "plain 0", "dropper 1", "dropper 2", "late 2"}));
}

TEST(SignalTest, AHandlerMayDisconnectItselfOrDestroyTheSignal) {
  auto signal = std::make_unique<Signal<int>>();
  std::vector<std::string> calls;
  Connection self;
  self = signal->ConnectScoped([&](int) {
    calls.push_back("self");
    self.Disconnect();
  });
  signal->Connect([&](int) {
    calls.push_back("destroyer");
    signal.reset();
  });
  signal->Connect([&](int) { calls.push_back("after"); });
  signal->Emit(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"self", "destroyer"}));
  EXPECT_FALSE(self.connected());
}

}  // namespace
