#include "account/UIJoinSteper.h"

#include <string>

void UIJoinSteper::DeclareFields(engine::FieldList<UIJoinSteper>& f) {
  f.Add("_disBGCol", &UIJoinSteper::_disBGCol);
  f.Add("_entBGCol", &UIJoinSteper::_entBGCol);
  f.Add("_disLBCol", &UIJoinSteper::_disLBCol);
  f.Add("_entLBCol", &UIJoinSteper::_entLBCol);
  f.Add("_num", &UIJoinSteper::_num);
  f.Ref("imgBg", &UIJoinSteper::imgBg);
  f.Ref("imgCheck", &UIJoinSteper::imgCheck);
  f.Ref("lbNum", &UIJoinSteper::lbNum);
}

void UIJoinSteper::SetData(int number) {
  _num = number;
  if (imgBg) imgBg->SetColor(_disBGCol);
  if (lbNum) {
    lbNum->SetColor(_disLBCol);
    lbNum->SetText(std::to_string(number));
    lbNum->gameObject()->SetActive(true);
  }
  if (imgCheck) imgCheck->SetActive(false);
}

void UIJoinSteper::SetStep(int step) {
  const bool done = _num < step;
  if (imgCheck) imgCheck->SetActive(done);
  if (lbNum) lbNum->gameObject()->SetActive(!done);
  const bool lit = _num <= step;
  if (imgBg) imgBg->SetColor(lit ? _entBGCol : _disBGCol);
  if (lbNum) lbNum->SetColor(lit ? _entLBCol : _disLBCol);
}
