/*
 * Fills the lobby's homework list and opens the page of a chosen row. The full list from the
 * server is kept in _homeworkList, and SetHomework shows the part that belongs to the current tab,
 * so changing tabs needs no new request. Rows are made by the scroller and get their parent in
 * OnCellCreated; a click then travels from the row to OpenHomework and on to the homework page.
 * SetData has to run first, since it connects that callback and provides the page.
 */
#include "lobby/UIHomeworkScroll.h"

#include "account/ButtonBinding.h"
#include "engine/gui/RectTransform.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/GameObject.h"
#include "lobby/UIHomeworkPopup.h"
#include "lobby/UILobbyMenu.h"
#include "net/GSConn.h"
#include "net/packets/LibraryPackets.h"
#include "ui/Lt.h"
#include "ui/UICToggle.h"
#include "ui/UICommonAtlas.h"
#include "ui/Utils.h"

// --- UIHomworkItem

void UIHomworkItem::DeclareFields(engine::FieldList<UIHomworkItem>& f) {
  f.Ref("lbTitle", &UIHomworkItem::lbTitle);
  f.Ref("lbDesc", &UIHomworkItem::lbDesc);
  f.Ref("lbDate", &UIHomworkItem::lbDate);
  f.Ref("btnView", &UIHomworkItem::btnView);
  f.Ref("lbView", &UIHomworkItem::lbView);
}

void UIHomworkItem::Awake() { BindButton(btnView, this, &UIHomworkItem::OnButton_btnView); }

// Measures the whole run of the homework, not the time left from now: a span of 60 and a half
// hours gives 2, 12 and 30.
std::string UIHomworkItem::SpanText(const HomeWork& homework) {
  const engine::TimeSpan span = homework.expriedDate - homework.beginDate;
  return Lt::text("HOMEWORK_REMAIN_TIME", span.Days(), span.Hours(), span.Minutes());
}

// A null item clears the data but leaves the old texts in place; a click on such a row passes null
// on, and OpenHomework ignores it.
void UIHomworkItem::UpdateContent(const std::shared_ptr<HomeWork>& item) {
  _data = item;
  if (!item) return;
  if (lbTitle) lbTitle->SetText(item->bookName);
  if (lbDesc) lbDesc->SetText("[" + item->name + "] " + item->title);
  if (lbDate) lbDate->SetText(SpanText(*item));
  UpdateState(*item);
}

// Rows are recycled, so both states set every colour and label themselves; a row that last showed
// a finished homework would otherwise keep its look.
void UIHomworkItem::UpdateState(const HomeWork& homework) {
  const bool done = homework.isClear();
  if (btnView) {
    if (auto* image = btnView->gameObject()->GetComponent<engine::Image>()) {
      // If the atlas has no such sprite the button keeps its present one and only the colour
      // changes.
      if (auto sprite = UICommonAtlas::instance()->Get(done ? "bt_white002" : "bt_white001")) image->SetSprite(sprite);
      image->SetColor(done ? engine::Color{1, 1, 1, 1} : kStartButton);
    }
  }
  if (lbView) {
    lbView->SetColor(done ? kDoneLabel : engine::Color{1, 1, 1, 1});
    lbView->SetText(Lt::text(done ? "COMPLE_HOMEWORK" : "START_HOMEWORK"));
  }
}

void UIHomworkItem::OnButton_btnView() {
  if (UIHomeworkScroll* parent = _uiParent.get()) parent->OpenHomework(_data);
}

// --- UIHomeworkScroll

void UIHomeworkScroll::DeclareFields(engine::FieldList<UIHomeworkScroll>& f) {
  DeclareControllerFields(f);
  f.Ref("uiHomeworkPopup", &UIHomeworkScroll::uiHomeworkPopup);
  f.Add("pfHomeworkPopup", &UIHomeworkScroll::pfHomeworkPopup);
  f.Ref("itemParent", &UIHomeworkScroll::itemParent);
  f.Ref("goParent", &UIHomeworkScroll::goParent);
  f.Ref("tglToday", &UIHomeworkScroll::tglToday);
  f.Ref("tglPast", &UIHomeworkScroll::tglPast);
  f.Ref("tglNext", &UIHomeworkScroll::tglNext);
  f.Ref("goShowTop", &UIHomeworkScroll::goShowTop);
  f.Ref("goHideTop", &UIHomeworkScroll::goHideTop);
}

void UIHomeworkScroll::Awake() {
  BaseController::Awake();
  // The three tabs share one handler, which finds out for itself which of them is on.
  for (const engine::Ref<engine::Toggle>& tgl : {tglToday, tglPast, tglNext})
    BindToggle(tgl, this, &UIHomeworkScroll::OnToggle_tglHomework);
}

