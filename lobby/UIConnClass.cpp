/*
 * Lets the learner join and leave classes in a popup with three pages: list, join and message.
 * UIConnClass switches pages through OpenPage and passes added and removed classes on to
 * UIClassList, which keeps the rows and the user's own class list in step. A join goes from
 * UIAddClass through the server to AddClass and a confirmation; an unlink goes from a row's button
 * to a question, the server, DeleteClass and a confirmation. The pages get their popup from
 * SetData, so it has to run before their buttons can do anything.
 */
#include "lobby/UIConnClass.h"

#include <algorithm>

#include "account/ButtonBinding.h"
#include "engine/runtime/GameObject.h"
#include "net/Address.h"
#include "net/GSConn.h"
#include "net/packets/LibraryPackets.h"
#include "net/packets/UserInfo.h"
#include "ui/Lt.h"
#include "ui/Utils.h"

// Written by hand because delete is a C++ keyword: the enumerator needs the underscore, the text
// name does not.
std::span<const engine::EnumName<UILinkClass::LinkType>> EnumNames(UILinkClass::LinkType) {
  using T = UILinkClass::LinkType;
  // Static storage keeps the returned span valid after the call.
  static constexpr engine::EnumName<T> names[] = {
      {"none", T::none}, {"connect", T::connect}, {"delete", T::delete_}, {"deleteComple", T::deleteComple}};
  return names;
}

// --- UIConnClass

void UIConnClass::DeclareFields(engine::FieldList<UIConnClass>& f) {
  UIPopup::DeclareFields(f);
  f.Ref("uiClassList", &UIConnClass::uiClassList);
  f.Ref("uiAddClass", &UIConnClass::uiAddClass);
  f.Ref("uiLinkClass", &UIConnClass::uiLinkClass);
  f.Ref("btnClose", &UIConnClass::btnClose);
}

void UIConnClass::Awake() {
  UIPopup::Awake();
  BindButton(btnClose, this, &UIConnClass::Close);
}

// Reads the user's data anew on each call, so a caller sees a class just added or removed.
bool UIConnClass::HasClass() {
  UserInfo* user = _userInfo();
  return user && user->classDatas && !user->classDatas->empty();
}

void UIConnClass::SetData() {
  if (UIClassList* list = uiClassList.get()) list->SetData(this);
  if (UIAddClass* add = uiAddClass.get()) add->SetData(this);
  if (UILinkClass* link = uiLinkClass.get()) link->SetData(this);
}

UIPopup* UIConnClass::Open() {
  UIPopup::Open();
  // The pages need their link to this popup before rows are made and a page is opened.
  SetData();
  if (UIClassList* list = uiClassList.get()) list->SpawnClassItems();
  // A learner with no class lands on the join page directly, without passing an empty list.
  OpenPage(HasClass() ? RegClassPage::classList : RegClassPage::addClass);
  return this;
}

// Shows the one page asked for and hides the other two. The type and data matter to the message
// page alone, and just when it is the page being shown.
void UIConnClass::OpenPage(RegClassPage page, UILinkClass::LinkType linkType, std::shared_ptr<ClassData> data) {
  _curPage = page;
  if (UIClassList* list = uiClassList.get()) list->SetActive(page == RegClassPage::classList);
  if (UIAddClass* add = uiAddClass.get()) add->SetActive(page == RegClassPage::addClass);
  if (UILinkClass* link = uiLinkClass.get()) link->SetActive(page == RegClassPage::linkClass, linkType, std::move(data));
}

// Works as a back step first: from the message page it returns to the list, and a second call
// closes the popup. From the join page it returns to the list if the learner has a class,
// otherwise it closes. To dismiss the popup from whatever page is open, call ResetUI.
void UIConnClass::Close() {
  switch (_curPage) {
    case RegClassPage::linkClass: OpenPage(RegClassPage::classList); return;
    case RegClassPage::addClass:
      if (HasClass()) {
        OpenPage(RegClassPage::classList);
        return;
      }
      break;
    case RegClassPage::classList: break;
  }
  ResetUI();
}

void UIConnClass::ResetUI() {
  if (UIClassList* list = uiClassList.get()) list->DestroyClassItems();
  // Calls the base version, since this class's own Close may just change the page.
  UIPopup::Close();
}

void UIConnClass::AddClass(std::shared_ptr<ClassData> data) {
  if (UIClassList* list = uiClassList.get()) list->AddClass(std::move(data));
}

void UIConnClass::DeleteClass() {
  if (UIClassList* list = uiClassList.get()) list->DeleteClass();
}

// --- UIClassList

void UIClassList::DeclareFields(engine::FieldList<UIClassList>& f) {
  f.Ref("itemParent", &UIClassList::itemParent);
  f.Ref("uiClassItem", &UIClassList::uiClassItem);
  f.Ref("btnAddClass", &UIClassList::btnAddClass);
}

void UIClassList::Awake() {
  UIComponent::Awake();
  BindButton(btnAddClass, this, &UIClassList::OnButton_btnAddClass);
}

