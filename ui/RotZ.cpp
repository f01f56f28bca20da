#include "ui/RotZ.h"

#include "engine/runtime/Engine.h"
#include "engine/runtime/Transform.h"

void RotZ::DeclareFields(engine::FieldList<RotZ>& f) { f.Add("speed", &RotZ::speed); }

void RotZ::Update() {
  // UI objects turn only about z, so a turn about the world's z axis adds to the local angle.
  engine::Transform* t = transform();
  engine::Vector3 e = t->localEulerAngles();
  e.z -= 100.0f * speed * engine::Engine::Get().deltaTime();
  t->SetLocalEulerAngles(e);
}
