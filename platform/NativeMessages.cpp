/*
 * Queues messages from any thread and hands them to receivers when Deliver runs, with one mutex
 * guarding the queue.
 */
#include "platform/NativeMessages.h"

#include <deque>
#include <mutex>

#include "engine/runtime/Debug.h"
#include "engine/runtime/GameObject.h"

namespace platform {

namespace {

struct Message {
  std::string object;
  std::string method;
  std::string arg;
};

std::mutex g_mutex;
std::deque<Message> g_queue;

}  // namespace

void NativeMessages::Send(std::string objectName, std::string method, std::string arg) {
  std::lock_guard lock(g_mutex);
  g_queue.push_back({std::move(objectName), std::move(method), std::move(arg)});
}

std::size_t NativeMessages::Deliver() {
  std::deque<Message> batch;
  {
    std::lock_guard lock(g_mutex);
    // Swapping the queue out leaves the mutex free while receivers run, so a receiver may call
    // Send. What it sends waits for the next Deliver, which also keeps two receivers that answer
    // each other from looping here forever.
    batch.swap(g_queue);
  }
  std::size_t delivered = 0;
  for (auto& m : batch) {
    engine::GameObject* target = engine::GameObject::FindInScenes(m.object);
    bool taken = false;
    if (target) {
      for (auto* receiver : target->GetComponents<MessageReceiver>()) {
        // A receiver that throws did take the message; the engine log has the exception.
        engine::Guarded([&] {
          taken = true;
          // False lets the next receiver on the object try the method; true ends the search.
          taken = receiver->ReceiveMessage(m.method, m.arg);
        });
        if (taken) break;
      }
    }
    if (taken) {
      ++delivered;
    } else {
      engine::Debug::LogWarning("Native message " + m.method + " has no receiver on object " + m.object);
    }
  }
  return delivered;
}

// Messages in a batch being delivered have left the queue and are not counted.
std::size_t NativeMessages::Pending() {
  std::lock_guard lock(g_mutex);
  return g_queue.size();
}

void NativeMessages::Clear() {
  std::lock_guard lock(g_mutex);
  g_queue.clear();
}

}  // namespace platform
