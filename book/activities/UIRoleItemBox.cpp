/*
 * Handles the role drop-down and the panel shown after a run, both of which act by calling
 * UIRolePlaying. The box needs SetData for its screen and SetRoles for its list before it is
 * opened. Opening borrows one entry per role and marks the role on the face; a toggled entry hands
 * its line to the box's Close, which restarts the dialogue and returns the entries to the pool.
 */
#include "book/activities/UIRoleItemBox.h"

#include "account/ButtonBinding.h"
#include "app/HBBehaviour.h"
#include "book/activities/UIRolePlaying.h"
#include "book/speech/Shown.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "engine/gui/Toggle.h"
#include "engine/runtime/GameObject.h"
#include "ui/ImageCache.h"

namespace {

// Changes the alpha alone, so the red, green and blue set elsewhere stay.
void SetAlpha(engine::Graphic* g, float a) {
  if (!g) return;
  engine::Color c = g->color();
  c.a = a;
  g->SetColor(c);
}

}  // namespace

// ---- UIRoleSelectItem

void UIRoleSelectItem::DeclareFields(engine::FieldList<UIRoleSelectItem>& f) {
  f.Ref("goCheck", &UIRoleSelectItem::goCheck);
  f.Ref("imgThumb", &UIRoleSelectItem::imgThumb);
  f.Ref("lbName", &UIRoleSelectItem::lbName);
  f.Ref("tglSelect", &UIRoleSelectItem::tglSelect);
}

void UIRoleSelectItem::Awake() { BindToggle(tglSelect, this, &UIRoleSelectItem::OnToggle_tglSelect); }

void UIRoleSelectItem::SetData(const RPActor& line, UIRoleItemBox* box) {
  _data = line;
  _uiParent = box;
  if (lbName) lbName->SetText(line.actorName);
  // A pooled entry may still be loading the picture of its former role, which would land on the
  // new one.
  if (_load.IsRunning()) StopRoutine(_load);
  _load = {};
  if (imgThumb && !line.partImgName.empty())
    _load = StartRoutine(ImageCache::DownloadImage(line.partImgName, imgThumb, false, "", true, nullptr));
}

// The toggle's value is ignored, so switching on and switching off both count as a choice. The
// face has no box, so its toggle does nothing.
void UIRoleSelectItem::OnToggle_tglSelect(bool) {
  // Choosing the current role also restarts the dialogue.
  if (UIRoleItemBox* box = _uiParent.get()) box->Close(&_data);
}

// The current role is shown dimmed, and false brings back full alpha for the next use.
void UIRoleSelectItem::SetCheck(bool isOn) {
  _isCheck = isOn;
  speech::Show(goCheck, isOn);
  SetAlpha(imgThumb.get(), isOn ? 0.5f : 1.0f);
  SetAlpha(lbName.get(), isOn ? 0.3f : 1.0f);
}

// ---- UIRoleItemBox

void UIRoleItemBox::DeclareFields(engine::FieldList<UIRoleItemBox>& f) {
  f.Add("pfRoleItem", &UIRoleItemBox::pfRoleItem);
  f.Ref("itemParent", &UIRoleItemBox::itemParent);
  f.Ref("itemTrash", &UIRoleItemBox::itemTrash);
  f.Ref("templateRect", &UIRoleItemBox::templateRect);
  f.Ref("uiExample", &UIRoleItemBox::uiExample);
  f.Ref("btnOpenRoleBox", &UIRoleItemBox::btnOpenRoleBox);
}

void UIRoleItemBox::Awake() { BindButton(btnOpenRoleBox, this, &UIRoleItemBox::OnButton_btnOpenRoleBox); }

void UIRoleItemBox::OnDestroy() {
  if (_itemPool) _itemPool->Destroy();
}

// Called by both SetData and the open button; whichever comes first builds the pool, and later
// calls return at once.
void UIRoleItemBox::MakePool() {
  if (_itemPool) return;
  const std::string path = pfRoleItem;
  const engine::Ref<engine::Transform> parent = itemParent;
  _itemFactory = NCore::Factory<UIRoleSelectItem>([path, parent]() -> UIRoleSelectItem* {
    return HBBehaviour::SpawnObj<UIRoleSelectItem>(HBBehaviour::LoadTemplate(path),
                                                   parent ? parent->gameObject() : nullptr);
  });
  _itemPool = std::make_unique<NCore::ObjPool<UIRoleSelectItem>>(_itemFactory);
}

