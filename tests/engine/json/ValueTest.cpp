/*
 * Exercises Value, Array and Object directly, mostly without parsing: defaults of the wrong kind,
 * copying, moving, growth from null, removal and lookup. Reading a value as another kind gives an
 * empty default, while changing it as another kind throws. Copies share nothing with their source,
 * a moved-from value is null, and trees may be built and released on different threads.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>

#include "engine/json/Json.h"

namespace engine::json {
namespace {

TEST(JsonValueTest, OtherKindsSlotsHoldTheirEmptyDefaults) {
  // One value of each kind; the checks after the loop rely on this order.
  const Value values[] = {Value(), Value::Bool(true), Value::Number(2.5), Value::Text("1"), Value::NewArray(),
                          Value::NewObject()};
  for (const Value& v : values) {
    SCOPED_TRACE(KindName(v.GetKind()));
    if (!v.IsBool()) {
      EXPECT_FALSE(v.AsBool());
    }
    if (!v.IsNumber()) {
      EXPECT_EQ(v.AsNumber(), 0.0);
    }
    if (!v.IsString()) {
      EXPECT_EQ(v.StoredText(), "");
    }
    if (!v.IsArray()) {
      EXPECT_EQ(v.AsArray(), nullptr);
    }
    if (!v.IsObject()) {
      EXPECT_EQ(v.AsObject(), nullptr);
      EXPECT_EQ(v.Find("k"), nullptr);
    }
  }
  EXPECT_TRUE(values[1].AsBool());
  EXPECT_EQ(values[2].AsNumber(), 2.5);
  EXPECT_EQ(values[3].StoredText(), "1");
  EXPECT_FALSE(values[3].IsRawText());
  EXPECT_TRUE(Value::RawText("1").IsRawText());
}

TEST(JsonValueTest, TextsOfEveryLengthAreKept) {
  // The lengths run from empty through a tight cluster at 13 to 16 up to 5000, and each is tried
  // as a value and as a key, the empty key included.
  for (const std::size_t n : {0u, 1u, 13u, 14u, 15u, 16u, 100u, 5000u}) {
    const std::string s(n, 'x');
    Value v = Value::Text(s + "");
    Value copy = v;
    Value moved = std::move(v);
    EXPECT_EQ(copy.StoredText(), s) << n;
    EXPECT_EQ(moved.StoredText(), s) << n;
    EXPECT_TRUE(v.IsNull());  // NOLINT: a moved-from value reads as null
    Value o;
    o.Set(s, Value::Number(static_cast<double>(n)));
    EXPECT_EQ(o.Find(s)->AsNumber(), static_cast<double>(n));
  }
}

TEST(JsonValueTest, CopiesAreDeep) {
  Value original;
  // Set turns the null value into an object and returns the stored member, so the Add goes into
  // the list inside the original.
  original.Set("list", Value::NewArray()).Add(Value::Text("a long text that lives on the heap"));
  Value copy = original;
  copy.Find("list")->Add(Value::Number(1));
  copy.Set("extra", Value::Bool(true));
  EXPECT_EQ(original.Find("list")->Size(), 1u);
  EXPECT_FALSE(original.Has("extra"));
  EXPECT_EQ((*copy.Find("list"))[0].StoredText(), "a long text that lives on the heap");
  EXPECT_FALSE(copy == original);
  copy = original;
  EXPECT_TRUE(copy == original);
}

TEST(JsonValueTest, AssigningAChildToItsParentKeepsTheChild) {
  Value v;
  v.Add(Value::Text("child text longer than inline"));
  // The child lives inside the array that this assignment replaces, so its content must be taken
  // out before the old array is released.
  v = std::move(v[0]);
  EXPECT_EQ(v.StoredText(), "child text longer than inline");

  Value o;
  o.Set("inner", Value::NewObject()).Set("x", Value::Number(3));
  // Here a full copy is made first, and the old object, inner included, is dropped only when the
  // copy moves in.
  o = Value(*o.Find("inner"));
  EXPECT_EQ(o.Find("x")->AsNumber(), 3);
}

TEST(JsonValueTest, NullBecomesAContainerOtherKindsRefuse) {
  Value a;
  a.Add(Value::Number(1));
  EXPECT_TRUE(a.IsArray());
  Value o;
  // A null is a real member value, so storing one still creates the object.
  o.Set("k", Value());
  EXPECT_TRUE(o.IsObject());

  Value n = Value::Number(1);
  EXPECT_THROW(n.Add(Value()), std::logic_error);
  EXPECT_THROW(n.Set("k", Value()), std::logic_error);
  EXPECT_THROW(n[0], std::out_of_range);
  // The array holds one element, so 1 is the first index out of range.
  EXPECT_THROW(a[1], std::out_of_range);
  EXPECT_THROW(a.AsArray()->RemoveAt(5), std::out_of_range);
}

TEST(JsonValueTest, ArrayAddAndRemoveKeepOrder) {
  Array list;
  for (int i = 0; i < 20; ++i) list.Add(Value::Number(i));
  list.RemoveAt(0);
  // Nineteen elements are left after the first removal, so index 18 is the last. The values 1 to
  // 18 remain, in order.
  list.RemoveAt(18);
  ASSERT_EQ(list.Size(), 18u);
  double expected = 1;
  for (const Value& v : list) EXPECT_EQ(v.AsNumber(), expected++);
}

// Large objects are searched through a hash index; it must follow every change.
TEST(JsonValueTest, LargeObjectLookupFollowsSetAndRemove) {
  Object o;
  for (int i = 0; i < 300; ++i) o.Set("key" + std::to_string(i), Value::Number(i));
  // This removes 100 keys, 0 to 297 in steps of three. Replacing key5 adds nothing and late adds
  // one, so 300 - 100 + 1 = 201.
  for (int i = 0; i < 300; i += 3) ASSERT_TRUE(o.Remove("key" + std::to_string(i)));
  o.Set("key5", Value::Text("replaced"));
  o.Set("late", Value::Number(-1));

  EXPECT_EQ(o.Size(), 201u);
  for (int i = 0; i < 300; ++i) {
    const Value* v = o.Find("key" + std::to_string(i));
    if (i % 3 == 0) {
      EXPECT_EQ(v, nullptr) << i;
    } else if (i == 5) {
      EXPECT_EQ(v->StoredText(), "replaced");
    } else {
      ASSERT_NE(v, nullptr) << i;
      EXPECT_EQ(v->AsNumber(), i);
    }
  }
  EXPECT_EQ(o[0].key.View(), "key1");
  EXPECT_EQ(o[o.Size() - 1].key.View(), "late");
  EXPECT_FALSE(o.Remove("key0"));

  // The copy needs an index of its own: clearing it must not disturb lookups in the source.
  Object copy = o;
  EXPECT_EQ(copy.Find("key299")->AsNumber(), 299);
  copy.Clear();
  EXPECT_EQ(copy.Find("key299"), nullptr);
  EXPECT_EQ(o.Find("key299")->AsNumber(), 299);
}

// Trees may be read on one thread and dropped on another; each thread keeps its own free blocks.
TEST(JsonValueTest, TreesMoveBetweenThreads) {
  std::string doc = "[";
  for (int i = 0; i < 2000; ++i) {
    doc += (i ? "," : "") + std::string(R"({"id":)") + std::to_string(i) + R"(,"name":"a name long enough for the heap"})";
  }
  doc += "]";

  ParseResult fromWorker;
  // The join comes before the result is read, so the two threads never touch it at the same time.
  std::thread([&] { fromWorker = Parse(doc); }).join();
  ASSERT_TRUE(fromWorker.Ok()) << fromWorker.error;
  EXPECT_EQ(fromWorker.value[1999].Find("id")->AsNumber(), 1999);

  ParseResult fromMain = Parse(doc);
  // The reverse direction: the tree is built on this thread, moved into the lambda and released on
  // the worker.
  std::thread([tree = std::move(fromMain.value)]() mutable { tree = Value(); }).join();
  fromWorker = ParseResult();  // its blocks go to this thread's cache, then get reused below
  const ParseResult again = Parse(doc);
  ASSERT_TRUE(again.Ok());
  EXPECT_EQ(again.value[7].Find("name")->StoredText(), "a name long enough for the heap");
}

}  // namespace
}  // namespace engine::json

namespace engine::json {
namespace {

TEST(ValueEmptyTextTest, DefaultViewMakesAnEmptyText) {
  // A default view has a null data pointer as well as zero length, unlike a view of an empty
  // literal.
  Value v = Value::Text(std::string_view{});
  EXPECT_TRUE(v.IsString());
  EXPECT_EQ(v.StoredText(), "");
  EXPECT_EQ(Write(v), "\"\"");
}

}  // namespace
}  // namespace engine::json
