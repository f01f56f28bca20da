/*
 * Checks how CallbackQeue passes a reply's JSON text to the handler registered under its
 * packet_name. AddRecieve both queues a reply and dispatches it, so results can be read straight
 * after the call.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "net/CallbackQeue.h"
#include "ui/JSONObject.h"

namespace {

JSONObject Reply(const std::string& packetName, int n) {
  JSONObject o;
  o.SetNumber("n", n);
  // An empty name leaves the field out altogether, which gives a reply that can't be matched to a
  // handler.
  if (!packetName.empty()) o.SetStr("packet_name", packetName);
  return o;
}

struct Seen {
  std::vector<std::string> texts;
  CallbackQeue::Handler As(const std::string& tag) {
    // The handler keeps a pointer to this object, so a Seen must stay in place while its queue can
    // still dispatch.
    return [this, tag](const std::string& text) { texts.push_back(tag + " " + text); };
  }
};

TEST(CallbackQeueTest, HandsEachReplyToTheHandlerOfItsPacketName) {
  CallbackQeue queue;
  Seen seen;
  queue.AddDispatch("LOGIN", seen.As("login"));
  queue.AddDispatch("LOGOUT", seen.As("logout"));
  queue.AddRecieve(Reply("LOGOUT", 1));
  queue.AddRecieve(Reply("LOGIN", 2));
  queue.AddRecieve(Reply("UNKNOWN", 3));  // no handler: dropped
  queue.AddRecieve(Reply("", 4));         // no name: dropped
  EXPECT_EQ(seen.texts, (std::vector<std::string>{R"(logout {"n":1,"packet_name":"LOGOUT"})",
                                                  R"(login {"n":2,"packet_name":"LOGIN"})"}));
  EXPECT_TRUE(queue.reciveList.empty());
  EXPECT_FALSE(queue.bUpdate);
}

TEST(CallbackQeueTest, ANameIsRegisteredOnce) {
  CallbackQeue queue;
  queue.AddDispatch("LOGIN", [](const std::string&) {});
  EXPECT_THROW(queue.AddDispatch("LOGIN", [](const std::string&) {}), std::logic_error);
  // The name is free here, so the throw is caused by the null handler alone.
  EXPECT_THROW(queue.AddDispatch("LOGOUT", nullptr), std::logic_error);
}

TEST(CallbackQeueTest, DispatchGoesOnAfterAHandlerThrew) {
  CallbackQeue queue;
  Seen seen;
  queue.AddDispatch("BAD", [](const std::string&) { throw std::runtime_error("parser failed"); });
  queue.AddDispatch("GOOD", seen.As("good"));
  EXPECT_THROW(queue.AddRecieve(Reply("BAD", 1)), std::runtime_error);
  // The exception leaves the flag set. The next AddRecieve must dispatch all the same and clear
  // it, otherwise one bad reply would block those after it.
  EXPECT_TRUE(queue.bUpdate);
  queue.AddRecieve(Reply("GOOD", 2));
  ASSERT_EQ(seen.texts.size(), 1u);
  EXPECT_FALSE(queue.bUpdate);
}

}  // namespace
