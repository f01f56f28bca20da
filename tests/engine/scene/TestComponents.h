#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/runtime/Runtime.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine::scenetest {

// What the test components saw, in order.
extern std::vector<std::string> journal;

enum class Align { Left, Center, Right };
inline std::span<const EnumName<Align>> EnumNames(Align) {
  static constexpr EnumName<Align> names[] = {{"Left", Align::Left}, {"Center", Align::Center}, {"Right", Align::Right}};
  return names;
}
enum class Mode : std::uint8_t { Off, On };

struct Slot {
  std::string label;
  int count = 0;
  Ref<GameObject> icon;
  static void DeclareFields(FieldList<Slot>& f) {
    f.Add("label", &Slot::label);
    f.Add("count", &Slot::count);
    f.Ref("icon", &Slot::icon);
  }
};

class Probe;

// A base with its own fields, declared through a base list.
class ProbeBase : public Behaviour {
 public:
  Color tint;

 protected:
  static void DeclareFields(FieldList<ProbeBase>& f) { f.Add("tint", &ProbeBase::tint); }
};

class Probe : public ProbeBase {
  ENGINE_COMPONENT(Probe)
 public:
  std::string tag;
  bool flag = false;
  int count = 0;
  float ratio = 0;
  double weight = 0;
  Vector2 offset;
  Vector3 position;
  Rect area;
  Align align = Align::Left;
  Mode mode = Mode::Off;
  std::vector<std::string> words;
  std::vector<Slot> slots;
  Ref<GameObject> target;
  Ref<Probe> buddy;
  Ref<Transform> anchor;
  std::vector<Ref<Probe>> buddies;

  // Whether its references were already set when Awake ran.
  bool buddySetAtAwake = false;
  bool targetSetAtAwake = false;

  void Awake() override {
    buddySetAtAwake = static_cast<bool>(buddy);
    targetSetAtAwake = static_cast<bool>(target);
    journal.push_back(tag + ".Awake");
  }
  void OnEnable() override { journal.push_back(tag + ".OnEnable"); }
  void Start() override { journal.push_back(tag + ".Start"); }
  void OnDestroy() override { journal.push_back(tag + ".OnDestroy"); }
  bool WantsUpdate() const override { return false; }

 private:
  static void DeclareFields(FieldList<Probe>& f) {
    ProbeBase::DeclareFields(f);
    f.Add("tag", &Probe::tag);
    f.Add("flag", &Probe::flag);
    f.Add("count", &Probe::count);
    f.Add("ratio", &Probe::ratio);
    f.Add("weight", &Probe::weight);
    f.Add("offset", &Probe::offset);
    f.Add("position", &Probe::position);
    f.Add("area", &Probe::area);
    f.Add("align", &Probe::align);
    f.Add("mode", &Probe::mode);
    f.Add("words", &Probe::words);
    f.Add("slots", &Probe::slots);
    f.Ref("target", &Probe::target);
    f.Ref("buddy", &Probe::buddy);
    f.Ref("anchor", &Probe::anchor);
    f.Ref("buddies", &Probe::buddies);
  }
};

// A plain component (no lifecycle) with a private field.
class Marker : public Component {
  ENGINE_COMPONENT(Marker)
 public:
  int value() const { return value_; }
  void SetValue(int v) { value_ = v; }
  static void DeclareFields(FieldList<Marker>& f) { f.Add("value", &Marker::value_); }

 private:
  int value_ = 0;
};

// A transform subclass with a field of its own next to the base transform's.
class PivotTransform : public Transform {
  ENGINE_COMPONENT(PivotTransform)
 public:
  Vector2 pivot{0.5f, 0.5f};
  static void DeclareFields(FieldList<PivotTransform>& f) {
    DeclareTransformFields(f);
    f.Add("pivot", &PivotTransform::pivot);
  }
};

// Not registered: copying a tree that holds it must fail.
class Unregistered : public Component {};

void RegisterTestComponents();

}  // namespace engine::scenetest
