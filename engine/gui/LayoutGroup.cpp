/*
 * Gathers the children a layout group places, turns offsets into child rects and notices when the
 * set of children changes. In a rebuild CalculateLayoutInputHorizontal has to run first: it fills
 * rectChildren_ and stores the signature of the children it saw. Between rebuilds CheckChildren
 * compares that signature with the current one and marks the layout when they differ. Setters and
 * enabling mark it through SetDirty.
 */
#include "engine/gui/LayoutGroup.h"

#include <algorithm>

#include "engine/gui/GuiContext.h"
#include "engine/gui/LayoutRebuilder.h"
#include "engine/runtime/GameObject.h"
#include "engine/scene/FieldList.h"

namespace engine {
namespace {

bool IgnoresLayout(const RectTransform* rt) {
  for (auto& e : rt->uiComponents())
    if (e.ignorer && e.Usable() && e.ignorer->ignoreLayout()) return true;
  return false;
}

}  // namespace

RectTransform* LayoutGroup::rectTransform() const { return RectTransform::Of(gameObject()); }

void LayoutGroup::SetPadding(RectOffset p) {
  if (p == padding_) return;
  padding_ = p;
  SetDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor a) {
  if (a == childAlignment_) return;
  childAlignment_ = a;
  SetDirty();
}

void LayoutGroup::SetDirty() {
  if (!isActiveAndEnabled()) return;
  LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void LayoutGroup::OnEnable() {
  ListForCheck();
  SetDirty();
}

// SetDirty does nothing for an inactive group, so the mark is made directly here.
void LayoutGroup::OnDisable() {
  // The list holds raw pointers, so the group takes itself out.
  if (auto* ctx = detail::GuiContext::Current(); ctx && listed_) std::erase(ctx->groups, this);
  listed_ = false;
  rectChildren_.clear();
  // The parent layout no longer sees this group's sizes.
  LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

// Folds in the ids by xor and multiply, so order counts and a swap of two children changes the
// result too. Without active children it returns the seed, which differs from the initial
// childSignature_ of 0.
std::uint64_t LayoutGroup::ChildSignature() const {
  std::uint64_t h = 1469598103934665603ull;
  for (auto& child : gameObject()->children()) {
    // Tests activeSelf, so hiding an ancestor leaves the signature as it was.
    if (!child->IsAlive() || !child->activeSelf()) continue;
    h = (h ^ child->GetInstanceID()) * 1099511628211ull;
  }
  return h;
}

void LayoutGroup::CheckChildren() {
  std::uint64_t version = gameObject()->childrenVersion();
  // The version is the cheap test; ids are hashed only after it moved.
  if (version == checkedVersion_) return;
  checkedVersion_ = version;
  if (ChildSignature() != childSignature_) SetDirty();
}

void LayoutGroup::ChildrenChanged(RectTransform* rect) {
  bool hasGroup = false;
  for (auto& e : rect->uiComponents()) {
    // A disabled group still counts for hasGroup, but only an enabled one is listed.
    if (!e.group || !e.component->IsAlive()) continue;
    hasGroup = true;
    if (auto* g = dynamic_cast<LayoutGroup*>(e.component); g && g->isActiveAndEnabled()) g->ListForCheck();
  }
  // Noted at once for a rebuild that comes before the look (one later in the same frame).
  if (hasGroup) LayoutRebuilder::MarkLayoutInputChanged(rect);
}

void RectTransform::OnChildrenChanged() { LayoutGroup::ChildrenChanged(this); }

void LayoutGroup::ListForCheck() {
  auto* ctx = detail::GuiContext::Current();
  if (listed_ || !ctx) return;
  listed_ = true;
  ctx->groups.push_back(this);
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
  rectChildren_.clear();
  for (auto& child : gameObject()->children()) {
    if (!child->IsAlive() || !child->activeInHierarchy()) continue;
    RectTransform* rt = RectTransform::Of(child.get());
    if (!rt || IgnoresLayout(rt)) continue;
    rectChildren_.push_back(rt);
  }
  // Covers ignored children as well, because CheckChildren hashes them the same way.
  childSignature_ = ChildSignature();
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
  totalMin_[axis] = totalMin;
  totalPreferred_[axis] = totalPreferred;
  totalFlexible_[axis] = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  return axis == 0 ? TextAnchorX(childAlignment_) : TextAnchorY(childAlignment_);
}

// Width 200, padding 10 on both sides, content 100 and alignment 0.5 give required 120, surplus 80
// and start 10 + 40 = 50. Content of 220 gives surplus -40 and start -10, so it sticks out on both
// sides.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  float required = requiredSpaceWithoutPadding + (axis == 0 ? padding_.horizontal() : padding_.vertical());
  RectTransform* rt = rectTransform();
  float available = rt ? (axis == 0 ? rt->rect().width : rt->rect().height) : 0;
  float surplus = available - required;
  return (axis == 0 ? padding_.left : padding_.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float scaleFactor) const {
  if (!child) return;
  Vector2 ap = child->anchoredPosition();
  Vector2 sd = child->sizeDelta();
  Vector2 pivot = child->pivot();
  if (axis == 0)
    ap.x = pos + sd.x * pivot.x * scaleFactor;
  else
    ap.y = -pos - sd.y * (1 - pivot.y) * scaleFactor;
  child->SetRectValues({0, 1}, {0, 1}, ap, sd);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size, float scaleFactor) const {
  if (!child) return;
  Vector2 ap = child->anchoredPosition();
  Vector2 sd = child->sizeDelta();
  Vector2 pivot = child->pivot();
  if (axis == 0) {
    sd.x = size;
    ap.x = pos + size * pivot.x * scaleFactor;
  } else {
    sd.y = size;
    ap.y = -pos - size * (1 - pivot.y) * scaleFactor;
  }
  // With both anchors at the top-left corner, sizeDelta is the child's size itself. The other axis
  // keeps its numbers but gets the new anchors too.
  child->SetRectValues({0, 1}, {0, 1}, ap, sd);
}

void RectOffset::DeclareFields(FieldList<RectOffset>& f) {
  f.Add("left", &RectOffset::left);
  f.Add("right", &RectOffset::right);
  f.Add("top", &RectOffset::top);
  f.Add("bottom", &RectOffset::bottom);
}

void LayoutGroup::DeclareFields(FieldList<LayoutGroup>& f) {
  f.Property("padding", &LayoutGroup::padding, &LayoutGroup::SetPadding);
  f.Property("childAlignment", &LayoutGroup::childAlignment, &LayoutGroup::SetChildAlignment);
}

}  // namespace engine
