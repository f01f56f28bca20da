#pragma once

#include "app/HBBehaviour.h"

// Holds one show of the loading overlay (a spinner, or with bHide the invisible input blocker)
// for as long as it lives, so that a routine stopped or destroyed midway still takes it down.
class LoadingHold {
 public:
  explicit LoadingHold(bool bHide) { HBBehaviour::ShowLoading(bHide); }
  ~LoadingHold() { Release(); }
  LoadingHold(const LoadingHold&) = delete;
  LoadingHold& operator=(const LoadingHold&) = delete;
  void Release() {
    if (held_) HBBehaviour::HideLoading();
    held_ = false;
  }

 private:
  bool held_ = true;
};