void UIRoleItemBox::SetData(UIRolePlaying* parent) {
  _uiParent = parent;
  MakePool();
}

// Three roles make a frame of 54 + 3 * 66.5 = 253.5. The last role goes on the face, matching
// UIRolePlaying::Open, which gives the learner that same role.
void UIRoleItemBox::SetRoles(std::vector<RPActor> actors) {
  _actors = std::move(actors);
  if (templateRect) templateRect->SetSizeDelta({templateRect->sizeDelta().x, FrameHeight(_actors.size())});
  if (!_actors.empty()) SetExample(_actors.back());
}

void UIRoleItemBox::SetExample(const RPActor& line) {
  if (uiExample) uiExample->SetData(line, nullptr);
}

bool UIRoleItemBox::isOpen() const { return templateRect && templateRect->gameObject()->activeSelf(); }

void UIRoleItemBox::OnButton_btnOpenRoleBox() {
  MakePool();
  // Opened twice, the list is built once.
  if (!_uiRoleItems.empty()) Close(nullptr);
  speech::Show(templateRect, true);
  const std::string shown = uiExample ? uiExample->data().actorName : std::string();
  for (const RPActor& line : _actors) {
    UIRoleSelectItem* entry = _itemPool->Barrow(itemParent ? itemParent.get() : transform());
    // A reused entry keeps its old place among its siblings; moving each one to the end puts the
    // list in the order of _actors.
    entry->transform()->SetAsLastSibling();
    entry->SetData(line, this);
    entry->SetCheck(line.actorName == shown);
    _uiRoleItems.emplace_back(entry);
  }
}

void UIRoleItemBox::Close(const RPActor* line) {
  if (line) {
    // A copy: the entry that holds the line goes back to the pool below.
    const std::string role = line->actorName;
    // Replay also puts the new role on the face through SetExample, before the list is put away.
    if (UIRolePlaying* screen = _uiParent.get()) screen->Replay(role);
  }
  for (const engine::Ref<UIRoleSelectItem>& entry : _uiRoleItems) {
    if (!entry) continue;
    entry->SetCheck(false);
    if (_itemPool) _itemPool->Return(entry.get(), itemTrash ? itemTrash.get() : transform());
  }
  // Emptied so that the next opening does not return the same entries a second time.
  _uiRoleItems.clear();
  speech::Show(templateRect, false);
}

// ---- UIRolePlayingResult

void UIRolePlayingResult::DeclareFields(engine::FieldList<UIRolePlayingResult>& f) {
  f.Ref("btnListenRec", &UIRolePlayingResult::btnListenRec);
  f.Ref("btnReplay", &UIRolePlayingResult::btnReplay);
  f.Ref("btnChangeRole", &UIRolePlayingResult::btnChangeRole);
}

void UIRolePlayingResult::Awake() {
  BindButton(btnListenRec, this, &UIRolePlayingResult::OnButton_btnListenRec);
  BindButton(btnReplay, this, &UIRolePlayingResult::OnButton_btnReplay);
  BindButton(btnChangeRole, this, &UIRolePlayingResult::OnButton_btnChangeRole);
}

void UIRolePlayingResult::SetData(UIRolePlaying* parent) { _uiRolePlaying = parent; }
void UIRolePlayingResult::Open() { gameObject()->SetActive(true); }
void UIRolePlayingResult::Close() { gameObject()->SetActive(false); }
bool UIRolePlayingResult::isShown() const { return gameObject()->activeSelf(); }

void UIRolePlayingResult::OnButton_btnListenRec() {
  // The playback ends by opening this panel again through ShowEndPanel.
  if (UIRolePlaying* screen = _uiRolePlaying.get()) screen->ListenRecord();
  Close();
}

void UIRolePlayingResult::OnButton_btnReplay() {
  // An empty name keeps the present role.
  if (UIRolePlaying* screen = _uiRolePlaying.get()) screen->Replay("");
  // Replay closes this panel only when it is given a name, so the unnamed restart above relies on
  // this call.
  Close();
}

void UIRolePlayingResult::OnButton_btnChangeRole() {
  Close();
  if (UIRolePlaying* screen = _uiRolePlaying.get()) screen->ChangeRoles();
}