// Copies the model row, links the copy to its data and records it, so DestroyClassItems can remove
// it later. Gives null when there is no model row.
UIClassItem* UIClassList::SpawnItem(std::shared_ptr<ClassData> data) {
  if (!uiClassItem) return nullptr;
  auto* item = SpawnObj<UIClassItem>(uiClassItem->gameObject(), itemParent.get());
  item->SetData(this, std::move(data));
  _uiItemList.emplace_back(item);
  return item;
}

void UIClassList::SpawnClassItems() {
  // Clearing first keeps reopening the popup from doubling the rows.
  DestroyClassItems();
  UserInfo* user = _userInfo();
  if (!user || !user->classDatas) return;
  for (const std::shared_ptr<ClassData>& data : *user->classDatas) SpawnItem(data);
}

void UIClassList::DestroyClassItems() {
  for (const engine::Ref<UIClassItem>& item : _uiItemList)
    if (item) engine::Destroy(item->gameObject());
  _uiItemList.clear();
}

void UIClassList::AddClass(std::shared_ptr<ClassData> data) {
  // The pointer is copied, not moved, because the user's list needs it just below.
  SpawnItem(data);
  UserInfo* user = _userInfo();
  if (user) user->AddClass(data);
  if (UIConnClass* conn = _uiConnClass.get()) {
    // Asked after the user's list has been changed, so a first class already counts and the
    // homework panel is shown.
    if (UIConnClass::HasClass()) conn->UIHomeWorkActive(true);
    conn->ReloadHomework();
  }
}

// Removes the class whose row was remembered by OpenDelPage. It is called after the server's
// reply, and the homework reload is requested even if no row is remembered.
void UIClassList::DeleteClass() {
  UIConnClass* conn = _uiConnClass.get();
  if (conn) conn->ReloadHomework();
  UIClassItem* item = _curItem.get();
  if (!item) return;
  // The row's data is read here, before the row is destroyed below.
  if (UserInfo* user = _userInfo()) user->RemoveClass(item->data());
  std::erase(_uiItemList, engine::Ref<UIClassItem>(item));
  engine::Destroy(item->gameObject());
  _curItem = nullptr;
  // Must follow RemoveClass to see the new state. With two classes, removing one leaves the
  // homework panel alone; removing the second hides it.
  if (conn && !UIConnClass::HasClass()) conn->UIHomeWorkActive(false);
}

void UIClassList::OpenDelPage(UIClassItem* item) {
  // Remembered because the deletion happens later, after the question and the server's reply, and
  // DeleteClass takes no argument. Cancelling leaves it set until another row is picked.
  _curItem = item;
  if (UIConnClass* conn = _uiConnClass.get())
    conn->OpenPage(RegClassPage::linkClass, UILinkClass::LinkType::delete_, item ? item->data() : nullptr);
}

void UIClassList::OnButton_btnAddClass() {
  if (UIConnClass* conn = _uiConnClass.get()) conn->OpenPage(RegClassPage::addClass);
}

// --- UIClassItem

void UIClassItem::DeclareFields(engine::FieldList<UIClassItem>& f) {
  f.Ref("lbName", &UIClassItem::lbName);
  f.Ref("btnDeleteClass", &UIClassItem::btnDeleteClass);
}

void UIClassItem::Awake() {
  UIComponent::Awake();
  BindButton(btnDeleteClass, this, &UIClassItem::OnButton_btnDeleteClass);
}

void UIClassItem::SetData(UIClassList* list, std::shared_ptr<ClassData> data) {
  // The model row is hidden, so its copy has to be switched on.
  SetActive(true);
  _uiClassList = list;
  _data = std::move(data);
  // A class named Maths with code A12 reads "Maths(A12)".
  if (lbName && _data) lbName->SetText(_data->className + "(" + _data->classCode + ")");
}

void UIClassItem::OnButton_btnDeleteClass() {
  if (UIClassList* list = _uiClassList.get()) list->OpenDelPage(this);
}

// --- UIAddClass

void UIAddClass::DeclareFields(engine::FieldList<UIAddClass>& f) {
  f.Ref("inpCode", &UIAddClass::inpCode);
  f.Ref("tglTerms", &UIAddClass::tglTerms);
  f.Ref("btnConnect", &UIAddClass::btnConnect);
  f.Ref("btnPersonalTerms", &UIAddClass::btnPersonalTerms);
}

void UIAddClass::Awake() {
  UIComponent::Awake();
  BindButton(btnConnect, this, &UIAddClass::OnButton_btnConnect);
  BindButton(btnPersonalTerms, this, &UIAddClass::OnButton_btnPersonalTerms);
}

// Each showing starts with an empty code and the consent off, so consent has to be given again for
// every join.
void UIAddClass::SetActive(bool active) {
  if (active) {
    if (inpCode) inpCode->SetText("");
    if (tglTerms) tglTerms->SetIsOn(false);
  }
  UIComponent::SetActive(active);
}

