/*
 * Lends scene objects from a pool and takes them back, checking reuse order, visibility, parents,
 * events and destruction. The factory makes a Row whenever no item is at rest; Barrow shows an
 * item and Return hides and queues it. In these checks, capacity is the number of items at rest,
 * while instances counts what the pool has made. Destruction is partly deferred, so some results
 * can be seen only after a frame has been stepped.
 */
#include "core/ObjPool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/EngineTest.h"

namespace {

// Counts its own lendings and returns, then passes each call on so that the base class still does
// its part.
class Row : public NCore::ObjPoolItem {
 public:
  int barrows = 0;
  int returns = 0;
  void Barrow() override {
    ++barrows;
    ObjPoolItem::Barrow();
  }
  void Return() override {
    ++returns;
    ObjPoolItem::Return();
  }
};

class ObjPoolTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    spawnParent = engine::GameObject::Create("spawn");
    // Placed away from the origin, so that keeping the world position and keeping the local
    // position give different numbers.
    spawnParent->transform()->SetLocalPosition({100, 0, 0});
  }
  // The factory holds a pointer to the fixture and must not be called after it is gone. Rows are
  // numbered in the order they are made.
  NCore::Factory<Row> MakeFactory() {
    return [this] {
      auto* go = engine::GameObject::Create("row" + std::to_string(made++), spawnParent);
      return go->AddComponent<Row>();
    };
  }
  engine::GameObject* spawnParent = nullptr;
  int made = 0;
};

TEST_F(ObjPoolTest, EmptyPoolGrowsOnBarrowAndReusesTheOldestReturned) {
  NCore::ObjPool<Row> pool(MakeFactory(), 0);
  EXPECT_EQ(made, 0);
  Row* a = pool.Barrow();
  EXPECT_EQ(pool.instances(), 1);
  EXPECT_EQ(pool.capacity(), 0);
  EXPECT_TRUE(a->isFirstBarrow);
  EXPECT_TRUE(a->gameObject()->activeSelf());
  Row* b = pool.Barrow();
  pool.Return(a);
  EXPECT_EQ(pool.capacity(), 1);
  EXPECT_FALSE(a->gameObject()->activeSelf());
  pool.Return(b);
  // Items are lent in the order they came back, so a is reused before b and no third row is made.
  EXPECT_EQ(pool.Barrow(), a) << "the item returned first is lent first";
  EXPECT_FALSE(a->isFirstBarrow);
  EXPECT_TRUE(a->gameObject()->activeSelf());
  EXPECT_EQ(pool.Barrow(), b);
  EXPECT_EQ(pool.instances(), 2);
  EXPECT_EQ(a->barrows, 2);
  EXPECT_EQ(a->returns, 1);
}

TEST_F(ObjPoolTest, ConstructionMakesHiddenItemsAtRest) {
  NCore::ObjPool<Row> pool(MakeFactory(), 3);
  EXPECT_EQ(made, 3);
  EXPECT_EQ(pool.capacity(), 3);
  EXPECT_EQ(pool.instances(), 3);
  // Items made ahead of time must not be visible before they are lent.
  for (auto& child : spawnParent->children()) EXPECT_FALSE(child->activeSelf());
  Row* first = pool.Barrow();
  EXPECT_EQ(first->gameObject()->name, "row0");
  EXPECT_TRUE(first->isFirstBarrow) << "never set up yet";
  EXPECT_EQ(pool.capacity(), 2);
}

TEST_F(ObjPoolTest, ReturnPrefabMarksFreshAgain) {
  NCore::ObjPool<Row> pool(MakeFactory());
  Row* a = pool.Barrow();
  // Unlike a plain Return, this sets the first-use mark again, so the next borrower treats the
  // item as one that still needs setting up.
  pool.ReturnPrefab(a);
  EXPECT_TRUE(a->isFirstBarrow);
  EXPECT_EQ(pool.capacity(), 1);
  EXPECT_TRUE(pool.Barrow()->isFirstBarrow);
}

