/*
 * Builds two lists of roles from RPActor lines and passes the chosen name to
 * UIRolePlaying::Replay. The selector borrows its entries from a pool and keeps one marked as
 * current until its button confirms it; the change popup spawns its entries and acts on the first
 * press. SetData supplies both the screen and the entries, so it has to come before opening. Both
 * popups set the time scale to 0 on opening and to 1 on closing, so each opening needs its Close
 * for the game to go on.
 */
#include "book/activities/UIRPChange.h"

#include "account/ButtonBinding.h"
#include "app/HBBehaviour.h"
#include "app/Model.h"
#include "book/activities/UIRolePlaying.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "ui/ImageCache.h"
#include "ui/Utils.h"

// ---- UIRoleActorItem

void UIRoleActorItem::DeclareFields(engine::FieldList<UIRoleActorItem>& f) {
  f.Ref("imgActor", &UIRoleActorItem::imgActor);
  f.Ref("imgSelect", &UIRoleActorItem::imgSelect);
  f.Ref("lbActor", &UIRoleActorItem::lbActor);
  f.Ref("btnActor", &UIRoleActorItem::btnActor);
}

void UIRoleActorItem::Awake() { BindButton(btnActor, this, &UIRoleActorItem::OnButton_btnActor); }

void UIRoleActorItem::SetData(const RPActor& actor) {
  _actor = actor;
  if (lbActor) lbActor->SetText(actor.actorName);
  // On the app model, so the picture still arrives when this entry is handed back meanwhile.
  if (Model* model = Model::instance(); model && imgActor && !actor.partImgName.empty())
    model->StartRoutine(ImageCache::DownloadImage(actor.partImgName, imgActor, false, "", true, nullptr));
  // A pooled entry may still carry the selected look of its last use.
  SetState(false);
}

void UIRoleActorItem::SetState(bool isEnabled) {
  if (imgSelect) imgSelect->gameObject()->SetActive(isEnabled);
  // White leaves the picture in its own colors; the other tint marks an entry that is not chosen.
  if (imgActor) imgActor->SetColor(isEnabled ? engine::Color{1, 1, 1, 1} : Utils::ParseHtmlStringToColor("#c8d2dc"));
  if (lbActor) lbActor->SetColor(Utils::ParseHtmlStringToColor(isEnabled ? "#0376f9" : "#444444"));
}

void UIRoleActorItem::OnButton_btnActor() { OnActorSelect.Invoke(this); }

// ---- UIRoleActorSelector

void UIRoleActorSelector::DeclareFields(engine::FieldList<UIRoleActorSelector>& f) {
  UIPopup::DeclareFields(f);
  f.Add("pfActor", &UIRoleActorSelector::pfActor);
  f.Ref("actorParent", &UIRoleActorSelector::actorParent);
  f.Ref("templateActor", &UIRoleActorSelector::templateActor);
  f.Ref("btnSelect", &UIRoleActorSelector::btnSelect);
}

void UIRoleActorSelector::Awake() { BindButton(btnSelect, this, &UIRoleActorSelector::OnButton_btnSelect); }

void UIRoleActorSelector::OnDestroy() {
  if (_actorPool) _actorPool->Destroy();
}

// Builds the pool on the first call only, hands back the entries of the last list, then borrows
// one per line and selects the first. Names are not merged, so two lines of one role give two
// entries.
void UIRoleActorSelector::SetData(UIRolePlaying* parent, const std::vector<RPActor>& lines) {
  _uiParent = parent;
  if (!_actorPool) {
    const std::string path = pfActor;
    const engine::Ref<engine::Transform> under = actorParent;
    _actorFactory = NCore::Factory<UIRoleActorItem>([path, under]() -> UIRoleActorItem* {
      return HBBehaviour::SpawnObj<UIRoleActorItem>(HBBehaviour::LoadTemplate(path),
                                                    under ? under->gameObject() : nullptr);
    });
    _actorPool = std::make_unique<NCore::ObjPool<UIRoleActorItem>>(_actorFactory);
    if (UIRoleActorItem* own = templateActor.get()) {
      own->OnActorSelect.Add(this, &UIRoleActorSelector::OnActorSelect);
      // The handler was bound on the line above. Clearing the flag keeps the loop below from
      // binding it again, which would handle one press twice.
      own->isFirstBarrow = false;
      _actorPool->Return(own);
    }
  }
  for (const engine::Ref<UIRoleActorItem>& item : _outActorItems)
    if (item) _actorPool->Return(item.get());
  _outActorItems.clear();
  _actorList = lines;
  for (const RPActor& line : _actorList) {
    UIRoleActorItem* item = _actorPool->Barrow(actorParent.get());
    // Entries keep their handler while they rest in the pool, so it is bound only on the first
    // loan.
    if (item->isFirstBarrow) item->OnActorSelect.Add(this, &UIRoleActorSelector::OnActorSelect);
    item->SetData(line);
    _outActorItems.emplace_back(item);
  }
  // The former choice may by now stand for another role, so it is dropped before the first entry
  // is selected.
  _curActor = nullptr;
  if (!_outActorItems.empty()) OnActorSelect(_outActorItems.front().get());
}