void UIHomeworkScroll::SetData(UILobbyMenu* menu) {
  _uiLobbyMenu = menu;
  // A page placed in the scene wins over the template. Once a page is made the field is set, so a
  // later SetData does not make a second one.
  if (!uiHomeworkPopup && !pfHomeworkPopup.empty() && menu) {
    // Beside the lobby's other pages, so that the activity screens show over it.
    engine::GameObject* root = menu->transform()->parent() ? menu->transform()->parent()->gameObject() : nullptr;
    if (engine::GameObject* go = SpawnObj(LoadTemplate(pfHomeworkPopup), root, true)) {
      // Kept hidden until a row opens it.
      go->SetActive(false);
      uiHomeworkPopup = go->GetComponent<UIHomeworkPopup>();
    }
  }
  if (UIHomeworkPopup* page = uiHomeworkPopup.get()) page->SetData(menu);
  // Removed before it is added, so calling SetData again does not run the callback twice for each
  // new cell.
  OnCellCreate.Remove(this, &UIHomeworkScroll::OnCellCreated);
  OnCellCreate.Add(this, &UIHomeworkScroll::OnCellCreated);
}

engine::Routine UIHomeworkScroll::OnCS_GetHomework(engine::Action<> done) {
  if (!GSConn::instance()) co_return;
  engine::Ref<PacketWaiter> waiter = GSConn::instance()->Send(std::make_shared<CS_GetHomeWork>());
  co_await waiter->WaitForPacket();
  // An error and a reply of the wrong kind both end up as null here, and then the list is left
  // alone.
  std::shared_ptr<SC_GetHomeWork> reply = waiter->isError() ? nullptr : waiter->GetPacket<SC_GetHomeWork>();
  if (reply && reply->homeWorkList) SetHomeworkList(*reply->homeWorkList);
  // A failed list keeps the one shown; the lobby's start-up still goes on.
  if (done) done();
}

void UIHomeworkScroll::SetHomeworkList(std::vector<std::shared_ptr<HomeWork>> list) {
  _homeworkList = std::move(list);
  SetHomework(false);
}

void UIHomeworkScroll::OnToggle_tglHomework(bool isOn) {
  // Switching tabs can also report the toggle that went off; only the one that went on should
  // rebuild the list.
  if (!isOn) return;
  // The toggle's value is cast straight to ShowType, so the scene must give the tabs 0 for today,
  // 1 for past and 2 for next.
  for (const engine::Ref<engine::Toggle>& tgl : {tglToday, tglPast, tglNext})
    if (tgl && tgl->isOn())
      if (auto* c = dynamic_cast<UICToggle*>(tgl.get())) _curShowType = static_cast<ShowType>(c->toggleValue);
  SetHomework(false);
}

// Each homework is tested against one tab only. With today as the 10th at midnight, one running
// from the 9th to the 12th is in Today, one that expired on the 8th is in Past, and one running
// from the 11th to the 15th is in Next.
std::vector<std::shared_ptr<HomeWork>> UIHomeworkScroll::Select(const std::vector<std::shared_ptr<HomeWork>>& list,
                                                                ShowType type, const engine::DateTime& today) {
  std::vector<std::shared_ptr<HomeWork>> out;
  for (const std::shared_ptr<HomeWork>& hw : list) {
    if (!hw) continue;
    if (hw->beginDate == engine::DateTime::MinValue || hw->expriedDate == engine::DateTime::MinValue) continue;
    // The start is included and the expiry is not.
    const bool isToday = hw->beginDate <= today && today < hw->expriedDate;
    bool take = false;
    switch (type) {
      case ShowType::Today: take = isToday; break;
      case ShowType::Past: take = hw->expriedDate < today; break;
      // Not running today yet expiring later can only mean that it has still to begin.
      case ShowType::Next: take = !isToday && hw->expriedDate > today; break;
    }
    if (take) out.push_back(hw);
  }
  return out;
}

// Rebuilds the shown tab from the kept list. With savePos false, or without a content object, the
// list goes back to the zero position.
void UIHomeworkScroll::SetHomework(bool savePos) {
  engine::RectTransform* content = itemParent ? engine::RectTransform::Of(itemParent.get()) : nullptr;
  // Read before the cells are replaced and put back after, because the new data may move the
  // content.
  const engine::Vector2 position = savePos && content ? content->anchoredPosition() : engine::Vector2{};
  for (const std::shared_ptr<HomeWork>& hw : _homeworkList)
    if (hw && (hw->beginDate == engine::DateTime::MinValue || hw->expriedDate == engine::DateTime::MinValue))
      engine::Debug::LogWarning("Homework: " + std::to_string(hw->hwId) + " has no readable dates and is in no tab");
  SetCellData(Select(_homeworkList, _curShowType, engine::DateTime::Today()));
  SetContentPosition(position);
}

// Without the parent set here, a row's button would do nothing when pressed.
void UIHomeworkScroll::OnCellCreated(ReuseScroller::BaseCell<std::shared_ptr<HomeWork>>* cell) {
  if (!cell) return;
  SetUI(cell->gameObject());
  if (auto* row = dynamic_cast<UIHomworkItem*>(cell)) row->SetData(this);
}

void UIHomeworkScroll::OpenHomework(std::shared_ptr<HomeWork> homework) {
  if (UIHomeworkPopup* page = uiHomeworkPopup.get(); page && homework) page->Open(std::move(homework));
}
