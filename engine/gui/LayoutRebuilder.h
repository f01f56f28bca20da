#pragma once

namespace engine {

class RectTransform;

// Schedules and runs layout rebuilds. A change marks the topmost rect of the chain of layout
// groups above it; marked rects are rebuilt at the next canvas update (start of the next frame's
// input phase, and before drawing), only those subtrees.
class LayoutRebuilder {
 public:
  static void MarkLayoutForRebuild(RectTransform* rect);
  // Rebuilds the layout of rect and below now (sizes first across, then up and down).
  static void ForceRebuildLayoutImmediate(RectTransform* rect);
  // Whether a rebuild is running (controllers then change rects without marking again).
  static bool IsRebuilding();
};

}  // namespace engine
