/*
 * On start, spawns a copy of the target under this object; copy() stays null when the spawn fails.
 */
#include "ui/UITCopyObject.h"

#include "engine/runtime/Transform.h"

void UITCopyObject::DeclareFields(engine::FieldList<UITCopyObject>& f) { f.Ref("target", &UITCopyObject::target); }

void UITCopyObject::Start() {
  engine::GameObject* original = target.get();
  if (!original) return;
  engine::GameObject* go = SpawnObj(original, gameObject(), true);
  if (!go) return;
  // Set after spawning, because the copy has a different parent from the original.
  go->transform()->SetPosition(original->transform()->position());
  _copy = go;
}
