/*
 * Shared services for the app's behaviours: spawning objects, the loading overlay, scene-switch
 * clean-up and text lookup. Both SpawnObj overloads instantiate and then hand the copy to Finish,
 * which fixes its scale, name and position, runs the label pass and activates it. The overlay is
 * one reference shared by all behaviours; screenLoading creates it, while hiding and switching
 * scenes use it only if it already exists.
 */
#include "app/HBBehaviour.h"

#include "app/AppHooks.h"
#include "app/SceneBase.h"
#include "app/ShellComponents.h"
#include "app/ScreenLoading.h"
#include "engine/gui/InputField.h"
#include "engine/gui/RectTransform.h"
#include "engine/runtime/Object.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "ui/LTLabel.h"
#include "ui/Lt.h"

namespace {

engine::Ref<ScreenLoading>& Overlay() {
  static engine::Ref<ScreenLoading> overlay;
  return overlay;
}

void RemoveClone(std::string& name) {
  static constexpr std::string_view kClone = "(Clone)";
  // The search restarts from the front after each erase, so "Item(Clone)(Clone)" ends as "Item".
  for (std::size_t at = name.find(kClone); at != std::string::npos; at = name.find(kClone))
    name.erase(at, kClone.size());
}

std::string WithoutChar(std::string_view text, char c) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text)
    if (ch != c) out += ch;
  return out;
}

// A new copy sits at its parent's origin with the parent's rotation; its world scale is the
// original's unless bScale asks for unit local scale.
engine::GameObject* Finish(engine::GameObject* go, engine::GameObject* parent, bool bScale) {
  engine::Transform* t = go->transform();
  if (parent) {
    engine::Vector3 s = t->localScale();
    engine::Vector3 ps = parent->transform()->lossyScale();
    // Dividing by the parent's world scale cancels it: a copy of scale 2 under a parent of scale 4
    // gets local scale 0.5, and 4 * 0.5 is 2 again. An axis where the parent's scale is 0 keeps
    // its own value, which avoids a division by zero.
    t->SetLocalScale({ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y, ps.z != 0 ? s.z / ps.z : s.z});
    t->SetLocalEulerAngles({0, 0, 0});
  }
  RemoveClone(go->name);
  t->SetLocalPosition({0, 0, 0});
  // Must follow the compensation above, since it replaces that result.
  if (bScale) t->SetLocalScale({1, 1, 1});
  HBBehaviour::SetUI(go);
  // Activation comes last, so a copy that starts inactive appears with its labels already filled.
  go->SetActive(true);
  return go;
}

}  // namespace

HBBehaviour::HBBehaviour() {
  // Without the hook the token stays empty.
  if (AppHooks::viemoToken) _viemoToken = AppHooks::viemoToken();
}

engine::RectTransform* HBBehaviour::_topRectTransform() {
  SceneBase* scene = SceneBase::curScene();
  // Null also when the scene's transform is not a RectTransform; _screenSize then gives zero.
  return scene ? dynamic_cast<engine::RectTransform*>(scene->transform()) : nullptr;
}

engine::Vector2 HBBehaviour::_screenSize() {
  engine::RectTransform* rt = _topRectTransform();
  return rt ? rt->rect().size() : engine::Vector2{};
}

ScreenLoading* HBBehaviour::screenLoading() {
  engine::Ref<ScreenLoading>& overlay = Overlay();
  if (overlay) return overlay.get();
  engine::TemplateHandle tmpl = LoadTemplate("Prefabs/ScreenLoading");
  if (!tmpl) throw newException("ScreenLoading Load Fail");
  engine::GameObject* go = engine::Instantiate(tmpl, nullptr);
  SetUI(go);
  RemoveClone(go->name);
  auto* loading = go->GetComponent<ScreenLoading>();
  if (!loading) {
    // The copy is destroyed before the throw, so a failed attempt leaves no stray object. The
    // shared reference is still unset, and the next call tries again.
    engine::DestroyImmediate(go);
    throw newException("ScreenLoading Load Fail");
  }
  engine::DontDestroyOnLoad(go);
  overlay = loading;
  return loading;
}

void HBBehaviour::SetUI(engine::GameObject* parent) {
  if (!parent) return;
  for (const auto& child : parent->children()) {
    engine::GameObject* go = child.get();
    // A destroyed child can still be in the list; it is skipped with everything below it.
    if (!go->IsAlive()) continue;
    if (go->name.starts_with("lb_")) {
      if (auto* label = go->GetComponent<LTLabel>()) label->LoadText();
    }
    if (auto* input = go->GetComponent<engine::InputField>()) input->SetShouldHideMobileInput(true);
    SetUI(go);
  }
}

engine::GameObject* HBBehaviour::SpawnObj(const engine::TemplateHandle& tmpl, engine::GameObject* parent,
                                          bool bScale) {
  // Null is passed on quietly here; the typed SpawnObj in the header turns it into an exception.
  if (!tmpl) return nullptr;
  return Finish(engine::Instantiate(tmpl, parent), parent, bScale);
}

engine::GameObject* HBBehaviour::SpawnObj(engine::GameObject* original, engine::GameObject* parent, bool bScale) {
  if (!original || !original->IsAlive()) return nullptr;
  return Finish(engine::Instantiate(original, parent), parent, bScale);
}

void HBBehaviour::ShowLoading(bool bHide) { screenLoading()->Show(bHide, ""); }

void HBBehaviour::HideLoading() {
  // Nothing to release before anything was shown.
  if (ScreenLoading* overlay = Overlay().get()) overlay->Hide();
}

std::runtime_error HBBehaviour::newException(std::string message) { return std::runtime_error(std::move(message)); }

void HBBehaviour::SwitchScene() {
  // Clearing goes through the existing reference, so a scene switch never builds an overlay just
  // to clear it.
  if (ScreenLoading* overlay = Overlay().get()) overlay->Clear();
  if (AppHooks::switchScene) AppHooks::switchScene();
}

engine::TemplateHandle HBBehaviour::LoadTemplate(std::string_view path) {
  RegisterShellComponents();
  return engine::Resources::Load(path);
}

std::string HBBehaviour::GetText(std::string_view textKey) {
  // Only the first character picks the language, but every copy of that marker is removed:
  // "!HELLO!" looks up "HELLO".
  if (textKey.starts_with('!')) return Lt::EnText(WithoutChar(textKey, '!'));
  if (textKey.starts_with('@')) return Lt::text(WithoutChar(textKey, '@'));
  return std::string(textKey);
}
