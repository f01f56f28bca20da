#pragma once

#include <cstdint>

#include "engine/runtime/Component.h"

namespace engine {

class GameObject;
template <class T>
class FieldList;

// Settings shared by a subtree: alpha multiplies the alpha of every graphic below, interactable
// false makes the controls below not interactable, blocksRaycasts false lets hits pass through
// the graphics below. ignoreParentGroups stops the groups above from applying.
class CanvasGroup : public Behaviour {
 public:
  const char* TypeName() const override { return "CanvasGroup"; }
  // The fields templates set, for the component registry.
  static void DeclareFields(FieldList<CanvasGroup>& f);

  float alpha() const { return alpha_; }
  void SetAlpha(float a);
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool on);
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool on);

  // What the enabled groups at and above an object allow.
  static float InheritedAlpha(const GameObject* go);
  static bool AllowsInteraction(const GameObject* go);
  static bool AllowsRaycasts(const GameObject* go);

  bool WantsUpdate() const override { return false; }
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Graphic;
  friend class RectTransform;
  // Counts changes that can alter any inherited alpha or interactable (graphics cache theirs by
  // it), moves to another parent included.
  static std::uint64_t& Epoch();
  void Changed();

  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace engine