void UIAddClass::OnButton_btnPersonalTerms() { Utils::OpenWebPage(Address::termsPrivacyUri); }

void UIAddClass::OnButton_btnConnect() {
  // Needs both the consent and a non-blank code. The code is trimmed for this test but sent as
  // typed.
  if (!inpCode || !tglTerms || !tglTerms->isOn() || Utils::Trim(inpCode->text()).empty()) return;
  StartRoutine(OnCS_RegStudent());
}

// Sends the code, then looks in the reply for the first class the user does not have yet. That
// class is added and confirmed; an error, or a reply with nothing new, leaves the join page as it
// is.
engine::Routine UIAddClass::OnCS_RegStudent() {
  if (!GSConn::instance() || !inpCode) co_return;
  engine::Ref<PacketWaiter> waiter = GSConn::instance()->Send(std::make_shared<CS_RegsterStudent>(inpCode->text()));
  co_await waiter->WaitForPacket();
  if (waiter->isError()) co_return;
  std::shared_ptr<SC_RegsterStudent> reply = waiter->GetPacket<SC_RegsterStudent>();
  UIConnClass* conn = _uiConnClass.get();
  if (!reply || !reply->classDatas || !conn) co_return;
  UserInfo* user = _userInfo();
  for (const std::shared_ptr<ClassData>& data : *reply->classDatas) {
    // Compares by id, as the reply holds its own objects. With classes 3 and 5 linked and a reply
    // of 3, 5 and 8, the first two are skipped and 8 is added. If the user has no list yet, the
    // first class counts as new.
    const bool linked = user && user->classDatas &&
                        std::any_of(user->classDatas->begin(), user->classDatas->end(),
                                    [&](const std::shared_ptr<ClassData>& c) { return c && c->classId == data->classId; });
    if (linked) continue;
    conn->AddClass(data);
    conn->OpenPage(RegClassPage::linkClass, UILinkClass::LinkType::connect, data);
    // Ends after one class, because the message page can confirm just one.
    co_return;
  }
}

// --- UILinkClass

void UILinkClass::DeclareFields(engine::FieldList<UILinkClass>& f) {
  f.Ref("lbDesc", &UILinkClass::lbDesc);
  f.Ref("btnOK", &UILinkClass::btnOK);
  f.Ref("btnCancel", &UILinkClass::btnCancel);
}

void UILinkClass::Awake() {
  UIComponent::Awake();
  BindButton(btnOK, this, &UILinkClass::OnButton_btnOK);
  BindButton(btnCancel, this, &UILinkClass::OnButton_btnCancel);
}

// Type and data are stored when the page is shown; hiding it leaves the earlier values in place.
// With type none the text stays unchanged.
void UILinkClass::SetActive(bool shown, LinkType type, std::shared_ptr<ClassData> data) {
  if (shown) {
    _type = type;
    _data = std::move(data);
    const char* key = type == LinkType::connect        ? "LINK_CLASS_SUCCESS_FORMAT"
                      : type == LinkType::delete_      ? "REMOVE_CLASS_FORMAT"
                      : type == LinkType::deleteComple ? "REMOVE_CLASS_SUCCESS_FORMAT"
                                                       : nullptr;
    if (key && lbDesc && _data) lbDesc->SetText(Lt::text(key, _data->className, _data->classCode));
    // Just the unlink question offers a choice; the two confirmations have OK alone.
    if (btnCancel) btnCancel->gameObject()->SetActive(type == LinkType::delete_);
  }
  UIComponent::SetActive(shown);
}

void UILinkClass::OnButton_btnOK() {
  UIConnClass* conn = _uiConnClass.get();
  if (!conn) return;
  switch (_type) {
    case LinkType::connect:
    case LinkType::deleteComple: conn->OpenPage(RegClassPage::classList); break;
    // The question stays on screen until the server answers, and the routine then changes the
    // page.
    case LinkType::delete_: StartRoutine(OnCS_UnRegStudent()); break;
    case LinkType::none: break;
  }
}

void UILinkClass::OnButton_btnCancel() {
  if (UIConnClass* conn = _uiConnClass.get()) conn->OpenPage(RegClassPage::classList);
}

engine::Routine UILinkClass::OnCS_UnRegStudent() {
  // A local copy, because the member can be replaced while the request is under way, and the
  // confirmation still needs this class's name and code after its row is gone.
  std::shared_ptr<ClassData> data = _data;
  if (!GSConn::instance() || !data) co_return;
  engine::Ref<PacketWaiter> waiter = GSConn::instance()->Send(std::make_shared<CS_UnRegsterStudent>(data->classId));
  co_await waiter->WaitForPacket();
  // On an error the class is kept and the question stays open, so OK can be pressed again.
  if (waiter->isError()) co_return;
  UIConnClass* conn = _uiConnClass.get();
  if (!conn) co_return;
  // The row and the user's entry go first, so the list is already up to date when the learner
  // leaves the confirmation.
  conn->DeleteClass();
  conn->OpenPage(RegClassPage::linkClass, LinkType::deleteComple, data);
}
