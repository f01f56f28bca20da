#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Factory.h"
#include "core/ObjPool.h"
#include "core/ObjPoolItem.h"
#include "engine/runtime/Object.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"

#include "book/UIBtnBookActivity.h"

// A row that lends activity buttons from the one pool the scene's rows share.
class UIActiBtnPoolBase : public NCore::ObjPoolItem {
  ENGINE_COMPONENT(UIActiBtnPoolBase)
 public:
  static void DeclareFields(engine::FieldList<UIActiBtnPoolBase>& f);

  std::string pfActiBtn;  // the button template's resource path
  engine::Ref<engine::GameObject> actiBtnParent;

  // A fresh list of borrowed buttons; the first row wired makes the shared pool.
  virtual void SetPool();
  UIBtnBookActivity* BarrowActiBtn();
  void AllReturnActiButton();
  const std::vector<engine::Ref<UIBtnBookActivity>>& actiBtnOutList() const { return _actiBtnOutList; }

  // Drops the shared pool at a scene switch; the next scene makes its own.
  static void SwitchSceen();
  static NCore::ObjPool<UIBtnBookActivity>* actiBtnPool() { return _actiBtnPool.get(); }

  bool WantsUpdate() const override { return false; }

 protected:
  std::vector<engine::Ref<UIBtnBookActivity>> _actiBtnOutList;

 private:
  static inline std::unique_ptr<NCore::ObjPool<UIBtnBookActivity>> _actiBtnPool;
  static inline NCore::Factory<UIBtnBookActivity> _actiBtnFactory;
};
