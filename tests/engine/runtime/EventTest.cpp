/*
 * Checks how Event keeps its handlers: subscribing by object and method or by token, removing
 * them, and changing the list from inside a handler.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Event.h"

namespace engine {
namespace {

struct Listener {
  std::vector<int> got;
  void On(int v) { got.push_back(v); }
  // The negated value shows which of the two methods was called.
  void Other(int v) { got.push_back(-v); }
};

TEST(EventTest, RemoveThenAddSubscribesExactlyOnce) {
  Event<int> e;
  Listener l;
  for (int i = 0; i < 3; ++i) {
    // The first pass has nothing to remove, so Remove must accept a handler that is not there.
    e.Remove(&l, &Listener::On);
    e.Add(&l, &Listener::On);
  }
  e.Invoke(7);
  EXPECT_EQ(l.got, (std::vector<int>{7}));
}

TEST(EventTest, MethodIdentityTellsObjectsAndMethodsApart) {
  Event<int> e;
  Listener a, b;
  e.Add(&a, &Listener::On);
  e.Add(&a, &Listener::Other);
  e.Add(&b, &Listener::On);
  e.Remove(&a, &Listener::On);
  e.Invoke(2);
  EXPECT_EQ(a.got, (std::vector<int>{-2}));
  EXPECT_EQ(b.got, (std::vector<int>{2}));
}

TEST(EventTest, HandlersMayChangeTheListWhileRaised) {
  Event<> e;
  int calls = 0;
  Event<>::Token self = 0;
  // The lambda reads self by reference when raised, by which time Add has returned the token.
  self = e.Add([&] {
    ++calls;
    e.Remove(self);
    e.Add([&] { calls += 10; });
  });
  e.Invoke();
  EXPECT_EQ(calls, 1) << "a handler added while raising waits for the next raise";
  e.Invoke();
  EXPECT_EQ(calls, 11);
}

TEST(EventTest, TokensRemoveLambdas) {
  Event<std::string> e;
  std::string seen;
  auto t = e.Add([&](std::string s) { seen += s; });
  e.Invoke("a");
  e.Remove(t);
  e.Invoke("b");
  EXPECT_EQ(seen, "a");
  EXPECT_TRUE(e.Empty());
}

}  // namespace
}  // namespace engine
