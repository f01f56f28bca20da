/*
 * Gives each object a life token and an id counted from 1.
 */
#include "engine/runtime/Object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<std::uint64_t> nextId{1};
}

Object::Object() : life_(std::make_shared<LifeToken>()), id_(nextId++) {}

Object::~Object() { life_->alive = false; }

}  // namespace engine
