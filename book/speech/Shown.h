#pragma once

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Object.h"

// Shows or hides an optional part of a speech widget; a part the scene left out is skipped.
namespace speech {

inline void Show(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

template <class T>
void Show(const engine::Ref<T>& c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}

}  // namespace speech
