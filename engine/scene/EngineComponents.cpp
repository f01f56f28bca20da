#include "engine/gui/GuiComponents.h"
#include "engine/gui/GuiFields.h"
#include "engine/runtime/Transform.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void DeclareTransformFields(FieldList<Transform>& f) {
  f.Property("localPosition", &Transform::localPosition, &Transform::SetLocalPosition);
  f.Property("localEulerAngles", &Transform::localEulerAngles, &Transform::SetLocalEulerAngles);
  f.Property("localScale", &Transform::localScale, &Transform::SetLocalScale);
}

// Every engine component type that templates may name. Listed here, not only registered next
// to each class, so that a type no code refers to still reaches the program.
void RegisterEngineComponents() {
  ComponentRegistry::Register<Transform>("Transform", &DeclareTransformFields);
  RegisterGuiComponents();
  RegisterGuiGraphicsComponents();
}

}  // namespace engine