TEST_F(ObjPoolTest, ParentsAreChangedKeepingWorldPosition) {
  NCore::ObjPool<Row> pool(MakeFactory());
  auto* list = engine::GameObject::Create("list");
  list->transform()->SetLocalPosition({10, 5, 0});
  auto* trash = engine::GameObject::Create("trash");
  Row* a = pool.Barrow(list->transform());
  EXPECT_EQ(a->gameObject()->parent(), list);
  EXPECT_FLOAT_EQ(a->transform()->position().x, 100);
  // The row stays at world x 100 under a parent at x 10, so its local x becomes 100 - 10 = 90.
  EXPECT_FLOAT_EQ(a->transform()->localPosition().x, 90);

  pool.Return(a, trash->transform());
  EXPECT_EQ(a->gameObject()->parent(), trash);
  EXPECT_FLOAT_EQ(a->transform()->position().x, 100);
  EXPECT_EQ(pool.capacity(), 1);

  Row* b = pool.Barrow(list->transform());
  // Passing true detaches the item from its parent and leaves it at the scene root.
  pool.Return(b, true);
  EXPECT_EQ(b->gameObject()->parent(), nullptr);
  EXPECT_FLOAT_EQ(b->transform()->position().x, 100);
}

TEST_F(ObjPoolTest, EventsTellTheItemWhenLentAndTakenBack) {
  NCore::ObjPool<Row> pool(MakeFactory());
  std::vector<std::string> seen;
  Row* a = pool.Barrow();
  // The handlers are added after the first Barrow, so that lending is not recorded and the list
  // starts with the return.
  a->OnBarrow.Add([&] { seen.push_back("barrow"); });
  a->OnReturn.Add([&] { seen.push_back(a->gameObject()->activeSelf() ? "return-shown" : "return-hidden"); });
  pool.Return(a);
  pool.Barrow();
  EXPECT_EQ(seen, (std::vector<std::string>{"return-shown", "barrow"})) << "Return is told before the item hides";
}

TEST_F(ObjPoolTest, DestroyEndsThePool) {
  NCore::ObjPool<Row> pool(MakeFactory());
  Row* atRest = pool.Barrow();
  Row* lent = pool.Barrow();
  pool.Return(atRest);
  // The references turn false once their objects are destroyed, which a raw pointer could not
  // show.
  engine::Ref<Row> restRef(atRest), lentRef(lent);
  pool.Destroy();
  EXPECT_TRUE(pool.destroyed());
  EXPECT_EQ(pool.capacity(), 0);
  // The destruction takes effect with the next frame, so the references are checked only after it.
  StepFrames(1);
  EXPECT_FALSE(restRef);
  ASSERT_TRUE(lentRef) << "items lent out stay alive";

  // A late return still runs the item's own Return and hides it at once; the object itself goes
  // with the next frame.
  pool.Return(lent);
  EXPECT_EQ(pool.capacity(), 0) << "returned after Destroy: destroyed, not queued";
  EXPECT_EQ(lentRef->returns, 1);
  EXPECT_FALSE(lent->gameObject()->activeSelf());
  StepFrames(1);
  EXPECT_FALSE(lentRef);
}

TEST_F(ObjPoolTest, ItemsDestroyedWhileAtRestAreSkipped) {
  NCore::ObjPool<Row> pool(MakeFactory());
  Row* a = pool.Barrow();
  Row* b = pool.Barrow();
  pool.Return(a);
  pool.Return(b);
  // Takes effect within the call, so the count of items at rest drops without a frame in between.
  engine::DestroyImmediate(a->gameObject());
  EXPECT_EQ(pool.capacity(), 1);
  EXPECT_EQ(pool.Barrow(), b);
  Row* c = pool.Barrow();
  EXPECT_NE(c, b);
  // The destroyed row still counts: a, b and the newly made c give 3.
  EXPECT_EQ(pool.instances(), 3);
}

TEST_F(ObjPoolTest, ReturningTwiceQueuesOnce) {
  NCore::ObjPool<Row> pool(MakeFactory());
  Row* a = pool.Barrow();
  pool.Return(a);
  // The second call is ignored entirely: the item is neither told nor queued again. Otherwise two
  // borrowers could be handed the same row.
  pool.Return(a);
  EXPECT_EQ(pool.capacity(), 1);
  EXPECT_EQ(a->returns, 1);
  EXPECT_EQ(pool.Barrow(), a);
  EXPECT_NE(pool.Barrow(), a);
}

TEST_F(ObjPoolTest, FactoryThatMakesNothingIsAnError) {
  NCore::ObjPool<Row> pool(NCore::Factory<Row>([] { return static_cast<Row*>(nullptr); }));
  // Barrow reports a factory that yields null by throwing, so callers do not receive a null item.
  EXPECT_THROW(pool.Barrow(), std::runtime_error);
  EXPECT_NE(pool.ToString().find("ObjPool<"), std::string::npos);
  EXPECT_NE(pool.ToString().find("Row"), std::string::npos);
}

}  // namespace
