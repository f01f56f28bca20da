/*
 * Sends synthetic pointer, scroll, key and text input through the GUI event system and checks
 * which object receives it and in what order. Recorder components implement the handler interfaces
 * and append to one log owned by the fixture, so the order of events across several objects can be
 * compared as a single list. A typical test builds boxes on the fixture's canvas, attaches
 * recorders through Record, drives the testing helpers and then compares the log, clearing it
 * where a later step needs a fresh start. Polled input is checked separately, by components that
 * read Input in their Update.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/gui/Canvas.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/Graphic.h"
#include "engine/gui/Input.h"
#include "engine/gui/Mask.h"
#include "engine/gui/RectMask2D.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/UiTest.h"

namespace engine {
namespace {

using testing::UiTest;
using Log = std::vector<std::string>;

// Records press and click events as "object:event".
class ClickRecorder : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  // Must be set before the first event arrives, since the handlers dereference it without a check;
  // Record does this right after adding the component.
  Log* log = nullptr;
  // Optional. It runs last in OnPointerClick, after the log and the click count are written, so a
  // callback may destroy the object without the handler touching it afterwards.
  std::function<void()> onClick;
  int lastClickCount = 0;
  void OnPointerDown(PointerEventData&) override { log->push_back(name() + ":down"); }
  void OnPointerUp(PointerEventData&) override { log->push_back(name() + ":up"); }
  void OnPointerClick(PointerEventData& e) override {
    log->push_back(name() + ":click");
    lastClickCount = e.clickCount;
    if (onClick) onClick();
  }
};

// A scroll-view-like handler of drags.
class DragRecorder : public Behaviour,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IScrollHandler {
 public:
  Log* log = nullptr;
  Vector2 moved;
  Vector2 scrolled;
  // Pointer position at the begin event, that is, after the move that crossed the drag threshold.
  Vector2 beganAt;
  // Pointer position just before that crossing move, worked out as position minus delta. With a
  // move from 158 to 166, beganAt is 166 and this is 158.
  Vector2 firstDragFrom;
  void OnInitializePotentialDrag(PointerEventData&) override { log->push_back(name() + ":init"); }
  void OnBeginDrag(PointerEventData& e) override {
    log->push_back(name() + ":begin");
    beganAt = e.position;
    firstDragFrom = e.position - e.delta;
  }
  void OnDrag(PointerEventData& e) override {
    // A run of drag events is logged once, so the expected lists don't depend on how many moves a
    // drag is split into. The deltas are still summed for each event.
    if (log->empty() || log->back() != name() + ":drag") log->push_back(name() + ":drag");
    moved += e.delta;
  }
  void OnEndDrag(PointerEventData&) override { log->push_back(name() + ":end"); }
  void OnScroll(PointerEventData& e) override {
    log->push_back(name() + ":scroll");
    scrolled += e.scrollDelta;
  }
};

// A text field stand-in: selects itself when pressed and records what reaches it.
class FieldRecorder : public Behaviour,
                      public IPointerDownHandler,
                      public ISelectHandler,
                      public IDeselectHandler,
                      public ITextInputHandler,
                      public IKeyDownHandler,
                      public ISubmitHandler {
 public:
  Log* log = nullptr;
  std::string text;
  // Selection is not automatic on a press: the handler asks for it, and the event system answers
  // with OnSelect. The press itself is not logged.
  void OnPointerDown(PointerEventData&) override { EventSystem::current()->SetSelectedGameObject(gameObject()); }
  void OnSelect(BaseEventData&) override { log->push_back(name() + ":select"); }
  void OnDeselect(BaseEventData&) override { log->push_back(name() + ":deselect"); }
  void OnTextInput(TextInputEventData& e) override { text += e.text; }
  void OnKeyDown(KeyEventData& e) override {
    // The event is used only when there was something to remove; a backspace on empty text is left
    // unused.
    if (e.key == KeyCode::Backspace && !text.empty()) {
      text.pop_back();
      e.Use();
    }
  }
  void OnSubmit(BaseEventData&) override { log->push_back(name() + ":submit"); }
};

// Logs enter and exit separately for each object, which shows both the order along the parent
// chain and which ancestors stay hovered.
class HoverRecorder : public Behaviour, public IPointerEnterHandler, public IPointerExitHandler {
 public:
  Log* log = nullptr;
  void OnPointerEnter(PointerEventData&) override { log->push_back(name() + ":enter"); }
  void OnPointerExit(PointerEventData&) override { log->push_back(name() + ":exit"); }
};

// Polls the back key as a scene object does.
class BackWatcher : public Behaviour {
 public:
  int presses = 0;
  // Overwritten on each Update, so it tells whether the key was still held in the latest frame,
  // not whether it ever was.
  bool heldAfter = false;
  void Update() override {
    if (Input::GetKeyDown(KeyCode::Escape)) ++presses;
    heldAfter = Input::GetKey(KeyCode::Escape);
  }
};

class InputRoutingTest : public UiTest {
 protected:
  // Works for any component type with a public log member of type Log*. Recorders added with plain
  // AddComponent would keep a null log and crash on their first event.
  template <class R>
  R* Record(GameObject* go) {
    auto* r = go->AddComponent<R>();
    r->log = &log;
    return r;
  }
  // The default size puts a button at {100, 100} over (100,100)-(300,200), so {150, 150} hits it
  // and {50, 50} misses. Many points in the tests rest on this.
  GameObject* MakeButton(std::string name, GameObject* parent, Vector2 pos, Vector2 size = {200, 100}) {
    GameObject* go = MakeBox(std::move(name), parent, pos, size);
    Record<ClickRecorder>(go);
    return go;
  }
  // googletest builds a new fixture for each test, so the log starts empty; only tests with
  // several steps need to clear it.
  Log log;
};

TEST_F(InputRoutingTest, ClickReachesTheButtonUnderThePointer) {
  GameObject* button = MakeButton("Button", canvasObject(), {100, 100});
  EXPECT_TRUE(testing::Click(button));
  EXPECT_EQ(log, (Log{"Button:down", "Button:up", "Button:click"}));
  log.clear();
  EXPECT_FALSE(testing::ClickAt({50, 50}));
  EXPECT_TRUE(log.empty());
}

// One way of changing a full-screen blocker that lies over a button. setup runs after both exist,
// and buttonClicked says whether the click should then get through to the button.
struct BlockCase {
  const char* name;
  std::function<void(GameObject* canvas, GameObject* blocker)> setup;
  bool buttonClicked;
};

TEST_F(InputRoutingTest, FullScreenBlockerAboveBlocksUnlessItLetsHitsThrough) {
  const BlockCase cases[] = {
      {"opaque blocker", [](GameObject*, GameObject*) {}, false},
      {"invisible blocker still blocks",
       [](GameObject*, GameObject* b) { b->GetComponent<Graphic>()->SetColor(Color::clear()); }, false},
      {"raycast target off", [](GameObject*, GameObject* b) { b->GetComponent<Graphic>()->SetRaycastTarget(false); },
       true},
      {"group lets hits through",
       [](GameObject*, GameObject* b) { b->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); }, true},
      {"group above it lets hits through",
       [](GameObject*, GameObject* b) {
         // The holder is stretched over the whole parent with no size difference, so the blocker
         // still covers the button after moving into it. The click can then pass only because the
         // group on the parent also applies to its children.
         GameObject* holder = GameObject::CreateWith<RectTransform>("Holder", b->parent());
         Rt(holder)->SetAnchors({0, 0}, {1, 1});
         Rt(holder)->SetSizeDelta({0, 0});
         b->SetParent(holder, false);
         holder->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
       },
       true},
      {"inactive blocker", [](GameObject*, GameObject* b) { b->SetActive(false); }, true},
      {"disabled graphic", [](GameObject*, GameObject* b) { b->GetComponent<Graphic>()->SetEnabled(false); }, true},
      {"blocker moved below the button", [](GameObject*, GameObject* b) { b->SetSiblingIndex(0); }, true},
      {"blocker on a lower canvas",
       [](GameObject*, GameObject* b) {
         // The sorting order decides between canvases: at -1 the blocker falls behind the button's
         // canvas, while the next case puts it at 5, in front.
         GameObject* low = MakeCanvas("Low", -1);
         b->SetParent(low, false);
       },
       true},
      {"blocker on a higher canvas",
       [](GameObject*, GameObject* b) {
         GameObject* high = MakeCanvas("High", 5);
         b->SetParent(high, false);
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* button = MakeButton("Button", canvasObject(), {100, 100});
    GameObject* blocker = MakeStretched("Blocker", canvasObject(), true);
    c.setup(canvasObject(), blocker);
    // Without this, a blocked case could find the "Button:click" left by the case before it.
    log.clear();
    EXPECT_EQ(testing::Click(button), c.buttonClicked);
    // back() on an empty vector is undefined, so the empty test has to come first.
    EXPECT_EQ(!log.empty() && log.back() == "Button:click", c.buttonClicked);
    DestroyImmediate(button);
    DestroyImmediate(blocker);
    // Setups leave their extra canvases or holder behind. They are destroyed at once, because all
    // cases share one fixture and a leftover could be found by name in a later case.
    for (const char* extra : {"Low", "High", "Holder"})
      if (GameObject* g = GameObject::FindInScenes(extra)) DestroyImmediate(g);
  }
}

TEST_F(InputRoutingTest, SortingOrderBeatsTreeOrder) {
  GameObject* upper = MakeCanvas("Upper", 3);
  GameObject* lower = MakeCanvas("Lower", 1);  // enabled later, yet below
  MakeButton("Low", lower, {100, 100});
  MakeButton("High", upper, {100, 100});
  MakeButton("Base", canvasObject(), {100, 100});
  RaycastResult top = EventSystem::Raycast({150, 150});
  ASSERT_TRUE(top.isValid());
  EXPECT_EQ(top.gameObject->name, "High");
  std::vector<RaycastResult> all;
  EventSystem::RaycastAll({150, 150}, all);
  // One hit per canvas, front to back: order 3, then 1, then the fixture's own canvas.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[1].gameObject->name, "Low");
  EXPECT_EQ(all[2].gameObject->name, "Base");

  // Drops Upper from 3 to 0, below Lower's 1, so the same point now reaches Low.
  upper->GetComponent<Canvas>()->SetSortingOrder(0);
  EXPECT_TRUE(testing::ClickAt({150, 150}));
  EXPECT_EQ(log, (Log{"Low:down", "Low:up", "Low:click"}));
}

TEST_F(InputRoutingTest, LaterInTheTreeIsOnTop) {
  GameObject* panel = MakeBox("Panel", canvasObject(), {0, 0}, {600, 600});
  Record<ClickRecorder>(panel);
  GameObject* child = MakeButton("Child", panel, {100, 100});
  EXPECT_TRUE(testing::Click(child));
  EXPECT_EQ(log.back(), "Child:click");
  child->SetSiblingIndex(0);
  MakeBox("Cover", panel, {0, 0}, {600, 600});  // a later sibling covers the child
  log.clear();
  // Click reports whether the pointer hit the given object, not whether some handler ran: here it
  // is false although Panel logs a full click, and in the text test it is true for Other, which
  // has no handler.
  EXPECT_FALSE(testing::Click(child));
  // The cover has no handler: the press goes up to the panel.
  EXPECT_EQ(log, (Log{"Panel:down", "Panel:up", "Panel:click"}));
}

TEST_F(InputRoutingTest, MasksClipHitsToTheirRect) {
  for (bool graphicMask : {false, true}) {
    SCOPED_TRACE(graphicMask ? "Mask" : "RectMask2D");
    GameObject* viewport = MakeRect("Viewport", canvasObject(), {100, 100}, {200, 200});
    // Held as the common base so that both kinds of mask can be switched off by the same call
    // below.
    Behaviour* mask = nullptr;
    if (graphicMask) {
      viewport->AddComponent<Graphic>();
      mask = viewport->AddComponent<Mask>();
    } else {
      mask = viewport->AddComponent<RectMask2D>();
    }
    GameObject* content = MakeRect("Content", viewport, {0, 0}, {200, 200});
    GameObject* item = MakeButton("Item", content, {50, 150}, {100, 100});  // (150,250)-(250,350)
    log.clear();
    // The viewport spans (100,100)-(300,300). The item reaches up to 350, so y 320 is on the item
    // but clipped, while y 280 lies in both.
    EXPECT_FALSE(testing::ClickAt({200, 320}));  // on the item but outside the viewport
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(testing::ClickAt({200, 280}));
    EXPECT_EQ(log.back(), "Item:click");
    // Scrolling the content moves the item inside: the clip follows the new place.
    Rt(content)->SetAnchoredPosition({0, -100});
    log.clear();
    // The content moved down by 100, so the item now spans y 150 to 250. The point at 220 was
    // below it before the move.
    EXPECT_TRUE(testing::ClickAt({200, 220}));
    EXPECT_EQ(log.back(), "Item:click");
    EXPECT_FALSE(item->GetComponent<Graphic>()->Raycast({200, 90}));
    mask->SetEnabled(false);
    EXPECT_TRUE(item->GetComponent<Graphic>()->Raycast({200, 160}));
    DestroyImmediate(viewport);
  }
}

TEST_F(InputRoutingTest, ShortMovesClickLongMovesDragTheParent) {
  GameObject* list = MakeBox("List", canvasObject(), {0, 0}, {600, 600});
  auto* scroller = Record<DragRecorder>(list);
  GameObject* row = MakeButton("Row", list, {100, 100});

  // Nine pixels of travel: the list is told of a possible drag at the press, but no drag begins
  // and the row keeps its click.
  testing::Drag({150, 150}, {150, 159}, 0.1);  // under the 10 pixel threshold
  EXPECT_EQ(log, (Log{"Row:down", "List:init", "Row:up", "Row:click"}));
  EXPECT_FLOAT_EQ(scroller->moved.y, 0);

  log.clear();
  testing::Drag({150, 150}, {150, 250}, 0.2);
  // The row gets its up event as soon as the drag begins, before the first drag event, and no
  // click follows: the list has taken over the gesture.
  EXPECT_EQ(log, (Log{"Row:down", "List:init", "List:begin", "Row:up", "List:drag", "List:end"}));
  // The drag starts with the move that crosses the threshold and follows the pointer to the end.
  EXPECT_GE(scroller->beganAt.y - 150, 10);
  // The position before the crossing move is still under the threshold, which together with the
  // line above pins the begin event to the first move that reaches 10 pixels.
  EXPECT_LT(scroller->firstDragFrom.y - 150, 10);
  // The deltas include the crossing move, so none of the travel from firstDragFrom on is lost. If
  // that point were y 158, the sum would be 250 - 158 = 92.
  EXPECT_NEAR(scroller->moved.y, 250 - scroller->firstDragFrom.y, 1e-3);
  EXPECT_NEAR(scroller->moved.x, 0, 1e-3);

  // Ending the drag over the row still is no click.
  log.clear();
  // The drag above ended at y 250, off the row, which spans y 100 to 200. These two end on it, so
  // only the drag itself can be what prevents the click.
  testing::Drag({150, 150}, {150, 180}, 0.1);
  testing::Drag({150, 180}, {150, 150}, 0.1);
  for (const auto& e : log) EXPECT_NE(e, "Row:click");
  (void)row;
}

TEST_F(InputRoutingTest, EventsBubbleToTheNearestHandlerAbove) {
  GameObject* card = MakeRect("Card", canvasObject(), {100, 100}, {300, 300});
  Record<ClickRecorder>(card);
  GameObject* picture = MakeBox("Picture", card, {10, 10}, {100, 100});
  GameObject* label = MakeBox("Label", picture, {0, 0}, {50, 20});
  EXPECT_TRUE(testing::Click(label));
  EXPECT_EQ(log, (Log{"Card:down", "Card:up", "Card:click"}));
  const PointerEventData* p = EventSystem::current()->GetPointerData(-1);
  ASSERT_NE(p, nullptr);
  // The two fields differ when an event bubbles: lastPress is the object whose handler took the
  // press, while the press raycast keeps the object that was actually hit.
  EXPECT_EQ(p->lastPress.get(), card);
  EXPECT_EQ(p->pointerPressRaycast.gameObject.get(), label);
}

TEST_F(InputRoutingTest, ReleasingOverAnotherObjectIsNoClick) {
  GameObject* a = MakeButton("A", canvasObject(), {100, 100});
  MakeButton("B", canvasObject(), {400, 100});
  testing::PointerDown(testing::ScreenCenterOf(a));
  // This is the centre of B, which spans (400,100)-(600,200). The release still goes to A, which
  // took the press, and B gets nothing because it never saw a down.
  testing::PointerMove({500, 150});
  testing::PointerUp({500, 150});
  EXPECT_EQ(log, (Log{"A:down", "A:up"}));
}

TEST_F(InputRoutingTest, QuickSecondClickCountsTwo) {
  GameObject* button = MakeButton("Button", canvasObject(), {100, 100});
  testing::Click(button);
  testing::Click(button);
  EXPECT_EQ(button->GetComponent<ClickRecorder>()->lastClickCount, 2);
  // Long enough a pause to end the click series, so the next click counts from one again.
  StepSeconds(0.5);
  testing::Click(button);
  EXPECT_EQ(button->GetComponent<ClickRecorder>()->lastClickCount, 1);
}

TEST_F(InputRoutingTest, ButtonThatDestroysItselfLetsTheNextClickThrough) {
  MakeButton("Under", canvasObject(), {100, 100});
  // Same place and size as Under and later in the tree, so it takes the first click. The second
  // must not be swallowed by the destroyed popup.
  GameObject* popup = MakeButton("Popup", canvasObject(), {100, 100});
  popup->GetComponent<ClickRecorder>()->onClick = [popup] { Destroy(popup); };
  EXPECT_TRUE(testing::ClickAt({150, 150}));
  EXPECT_TRUE(testing::ClickAt({150, 150}));
  EXPECT_EQ(log.back(), "Under:click");
}

TEST_F(InputRoutingTest, RotatedRectIsHitByItsShapeNotItsBounds) {
  GameObject* diamond = MakeButton("Diamond", canvasObject(), {0, 0}, {100, 100});
  RectTransform* rt = Rt(diamond);
  rt->SetPivot({0.5f, 0.5f});
  rt->SetAnchoredPosition({300, 300});
  rt->SetLocalEulerAngles({0, 0, 45});
  // Turned by 45 degrees, a square of side 100 reaches about 70.7 from its centre along each axis.
  // 65 straight up is inside; 55 left and 55 down is within the bounding box, but 55 + 55 = 110
  // exceeds 70.7.
  EXPECT_TRUE(testing::ClickAt({300, 365}));   // inside the turned square
  EXPECT_FALSE(testing::ClickAt({245, 245}));  // inside its bounds, outside the shape
}

TEST_F(InputRoutingTest, ACardTurnedEdgeOnTakesNoTapAndATurnedOverOneDoes) {
  // A rotation of the card and whether a tap on its centre should still hit it. Past 90 degrees
  // the back faces the viewer and still counts as a hit; only the exact edge-on angles miss.
  struct Case {
    Vector3 euler;
    bool cardHit;
  };
  const Case cases[] = {{{0, 0, 0}, true},   {{0, 60, 0}, true},   {{0, 90, 0}, false}, {{0, 120, 0}, true},
                        {{0, 180, 0}, true}, {{0, 270, 0}, false}, {{90, 0, 0}, false}, {{0, -90, 0}, false}};
  MakeButton("Table", canvasObject(), {0, 0}, {600, 600});
  GameObject* card = MakeButton("Card", canvasObject(), {0, 0}, {100, 160});
  Rt(card)->SetPivot({0.5f, 0.5f});
  Rt(card)->SetAnchoredPosition({300, 300});
  for (const auto& c : cases) {
    Rt(card)->SetLocalEulerAngles(c.euler);
    log.clear();
    // The card's centre: an edge-on card lets the tap through to what lies under it.
    ASSERT_TRUE(testing::ClickAt({300, 300}));
    EXPECT_EQ(log.back(), c.cardHit ? "Card:click" : "Table:click") << c.euler.x << " " << c.euler.y;
  }
  // Half turned, the card covers only the middle half of its width.
  Rt(card)->SetLocalEulerAngles({0, 60, 0});
  log.clear();
  // At 60 degrees the width of 100 shrinks to 100 * cos 60 = 50, so the card reaches 25 to each
  // side and a tap 40 off the centre lands on the table.
  ASSERT_TRUE(testing::ClickAt({300 + 40, 300}));
  EXPECT_EQ(log.back(), "Table:click");
}

TEST_F(InputRoutingTest, ACanvasOnThePopupLayerTakesTapsOverHigherOrdersBelowIt) {
  GameObject* high = MakeCanvas("High", 100);
  MakeButton("Under", high, {100, 100});
  GameObject* popupCanvas = MakeCanvas("PopupCanvas", -10);
  // The layer is compared before the order, so -10 on the Popup layer beats 100 on the default
  // one. Back on the same layer, the order decides again and Under wins.
  popupCanvas->GetComponent<Canvas>()->SetSortingLayerName("Popup");
  MakeButton("Popup", popupCanvas, {100, 100});
  ASSERT_TRUE(testing::ClickAt({150, 150}));
  EXPECT_EQ(log.back(), "Popup:click");
  popupCanvas->GetComponent<Canvas>()->SetSortingLayerName("Default");
  ASSERT_TRUE(testing::ClickAt({150, 150}));
  EXPECT_EQ(log.back(), "Under:click");
}

TEST_F(InputRoutingTest, BackKeyIsSeenOnceByUpdate) {
  auto* watcher = GameObject::Create("Scene")->AddComponent<BackWatcher>();
  // Lets the watcher run an ordinary frame before the key arrives.
  StepFrames(1);
  testing::PressBack();
  EXPECT_EQ(watcher->presses, 1);
  // No frame is stepped here after PressBack, so the helper itself must run the frames for both
  // the press and the release.
  EXPECT_FALSE(watcher->heldAfter);
  StepFrames(3);
  EXPECT_EQ(watcher->presses, 1);
}

TEST_F(InputRoutingTest, TextAndKeysGoToTheSelectedObject) {
  GameObject* field = MakeBox("Field", canvasObject(), {100, 100}, {300, 60});
  auto* f = Record<FieldRecorder>(field);
  GameObject* other = MakeBox("Other", canvasObject(), {100, 400}, {300, 60});

  testing::Type("lost");  // nothing selected
  EXPECT_EQ(f->text, "");
  EXPECT_TRUE(testing::Click(field));
  EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), field);
  testing::Type("h\xC3\xA9llo\bX\n");
  // The backspace took the "o" away before "X" was added, and the newline arrived as a submit
  // instead of as text.
  EXPECT_EQ(f->text, "h\xC3\xA9llX");
  EXPECT_EQ(log, (Log{"Field:select", "Field:submit"}));

  // Invalid UTF-8 from outside is dropped, never passed on.
  Input::QueueText(std::string("a\xFF\xC3", 3));
  // Queued text is delivered by the next frame. FF can't occur in UTF-8 and C3 lacks its second
  // byte, so only the "a" is added.
  StepFrames(1);
  EXPECT_EQ(f->text, "h\xC3\xA9llXa");

  // A press elsewhere takes the selection away.
  EXPECT_TRUE(testing::Click(other));
  EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), nullptr);
  EXPECT_EQ(log.back(), "Field:deselect");
  testing::Type("z");
  EXPECT_EQ(f->text, "h\xC3\xA9llXa");
}

TEST_F(InputRoutingTest, HoverEntersAndExitsAlongTheChain) {
  GameObject* panel = MakeBox("Panel", canvasObject(), {0, 0}, {400, 400});
  Record<HoverRecorder>(panel);
  GameObject* item = MakeBox("Item", panel, {0, 0}, {100, 100});
  Record<HoverRecorder>(item);
  testing::PointerMove({50, 50});
  // Enter events run from the hit object upwards, so the item comes before its panel.
  EXPECT_EQ(log, (Log{"Item:enter", "Panel:enter"}));
  log.clear();
  testing::PointerMove({300, 300});
  // The pointer is still over the panel, which was already entered as the item's parent, so it
  // gets neither an exit nor a second enter.
  EXPECT_EQ(log, (Log{"Item:exit"}));
  log.clear();
  testing::PointerMove({900, 600});
  EXPECT_EQ(log, (Log{"Panel:exit"}));
  EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject());
}

TEST_F(InputRoutingTest, ScrollGoesToTheNearestScrollHandler) {
  GameObject* list = MakeBox("List", canvasObject(), {0, 0}, {600, 600});
  auto* scroller = Record<DragRecorder>(list);
  MakeBox("Row", list, {100, 100}, {100, 100});
  testing::Scroll({150, 150}, {0, -3});
  EXPECT_EQ(log, (Log{"List:scroll"}));
  EXPECT_EQ(scroller->scrolled, Vector2(0, -3));
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, -3));
  StepFrames(1);
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0));  // only during the frame it arrived
}

TEST_F(InputRoutingTest, InputStateHoldsForTheFrameOfTheEvent) {
  // One frame can add several entries, in the order of the checks in Update; the frame of a press
  // therefore gives "down" and then "held".
  struct Probe : Behaviour {
    std::vector<std::string> seen;
    void Update() override {
      if (Input::GetMouseButtonDown(0)) seen.push_back("down");
      if (Input::GetMouseButton(0)) seen.push_back("held");
      if (Input::GetMouseButtonUp(0)) seen.push_back("up");
      if (!Input::inputString().empty()) seen.push_back("text " + Input::inputString());
    }
  };
  auto* probe = GameObject::Create("Probe")->AddComponent<Probe>();
  StepFrames(1);
  testing::PointerDown({10, 10});
  StepFrames(1);
  testing::PointerUp({10, 10});
  Input::QueueText("ab");
  StepFrames(1);
  // "down" and "up" appear once each, although the button stays held across a frame boundary:
  // those two states last a single frame, while "held" repeats.
  EXPECT_EQ(probe->seen, (std::vector<std::string>{"down", "held", "held", "up", "text ab"}));
  EXPECT_EQ(Input::mousePosition(), Vector3(10, 10, 0));
}

}  // namespace
}  // namespace engine
