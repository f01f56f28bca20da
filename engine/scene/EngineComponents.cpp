/*
 * Supplies the list of engine types that the registry runs, under its lock, before its first
 * lookup. Register builds each type's factory and field set here, and leaves a type already
 * present under the same name as it is, so static registration may come before this list.
 */
#include "engine/anim/Animator.h"
#include "engine/gui/Button.h"
#include "engine/gui/Dropdown.h"
#include "engine/gui/GuiComponents.h"
#include "engine/gui/GuiFields.h"
#include "engine/gui/InputField.h"
#include "engine/gui/PointerRelay.h"
#include "engine/gui/ScrollRect.h"
#include "engine/gui/Scrollbar.h"
#include "engine/gui/Selectable.h"
#include "engine/gui/Slider.h"
#include "engine/gui/Toggle.h"
#include "engine/gui/ToggleGroup.h"
#include "engine/runtime/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/video/VideoPlayer.h"

namespace engine {

// Binds getter and setter pairs rather than the members, so a write through a field reaches a
// subclass's override of the virtual setter.
void DeclareTransformFields(FieldList<Transform>& f) {
  f.Property("localPosition", &Transform::localPosition, &Transform::SetLocalPosition);
  f.Property("localEulerAngles", &Transform::localEulerAngles, &Transform::SetLocalEulerAngles);
  f.Property("localScale", &Transform::localScale, &Transform::SetLocalScale);
}

// Every engine component type that templates may name. Listed here, not only registered next
// to each class, so that a type no code refers to still reaches the program.
void RegisterEngineComponents() {
  // Transform declares neither ENGINE_COMPONENT nor DeclareFields, so its name and field
  // declaration are passed in.
  ComponentRegistry::Register<Transform>("Transform", &DeclareTransformFields);
  RegisterGuiComponents();
  RegisterGuiGraphicsComponents();
  // A name here must equal the one the class is registered under elsewhere; a different one throws
  // std::logic_error.
  ComponentRegistry::Register<Animator>("Animator");
  ComponentRegistry::Register<Selectable>("Selectable");
  ComponentRegistry::Register<Button>("Button");
  ComponentRegistry::Register<Toggle>("Toggle");
  ComponentRegistry::Register<ToggleGroup>("ToggleGroup");
  ComponentRegistry::Register<InputField>("InputField");
  ComponentRegistry::Register<ScrollRect>("ScrollRect");
  ComponentRegistry::Register<Slider>("Slider");
  ComponentRegistry::Register<VideoPlayer>("VideoPlayer");
  ComponentRegistry::Register<Scrollbar>("Scrollbar");
  ComponentRegistry::Register<PointerRelay>("PointerRelay");
  ComponentRegistry::Register<Dropdown>("Dropdown");
}

}  // namespace engine
