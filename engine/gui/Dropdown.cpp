/*
 * Keeps a chosen index into the options and, on Show, builds the open list from a copy of the
 * template, with an invisible full-screen button behind it. A row's toggle leads to OnItemChanged,
 * which closes the list and passes the index to Set; Set clamps it, updates the caption and raises
 * the event if the value changed. Hide, disabling and destruction all end in DestroyList, and
 * whether the list exists is what IsExpanded reports.
 */
#include "engine/gui/Dropdown.h"

#include <algorithm>

#include "engine/gui/Button.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/Graphic.h"
#include "engine/gui/Toggle.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Instantiate.h"

namespace engine {

void Dropdown::DeclareFields(FieldList<Dropdown>& f) {
  Selectable::DeclareFields(f);
  f.Ref("template", &Dropdown::template_);
  f.Ref("captionText", &Dropdown::captionText_);
  f.Add("options", &Dropdown::options_);
  f.Add("value", &Dropdown::value_);
}

void Dropdown::Start() {
  if (RectTransform* t = template_.get()) t->gameObject()->SetActive(false);
  // The value loaded from fields has not been clamped yet; this brings it into range and fills the
  // caption without raising the event.
  Set(value_, false);
}

void Dropdown::SetValue(int value) { Set(value, true); }
void Dropdown::SetValueWithoutNotify(int value) { Set(value, false); }

void Dropdown::Set(int value, bool sendCallback) {
  const int last = static_cast<int>(options_.size()) - 1;
  // With three options, 7 becomes 2 and -1 becomes 0; an empty list gives 0, which
  // RefreshShownValue shows as empty text.
  value = last < 0 ? 0 : std::clamp(value, 0, last);
  const bool changed = value != value_;
  value_ = value;
  RefreshShownValue();
  // Raised last, so a listener already sees the new value and caption.
  if (changed && sendCallback) RaiseValueChanged(value_);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const std::string& t : texts) options_.push_back({t});
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options_.clear();
  // Goes back to the first index without raising onValueChanged.
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  Text* caption = captionText_.get();
  if (!caption) return;
  const bool has = value_ >= 0 && value_ < static_cast<int>(options_.size());
  caption->SetText(has ? options_[static_cast<std::size_t>(value_)].text : std::string());
}

void Dropdown::OnPointerClick(PointerEventData&) {
  if (isActiveAndEnabled() && IsInteractable()) Show();
}

void Dropdown::OnSubmit(BaseEventData&) {
  if (isActiveAndEnabled() && IsInteractable()) Show();
}

void Dropdown::OnCancel(BaseEventData&) {
  if (!IsExpanded()) return;
  Hide();
  backKeyFrame_ = Time::frameCount();
  // The frame number starts at 0, so without this flag a query in frame 0 would report a key that
  // was not taken.
  backKeyTaken_ = true;
}

bool Dropdown::TookBackKeyThisFrame() { return backKeyTaken_ && backKeyFrame_ == Time::frameCount(); }

void Dropdown::Show() {
  RectTransform* tmpl = template_.get();
  if (IsExpanded() || !tmpl || !isActiveAndEnabled() || options_.empty()) return;
  Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
  Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
  if (!root) return;

  // Behind the list, over the whole screen: a click on it closes the list.
  GameObject* blocker = GameObject::CreateWith<RectTransform>("Blocker", root->gameObject());
  auto* blockerRect = static_cast<RectTransform*>(blocker->transform());
  blockerRect->SetRectValues({0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto* blockerCanvas = blocker->AddComponent<Canvas>();
  blockerCanvas->SetOverrideSorting(true);
  // One below the list: rows get their clicks first, while the blocker still covers the canvases
  // sorted lower.
  blockerCanvas->SetSortingOrder(kListSortingOrder - 1);
  // Fully transparent, but a graphic is needed for hit tests to find the blocker at all.
  blocker->AddComponent<Graphic>()->SetColor(Color(0, 0, 0, 0));
  blocker->AddComponent<Button>()->onClick.Add([this] { Hide(); });
  blocker_ = blocker;

  GameObject* list = Instantiate(tmpl->gameObject(), gameObject());
  list->name = "Dropdown List";
  auto* listCanvas = list->GetComponent<Canvas>();
  if (!listCanvas) listCanvas = list->AddComponent<Canvas>();
  listCanvas->SetOverrideSorting(true);
  listCanvas->SetSortingOrder(kListSortingOrder);
  list_ = list;

  Toggle* item = list->GetComponentInChildren<Toggle>(true);
  if (item) {
    GameObject* itemObject = item->gameObject();
    auto* itemRect = static_cast<RectTransform*>(itemObject->transform());
    const float height = itemRect->rect().height;
    const Vector2 first = itemRect->anchoredPosition();
    // Toggle changes made while the rows are set up must not count as a choice; OnItemChanged
    // ignores them while this is set.
    choosing_ = true;
    for (std::size_t i = 0; i < options_.size(); ++i) {
      // The template's own item serves as row 0, so only the further rows are copied.
      GameObject* row = i == 0 ? itemObject : Instantiate(itemObject, itemObject->parent());
      row->name = "Item " + std::to_string(i) + ": " + options_[i].text;
      row->SetActive(true);
      static_cast<RectTransform*>(row->transform())
          ->SetAnchoredPosition({first.x, first.y - height * static_cast<float>(i)});
      if (Text* label = row->GetComponentInChildren<Text>(true)) label->SetText(options_[i].text);
      auto* toggle = row->GetComponent<Toggle>();
      toggle->SetGroup(nullptr);
      toggle->SetIsOnWithoutNotify(static_cast<int>(i) == value_);
      const int index = static_cast<int>(i);
      // The new toggle state is ignored: clicking the current option turns its toggle off, yet
      // still closes the list, and Set then finds no change.
      toggle->onValueChanged.Add([this, index](bool) { OnItemChanged(index); });
    }
    choosing_ = false;
    // The item's parent holds every row (a list's content grows; the list itself keeps its size).
    GameObject* content = itemObject->parent();
    if (content && content != list) {
      auto* contentRect = static_cast<RectTransform*>(content->transform());
      // The content already has room for one item, so five options of height 30 add 120.
      const float extra = height * static_cast<float>(options_.size() - 1);
      contentRect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, contentRect->rect().height + extra);
    }
  }
  list->SetActive(true);
  // Selected, the control hears the back key while its list is open.
  if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
}

void Dropdown::OnItemChanged(int index) {
  if (choosing_ || !IsExpanded()) return;
  // Closing comes first, so listeners run with the dropdown already collapsed.
  Hide();
  SetValue(index);
}

void Dropdown::Hide() { DestroyList(); }

void Dropdown::DestroyList() {
  if (GameObject* l = list_.get()) Destroy(l);
  if (GameObject* b = blocker_.get()) Destroy(b);
  // Cleared at once, so IsExpanded is false straight after Hide and a second call finds nothing to
  // destroy.
  list_.Reset();
  blocker_.Reset();
}

void Dropdown::OnDisable() {
  Selectable::OnDisable();
  DestroyList();
}

void Dropdown::OnDestroy() { DestroyList(); }

}  // namespace engine
