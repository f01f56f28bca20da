#pragma once

namespace engine {

class RectTransform;

// Schedules and runs layout rebuilds. A change marks the topmost rect of the chain of layout
// groups above it; marked rects are rebuilt at the next canvas update (start of the next frame's
// input phase, and before drawing), only those subtrees.
class LayoutRebuilder {
 public:
  static void MarkLayoutForRebuild(RectTransform* rect);
  // Notes a change to what the layout of rect reads without scheduling a rebuild: the next
  // rebuild that reaches rect recomputes it and what lies above it.
  static void MarkLayoutInputChanged(RectTransform* rect);
  // Rebuilds the layout of rect and below now (sizes first across, then up and down).
  static void ForceRebuildLayoutImmediate(RectTransform* rect);
  // Whether a rebuild is running (controllers then change rects without marking again).
  static bool IsRebuilding();

  // A rect whose subtree has not changed since a rebuild last placed it, at the size it was
  // placed at, reports the same sizes and places its children the same way: rebuilds pass it over.
  static bool NeedsVisit(const RectTransform* rect);
  // The last pass of a rebuild reached rect: what changes from here on marks it again.
  static void MarkPlaced(RectTransform* rect);
};

}  // namespace engine
