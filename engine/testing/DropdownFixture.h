#pragma once

#include <string>
#include <vector>

#include "engine/gui/Dropdown.h"
#include "engine/gui/Graphic.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "engine/gui/Toggle.h"
#include "engine/runtime/GameObject.h"

namespace engine::testing {

// A drop-down control of type D (Dropdown or one derived from it) at pos (lower-left corner)
// with the given size under parent, as a template would lay it out: a caption, and an inactive
// list template right under the control, as wide as it, with one item row as high as the
// control (a toggle with a text).
template <class D = Dropdown>
D* MakeDropdown(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size,
                const std::vector<std::string>& options) {
  GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
  auto* rt = static_cast<RectTransform*>(go->transform());
  rt->SetPivot({0, 0});
  rt->SetRectValues({0, 0}, {0, 0}, pos, size);
  auto* back = go->AddComponent<Graphic>();

  GameObject* caption = GameObject::CreateWith<RectTransform>("Label", go);
  static_cast<RectTransform*>(caption->transform())->SetRectValues({0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto* captionText = caption->AddComponent<Text>();
  captionText->SetRaycastTarget(false);

  GameObject* tmpl = GameObject::CreateWith<RectTransform>("Template", go);
  auto* trt = static_cast<RectTransform*>(tmpl->transform());
  trt->SetPivot({0.5f, 1});
  trt->SetRectValues({0, 0}, {1, 0}, {0, 0}, {0, size.y * static_cast<float>(options.size())});
  tmpl->AddComponent<Graphic>()->SetColor(Color(0.9f, 0.9f, 0.9f, 1));

  GameObject* item = GameObject::CreateWith<RectTransform>("Item", tmpl);
  auto* irt = static_cast<RectTransform*>(item->transform());
  irt->SetPivot({0.5f, 1});
  irt->SetRectValues({0, 1}, {1, 1}, {0, 0}, {0, size.y});
  auto* itemBack = item->AddComponent<Graphic>();
  auto* toggle = item->AddComponent<Toggle>();
  toggle->SetTargetGraphic(itemBack);
  GameObject* label = GameObject::CreateWith<RectTransform>("Item Label", item);
  static_cast<RectTransform*>(label->transform())->SetRectValues({0, 0}, {1, 1}, {0, 0}, {0, 0});
  label->AddComponent<Text>()->SetRaycastTarget(false);
  tmpl->SetActive(false);

  D* dropdown = go->AddComponent<D>();
  dropdown->SetTargetGraphic(back);
  dropdown->SetCaptionText(captionText);
  dropdown->SetTemplate(trt);
  dropdown->AddOptions(options);
  return dropdown;
}

}  // namespace engine::testing