// The old mark goes before the new one is set, so pressing the current entry again leaves it
// selected.
void UIRoleActorSelector::OnActorSelect(UIRoleActorItem* item) {
  if (UIRoleActorItem* prev = _curActor.get()) prev->SetState(false);
  _curActor = item;
  if (item) item->SetState(true);
}

UIPopup* UIRoleActorSelector::Open() {
  UIPopup* popup = UIPopup::Open();
  engine::Time::SetTimeScale(0);
  return popup;
}

void UIRoleActorSelector::Close() {
  if (UIRoleActorItem* cur = _curActor.get()) cur->SetState(false);
  _curActor = nullptr;
  engine::Time::SetTimeScale(1);
  UIPopup::Close();
}

void UIRoleActorSelector::OnButton_btnSelect() {
  UIRoleActorItem* cur = _curActor.get();
  if (!cur) return;
  // A copy, so the name stays valid whatever the restart does to the entry.
  const std::string role = cur->actor().actorName;
  if (UIRolePlaying* screen = _uiParent.get()) screen->Replay(role);
  Close();
}

// ---- UIRPChangeItem

void UIRPChangeItem::DeclareFields(engine::FieldList<UIRPChangeItem>& f) {
  f.Ref("imgPicture", &UIRPChangeItem::imgPicture);
  f.Ref("lbName", &UIRPChangeItem::lbName);
  f.Ref("btnSelect", &UIRPChangeItem::btnSelect);
}

void UIRPChangeItem::Awake() { BindButton(btnSelect, this, &UIRPChangeItem::OnButton_btnSelect); }

void UIRPChangeItem::SetData(UIRPChange* parent, const RPActor& data) {
  _uiRPChange = parent;
  _data = data;
  if (lbName) lbName->SetText(data.actorName);
}

void UIRPChangeItem::LoadThumbnail(const std::string& sprite) {
  if (!imgPicture) return;
  UIRPChange* popup = _uiRPChange.get();
  UIRolePlaying* screen = popup ? popup->uiRolePlaying() : nullptr;
  if (!_data.imgName.empty() && screen)
    if (std::optional<std::filesystem::path> file = screen->BookFile(_data.imgName))
      SetDownLoadedImage(file->string(), imgPicture, SizeFixType::NONE);
  // The named sprite is used only when the image object is inactive here; an active one keeps what
  // it shows.
  if (imgPicture->gameObject()->activeSelf()) return;
  imgPicture->gameObject()->SetActive(true);
  imgPicture->SetSprite(GetSprite(sprite));
  imgPicture->SetNativeSize();
}

void UIRPChangeItem::OnButton_btnSelect() {
  if (UIRPChange* popup = _uiRPChange.get()) popup->SelectRole(_data.actorName);
}

// ---- UIRPChange

void UIRPChange::DeclareFields(engine::FieldList<UIRPChange>& f) {
  UIPopup::DeclareFields(f);
  f.Add("pfItem", &UIRPChange::pfItem);
  f.Ref("itemParent", &UIRPChange::itemParent);
}

// Adds to the list without clearing it, so a second fill needs ResetUI first. Two fills of three
// roles would otherwise give six entries.
void UIRPChange::SetData(UIRolePlaying* parent, const std::vector<RPActor>& lines) {
  _uiRolePlaying = parent;
  for (const RPActor& line : lines) {
    auto* item = HBBehaviour::SpawnObj<UIRPChangeItem>(HBBehaviour::LoadTemplate(pfItem),
                                                       itemParent ? itemParent->gameObject() : gameObject());
    if (!item) continue;
    item->SetData(this, line);
    _itemList.emplace_back(item);
  }
}

void UIRPChange::Open(const std::string& actorName) {
  UIPopup::Open();
  engine::Time::SetTimeScale(0);
  // Only entries with the given name get the second sprite name, which sets that role apart from
  // the others.
  for (const engine::Ref<UIRPChangeItem>& item : _itemList)
    if (item) item->LoadThumbnail(item->actorName() == actorName ? "im_thumbnail2" : "im_thumbnail1");
}

void UIRPChange::Close() {
  engine::Time::SetTimeScale(1);
  UIPopup::Close();
}

void UIRPChange::ResetUI() {
  for (const engine::Ref<UIRPChangeItem>& item : _itemList)
    if (item) engine::Destroy(item->gameObject());
  _itemList.clear();
}

void UIRPChange::SelectRole(const std::string& name) {
  // A copy, because name refers to a string inside the pressed entry, and the restart should not
  // depend on that entry.
  const std::string role = name;
  if (UIRolePlaying* screen = _uiRolePlaying.get()) screen->Replay(role);
  Close();
}
