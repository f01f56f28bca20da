/*
 * Shows and hides a bubble's menu tab and passes its buttons on to the bubble that owns it.
 * SetData names that bubble and has to run first, because without it a tap does nothing. SetState
 * then keeps the post's data, which the like request later reads for its post number. Only the
 * like is sent from here; reply, report and delete are handled by the bubble.
 */
#include "lobby/UITalkMoreTab.h"

#include "account/ButtonBinding.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/GraphicRaycaster.h"
#include "engine/runtime/GameObject.h"
#include "lobby/UITalkGroup.h"
#include "net/Ask.h"
#include "net/packets/CommunityPackets.h"

void UITalkMoreTab::DeclareFields(engine::FieldList<UITalkMoreTab>& f) {
  f.Ref("tglEmpathy", &UITalkMoreTab::tglEmpathy);
  f.Ref("tail", &UITalkMoreTab::tail);
  f.Ref("btnReply", &UITalkMoreTab::btnReply);
  f.Ref("btnDeclare", &UITalkMoreTab::btnDeclare);
  f.Ref("btnDelete", &UITalkMoreTab::btnDelete);
}

void UITalkMoreTab::Awake() {
  BindToggle(tglEmpathy, this, &UITalkMoreTab::OnToggle_tglEmpathy);
  BindButton(btnReply, this, &UITalkMoreTab::OnReply);
  BindButton(btnDeclare, this, &UITalkMoreTab::OnDeclare);
  BindButton(btnDelete, this, &UITalkMoreTab::OnDelete);
}

void UITalkMoreTab::SetData(UITalkGroup* group) { _uiParent = group; }

// The sign follows the owner: off centre, one's own post gives 36.5 and another's gives -36.5.
float UITalkMoreTab::TailX(const TalkMoreTabData& data) {
  if (data.isCenter) return 0;
  return data.isMine ? kTailOffset : -kTailOffset;
}

void UITalkMoreTab::SetState(bool isShow, const TalkMoreTabData& data) {
  _data = data;
  engine::GameObject* go = gameObject();
  if (!isShow) {
    // The raycaster works on the canvas, so it is removed first, the reverse of the order in which
    // the two are added.
    if (auto* raycaster = go->GetComponent<engine::GraphicRaycaster>()) engine::DestroyImmediate(raycaster);
    if (auto* canvas = go->GetComponent<engine::Canvas>()) engine::DestroyImmediate(canvas);
    go->SetActive(false);
    return;
  }
  go->SetActive(true);
  // Drawn and touched above the board and its rows.
  auto* canvas = go->GetComponent<engine::Canvas>();
  // Showing a tab that is already shown reuses its canvas instead of adding a second one.
  if (!canvas) canvas = go->AddComponent<engine::Canvas>();
  canvas->SetOverrideSorting(true);
  canvas->SetSortingLayerName("Popup");
  canvas->SetSortingOrder(kSortingOrder);
  if (!go->GetComponent<engine::GraphicRaycaster>()) go->AddComponent<engine::GraphicRaycaster>();
  // Set without notifying, so that filling in the stored state does not count as a tap.
  if (UICToggle* toggle = tglEmpathy.get()) toggle->SetIsOnWithoutNotify(data.isEmpathy);
  // Delete for one's own posts, report for others'.
  if (btnDelete) btnDelete->gameObject()->SetActive(data.isMine);
  if (btnDeclare) btnDeclare->gameObject()->SetActive(!data.isMine);
  transform()->SetPosition(data.pos);
  if (engine::RectTransform* t = tail.get()) {
    const engine::Vector3 p = t->localPosition();
    t->SetLocalPosition({TailX(data), p.y, 0});
  }
}

void UITalkMoreTab::OnToggle_tglEmpathy(bool isOn) {
  // Only the learner's tap sends; a value put back in code does not.
  if (!tglEmpathy || UICToggle::current != tglEmpathy.get()) return;
  // Run on the bubble: a like closes this tab, and with it the tab's own routines.
  if (UITalkGroup* group = _uiParent.get()) group->StartRoutine(AddEmpathy(isOn));
}

engine::Routine UITalkMoreTab::AddEmpathy(bool isOn) {
  // The bubble runs this routine, so it can outlive the tab; the reference is tested after the
  // wait, before a member is touched.
  engine::Ref<UITalkMoreTab> self(this);
  const int seq = _data.seq;
  std::shared_ptr<SC_AddEmpathy> reply = co_await Ask<SC_AddEmpathy>(std::make_shared<CS_AddEmpathy>(seq, isOn));
  if (!self) co_return;
  if (!reply) {
    // Nothing changed on the server: the toggle shows that again.
    if (UICToggle* toggle = self->tglEmpathy.get()) toggle->SetIsOn(!isOn);
    co_return;
  }
  // The count shown is the server's total, which includes other people's likes, not the old number
  // plus or minus one.
  if (UITalkGroup* group = self->_uiParent.get()) group->SetEmpathy(reply->resultCount, isOn);
  if (self) self->_data.isEmpathy = isOn;
}

void UITalkMoreTab::OnReply() {
  if (UITalkGroup* group = _uiParent.get()) group->OnButton_btnReply();
}

void UITalkMoreTab::OnDeclare() {
  if (UITalkGroup* group = _uiParent.get()) group->OnButton_btnDeclare();
}

void UITalkMoreTab::OnDelete() {
  if (UITalkGroup* group = _uiParent.get()) group->OnButton_btnDelete();
}
