/*
 * Lends activity buttons from a pool that is built on first use and dropped when the scene-switch
 * hook runs; the next borrow then builds a new one.
 */
#include "book/UIActiBtnPoolBase.h"

#include "app/AppHooks.h"
#include "app/HBBehaviour.h"
#include "book/UIBtnBookActivity.h"
#include "engine/runtime/GameObject.h"

void UIActiBtnPoolBase::DeclareFields(engine::FieldList<UIActiBtnPoolBase>& f) {
  f.Add("pfActiBtn", &UIActiBtnPoolBase::pfActiBtn);
  f.Ref("actiBtnParent", &UIActiBtnPoolBase::actiBtnParent);
}

void UIActiBtnPoolBase::SetPool() {
  _actiBtnOutList.clear();
  AppHooks::switchScene = &UIActiBtnPoolBase::SwitchSceen;
  // An existing pool is kept, so a changed pfActiBtn takes effect only after SwitchSceen.
  if (_actiBtnPool) return;
  const std::string path = pfActiBtn;
  const engine::Ref<engine::GameObject> parent = actiBtnParent;
  // Path and parent are captured as copies, so the factory reads nothing from this component when
  // it runs later.
  _actiBtnFactory = NCore::Factory<UIBtnBookActivity>([path, parent]() -> UIBtnBookActivity* {
    return HBBehaviour::SpawnObj<UIBtnBookActivity>(HBBehaviour::LoadTemplate(path), parent.get());
  });
  _actiBtnPool = std::make_unique<NCore::ObjPool<UIBtnBookActivity>>(_actiBtnFactory);
}

UIBtnBookActivity* UIActiBtnPoolBase::BarrowActiBtn() {
  if (!_actiBtnPool) SetPool();
  return _actiBtnPool->Barrow(actiBtnParent ? actiBtnParent->transform() : transform());
}

void UIActiBtnPoolBase::AllReturnActiButton() {
  for (const engine::Ref<UIBtnBookActivity>& btn : _actiBtnOutList)
    if (btn && _actiBtnPool) _actiBtnPool->Return(btn.get(), false);
  // Emptied so that a second call does not return the same buttons again.
  _actiBtnOutList.clear();
}

void UIActiBtnPoolBase::SwitchSceen() {
  if (!_actiBtnFactory) return;
  if (_actiBtnPool) _actiBtnPool->Destroy();
  _actiBtnPool.reset();
  _actiBtnFactory = {};
}
