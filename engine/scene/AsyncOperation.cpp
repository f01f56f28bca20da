/*
 * Sets done_ and error_ before telling listeners, so a handler reads the final state.
 */
#include "engine/scene/AsyncOperation.h"

#include "engine/runtime/Debug.h"

namespace engine {

void AsyncOperation::Finish(std::string error) {
  if (done_) return;
  done_ = true;
  error_ = std::move(error);
  Guarded([&] { completed_.Invoke(*this); });
}

}  // namespace engine
