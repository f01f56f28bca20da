/*
 * Draws one post inside a row of the board: name, date, profile, picture or text, quoted answer,
 * likes and the menu beside it. SetData runs each time the row is lent out and has to undo what
 * the last post left behind. Text, picture and quote settle at different times, so each path ends
 * in Jump, which hands the row's scroll state to the board. Work that waits, such as picture
 * loads, reports and deletes, holds the bubble by Ref and looks again after the wait, because the
 * row may be gone by then. The menu handlers reach the board through the row.
 */
#include "lobby/UITalkGroup.h"

#include <algorithm>

#include "account/ButtonBinding.h"
#include "app/LoadingHold.h"
#include "app/Model.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/RectTransformUtility.h"
#include "engine/gui/RichText.h"
#include "engine/gui/Utf8.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/GameObject.h"
#include "lobby/UIPicturePopup.h"
#include "lobby/UIReply.h"
#include "lobby/UIStudyTalk.h"
#include "lobby/UIStudyTalkItem.h"
#include "lobby/UITalkItemMoreManager.h"
#include "lobby/UITalkMoreTab.h"
#include "net/Ask.h"
#include "net/packets/JsonRead.h"
#include "ui/Alert.h"
#include "ui/ImageCache.h"
#include "ui/Lt.h"

using jsonread::ReplaceAll;

namespace {

// Text labels stop growing here and wrap.
constexpr float kMaxTextWidth = 440;

// A label's own layout width: its text's, up to the bubble's limit.
void CapWidth(engine::Text* label) {
  // Call this after SetText, since the preferred width follows the text: a text 600 wide gets 440,
  // one 200 wide keeps 200.
  if (!label) return;
  if (auto* le = label->GetComponent<engine::LayoutElement>())
    le->SetPreferredWidth(std::min(label->preferredWidth(), kMaxTextWidth));
}

void Show(engine::Component* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}

}  // namespace

void UITalkGroup::DeclareFields(engine::FieldList<UITalkGroup>& f) {
  f.Ref("goEmpathy", &UITalkGroup::goEmpathy);
  f.Ref("goLine", &UITalkGroup::goLine);
  f.Ref("goLineLayout", &UITalkGroup::goLineLayout);
  f.Ref("topEdgeTransform", &UITalkGroup::topEdgeTransform);
  f.Ref("topMidTransform", &UITalkGroup::topMidTransform);
  f.Ref("bottomEdgeTransform", &UITalkGroup::bottomEdgeTransform);
  f.Ref("bottomMidTransform", &UITalkGroup::bottomMidTransform);
  f.Ref("uiTopMore", &UITalkGroup::uiTopMore);
  f.Ref("uiBottomMore", &UITalkGroup::uiBottomMore);
  f.Ref("lbTargetName", &UITalkGroup::lbTargetName);
  f.Ref("lbTargetMsg", &UITalkGroup::lbTargetMsg);
  f.Ref("lbReply", &UITalkGroup::lbReply);
  f.Ref("lbMsg", &UITalkGroup::lbMsg);
  f.Ref("lbTime", &UITalkGroup::lbTime);
  f.Ref("lbEmpathy", &UITalkGroup::lbEmpathy);
  f.Ref("imgPicture", &UITalkGroup::imgPicture);
  f.Ref("imgLayElement", &UITalkGroup::imgLayElement);
  f.Ref("expander", &UITalkGroup::expander);
  f.Ref("btnMore", &UITalkGroup::btnMore);
  f.Ref("tmpLink", &UITalkGroup::tmpLink);
  f.Ref("lbName", &UITalkGroup::lbName);
  f.Ref("imgProfile", &UITalkGroup::imgProfile);
  f.Ref("btnOpenPicture", &UITalkGroup::btnOpenPicture);
  f.Ref("btnReadAll", &UITalkGroup::btnReadAll);
}

// Bound once, although the row serves many posts: the handlers look up the current post through
// the row when pressed.
void UITalkGroup::Awake() {
  BindButton(btnOpenPicture, this, &UITalkGroup::OnButton_btnOpenPicture);
  BindButton(btnMore, this, &UITalkGroup::OnButton_btnMore);
  BindButton(btnReadAll, this, &UITalkGroup::OnButton_btnReadAll);
}

// --- Rules

std::string UITalkGroup::PostMarkup(std::string_view text, const std::vector<std::string>& urls) {
  // Everything is escaped, inside links and outside, so markup typed by a user shows as plain
  // characters. With the links "ab" and "abc" in "x abc", both start at 2; the longer wins, and
  // the search goes on from 5.
  std::string out;
  std::size_t from = 0;
  while (from < text.size()) {
    // The next link, the longest where two start together.
    std::size_t at = std::string_view::npos, length = 0;
    for (const std::string& url : urls) {
      // An empty link would match at the current position with length 0, and the loop could then
      // stay there for good.
      if (url.empty()) continue;
      const std::size_t pos = text.find(url, from);
      if (pos == std::string_view::npos) continue;
      if (pos < at || (pos == at && url.size() > length)) {
        at = pos;
        length = url.size();
      }
    }
    if (at == std::string_view::npos) break;
    out += engine::RichText::Escape(text.substr(from, at - from));
    out += std::string("<color=") + kLinkColor + "><link><u>" + engine::RichText::Escape(text.substr(at, length)) +
           "</u></link></color>";
    from = at + length;
  }
  // The rest after the last link, or the whole text when no link was found.
  out += engine::RichText::Escape(text.substr(std::min(from, text.size())));
  return out;
}

std::string UITalkGroup::CutQuote(std::string_view text, int firstLineCharacters) {
  // Decoded first, so the cut falls between characters and not inside a UTF-8 sequence. A first
  // line of 20 keeps 17 characters plus the dots, one of 3 keeps all 3, and a negative count
  // leaves the dots alone.
  const std::u32string chars = engine::Utf8::Decode(text);
  std::size_t keep = static_cast<std::size_t>(std::max(firstLineCharacters, 0));
  // A first line of three characters or fewer has nothing to spare for the ellipsis.
  if (keep > 3) keep -= 3;
  keep = std::min(keep, chars.size());
  return engine::Utf8::Encode(chars.substr(0, keep)) + "...";
}

UITalkGroup::TabPlace UITalkGroup::PlaceMoreTab(float screenY, float screenHeight, float width) {
  // On a screen 1000 high, a row centre at 300 takes the top tab, and one at exactly 500 the
  // bottom tab.
  return {screenY < screenHeight / 2, width > kEdgeTabWidth};
}

engine::Vector2 UITalkGroup::ShortSideFit(engine::Vector2 sprite, float side) {
  // A picture that did not load has no size to follow.
  if (!(sprite.x > 0) || !(sprite.y > 0)) return {side, side};
  // The shorter side becomes the given side and the longer one keeps the proportion: 200 by 100
  // with side 58 gives 116 by 58.
  if (sprite.x > sprite.y) return {sprite.x / sprite.y * side, side};
  if (sprite.x < sprite.y) return {side, sprite.y / sprite.x * side};
  return {side, side};
}

bool UITalkGroup::QuoteOpen(const StudyTalkData& data) {
  // Shared by SetReplyData and the read-all button, so both agree on when the quoted text may
  // show.
  return data.isReplyOpen && !data.isReplyDeclare && !data.isReplySecret;
}

// --- Filling

bool UITalkGroup::isMineBubble() const {
  // Goes by which bubble of the row this is, not by the post's flag, so the row must be set before
  // this is asked.
  const UIStudyTalkItem* r = _uiParent.get();
  return r && r->uiMine.get() == this;
}

void UITalkGroup::SetData(UIStudyTalkItem* row) {
  // Set before all else: the calls below reach the post and the board through the row.
  _uiParent = row;
  const std::shared_ptr<StudyTalkData> data = row ? row->data() : nullptr;
  if (!data) return;
  gameObject()->SetActive(true);
  // A tap on the picture prefers the local path, so one left from the last post would open the
  // wrong picture.
  _localPath.clear();
  for (UITalkMoreTab* tab : {uiTopMore.get(), uiBottomMore.get()})
    if (tab) {
      tab->SetData(this);
      tab->gameObject()->SetActive(false);
    }
  // With no current tab, ShowMoreTab(false) returns at once and leaves the list's scrolling alone.
  _curMore = nullptr;
  // ChangeState may have hidden this button for the row's last post.
  Show(btnMore.get(), true);
  SetEmpathy(data->empathyCount, data->isEmpathy);

  if (lbTime) lbTime->SetText(data->regDate.ToString("yy/MM/dd"));
  if (!isMineBubble()) {
    if (lbName) {
      lbName->SetText(data->userName);
      CapWidth(lbName.get());
    }
    if (engine::Image* img = imgProfile.get()) {
      // Back to a square first, because the download callback below stretches it to the last
      // picture's proportion.
      img->rectTransform()->SetSizeDelta({DefProfileSize, DefProfileSize});
      switch (data->state) {
        case ProfileState::Custom:
          if (data->imgPath.empty()) {
            engine::Debug::Log("path is null!!!!");
            img->SetSprite(nullptr);
          } else {
            // The download can end after the bubble is gone, so the callback holds a Ref and tests
            // it instead of using a bare this.
            engine::Ref<UITalkGroup> self(this);
            DownloadImage(ReplaceAll(data->imgPath, "\\/", "/"), imgProfile, false, "", true, [self](bool) {
              if (!self || !self->imgProfile) return;
              const auto& s = self->imgProfile->sprite();
              self->imgProfile->rectTransform()->SetSizeDelta(ShortSideFit(
                  s ? engine::Vector2{s->rect().width, s->rect().height} : engine::Vector2{}, DefProfileSize));
            });
          }
          break;
        case ProfileState::Def_woman: img->SetSprite(GetSprite("ic_w")); break;
        case ProfileState::Def_man: img->SetSprite(GetSprite("ic_m")); break;
        default: break;
      }
    }
  }

  // An older run could still be waiting for its frame and would then measure this post's labels a
  // second time. The new one is started for plain posts too, as it is what hides the quote, the
  // line and the answer label.
  StopRoutine(_reply);
  _reply = StartRoutine(SetReplyData());
  // An answer's text goes into lbReply through SetReplyData, so the message label stays off and
  // the picture and text steps are skipped.
  if (data->isReply) {
    Show(lbMsg.get(), false);
    // Answers carry no picture; a pooled row keeps none from its last post.
    Show(imgPicture.get(), false);
    return;
  }

  bool hasPicture = true;
  // A path on the device wins over the server's file and is also kept for the picture popup.
  if (!data->imagePath.empty()) {
    _localPath = data->imagePath;
  } else if (data->fileUrl.empty()) {
    Show(imgPicture.get(), false);
    hasPicture = false;
  }
  if (hasPicture) {
    Show(imgPicture.get(), true);
    SizePicture();
    const bool local = !_localPath.empty();
    engine::Routine load = LoadPicture(engine::Ref<UITalkGroup>(this), local ? _localPath : data->fileUrl, local);
    // The load outlives the board's close.
    if (Model* model = Model::instance())
      model->StartRoutine(std::move(load));
    else
      StartRoutine(std::move(load));
  }

  // The text sent stands in when the post has no contents.
  const std::string& text = !data->contents.empty() ? data->contents : data->sendText;
  if (!text.empty()) {
    WriteText(text);
  } else {
    // A picture without text also comes here and keeps its row; only a post with neither gives the
    // row back, as the last step, since the row may not be used after that.
    Show(lbMsg.get(), false);
    // An empty post never stays on the board.
    if (!hasPicture)
      if (UIStudyTalk* board = row->uiRoot()) board->ReturnItem(row);
  }
}

engine::Routine UITalkGroup::LoadPicture(engine::Ref<UITalkGroup> self, std::string uri, bool isLocal) {
  UITalkGroup* group = self.get();
  if (!group) co_return;
  // Holding the post keeps it alive through the wait, so no new post can take its address and the
  // pointer comparison below is reliable.
  const std::shared_ptr<StudyTalkData> data = group->row() ? group->row()->data() : nullptr;
  engine::Ref<engine::Image> image = group->imgPicture;
  {
    // The inner braces end the hold as soon as the wait is over, before the row is checked and
    // laid out.
    LoadingHold blocker(true);
    if (isLocal)
      co_await ImageCache::SetDownLoadedImage(ReplaceAll(uri, "\\/", "/"), image, engine::Vector2{}, false,
                                              SizeFixType::NONE, nullptr);
    else
      co_await ImageCache::DownloadImage(uri, image, false, "", true, nullptr);
  }
  group = self.get();
  // The row may have been lent to another post meanwhile.
  if (!group || !group->row() || group->row()->data() != data) co_return;
  if (group->imgPicture) group->imgPicture->gameObject()->SetActive(true);
  group->SizePicture();
  group->Jump();
}

void UITalkGroup::SizePicture() {
  engine::LayoutElement* le = imgLayElement.get();
  if (!le) return;
  const std::shared_ptr<engine::Sprite> sprite = imgPicture ? imgPicture->sprite() : nullptr;
  const float w = sprite ? sprite->rect().width : 0;
  const float h = sprite ? sprite->rect().height : 0;
  // A picture that did not load keeps the default size.
  le->SetPreferredWidth(w > 0 && h > 0 ? w / h * DefaultSize : DefaultSize);
  // The height is fixed and only the width follows the picture: 300 by 200 becomes 1.5 times
  // DefaultSize wide.
  le->SetPreferredHeight(DefaultSize);
}

void UITalkGroup::WriteText(const std::string& msg) {
  engine::Text* label = lbMsg.get();
  if (!label) return;
  // The label may still be off from a picture or an answer this row showed before.
  label->gameObject()->SetActive(true);
  if (TMPOpenLink* links = tmpLink.get()) links->SetData(LinkType::URL);
  const UIStudyTalkItem* r = row();
  static const std::vector<std::string> kNone;
  label->SetText(PostMarkup(msg, r && r->data() ? r->data()->urls : kNone));
  CapWidth(label);
  Jump();
}

engine::Routine UITalkGroup::SetReplyData() {
  const std::shared_ptr<StudyTalkData> data = row() ? row()->data() : nullptr;
  const bool isReply = data && data->isReply;
  Show(lbTargetName.get(), isReply);
  Show(lbTargetMsg.get(), isReply);
  if (goLine) goLine->SetActive(isReply);
  Show(lbReply.get(), isReply);
  if (!isReply) co_return;
  if (lbTargetName) lbTargetName->SetText(Lt::text("REPLY_TO_USER", data->replyUserName));
  std::string quote = data->replyFileUrl.empty() ? data->replyContents : Lt::text("REPLY_IMAGE");
  // Checked last so that it overrides both the quoted text and the picture label when the quote is
  // closed.
  if (!QuoteOpen(*data)) quote = Lt::text("HIDDEN_STUDY_TALK");
  if (lbTargetMsg) lbTargetMsg->SetText(quote);
  if (lbReply) lbReply->SetText(!data->contents.empty() ? data->contents : data->sendText);
  CapWidth(lbTargetName.get());
  CapWidth(lbTargetMsg.get());
  CapWidth(lbReply.get());

  // The line breaks read below depend on the texts and widths just set, so a frame passes and the
  // canvases are rebuilt first.
  co_await engine::NextFrame();
  engine::Canvas::ForceUpdateCanvases();
  if (engine::Text* target = lbTargetMsg.get()) {
    const engine::TextLayout& layout = target->layout();
    if (layout.lines().size() > 1) {
      // The first glyph of the second line tells how many characters the first line holds. If that
      // glyph belongs to character 18, CutQuote keeps 15 and adds the dots. When the index lies
      // past the glyphs, the whole character count is used.
      const auto next = static_cast<std::size_t>(layout.lines()[1].firstGlyph);
      const int firstLine =
          next < layout.glyphs().size() ? layout.glyphs()[next].characterIndex : target->characterCount();
      target->SetText(CutQuote(target->text(), firstLine));
      CapWidth(target);
    }
  }
  if (engine::LayoutElement* line = goLineLayout.get()) {
    // Measured after the quote is cut, so the line is as wide as the widest label now shown, up to
    // the 440 limit.
    float width = 0;
    for (engine::Text* label : {lbTargetMsg.get(), lbReply.get(), lbTargetName.get()})
      if (label) width = std::max(width, std::min(label->preferredWidth(), kMaxTextWidth));
    line->SetMinWidth(width);
  }
  Jump();
}

void UITalkGroup::Jump() {
  UIStudyTalkItem* r = row();
  if (UIStudyTalk* board = r ? r->uiRoot() : nullptr) board->StartJumpToScroll(r->state());
}

// --- Likes and the menu

void UITalkGroup::SetEmpathy(int count, bool isEmpathy) {
  UIStudyTalkItem* r = row();
  UIStudyTalk* board = r ? r->uiRoot() : nullptr;
  // Closes the menu only if it is open for this very row; another row's menu stays.
  if (board && board->uiMoreManager && board->uiMoreManager->uiItem() == r) board->uiMoreManager->Close();
  // Written into the post because ShowMoreTab reads the flag from there for the tab.
  if (r && r->data()) r->data()->isEmpathy = isEmpathy;
  // Badge and room go together: a count of 0 removes both.
  if (r) r->SetBottomPadding(count > 0 ? kEmpathyPadding : 0);
  if (lbEmpathy) lbEmpathy->SetText(std::to_string(count));
  if (goEmpathy) goEmpathy->SetActive(count > 0);
}

void UITalkGroup::ChangeState(StudyTalkItemState state) {
  switch (state) {
    case StudyTalkItemState::DeleteMode:
    case StudyTalkItemState::ShowMoreTab:
      ShowMoreTab(true);
      Show(btnMore.get(), false);
      break;
    case StudyTalkItemState::CancelDelte:
      ShowMoreTab(false);
      Show(btnMore.get(), true);
      break;
    // Unlike after a cancel, the button stays hidden, until SetData fills the row again.
    case StudyTalkItemState::SuccessDeclare:
      ShowMoreTab(false);
      Show(btnMore.get(), false);
      break;
  }
}

void UITalkGroup::ShowMoreTab(bool show) {
  UIStudyTalkItem* r = row();
  UIStudyTalk* board = r ? r->uiRoot() : nullptr;
  if (!show) {
    // No tab was opened since the last fill, so there is no scrolling to give back.
    if (!_curMore) return;
    _curMore->SetState(false, _curMore->data());
    if (board && board->scvTalk) board->scvTalk->SetEnabled(true);
    return;
  }
  if (!r || !r->data()) return;
  // The rects measured below must match the current layout, not the one before the last change.
  engine::Canvas::ForceUpdateCanvases();
  const float width = expander ? expander->rect().width : 0;
  float screenY = 0;
  if (auto* rect = r->GetComponent<engine::RectTransform>())
    screenY = engine::RectTransformUtility::LocalPointToScreenPoint(rect, rect->rect().center()).y;
  const TabPlace place = PlaceMoreTab(screenY, static_cast<float>(engine::Canvas::screenHeight()), width);
  UITalkMoreTab* tab = place.top ? uiTopMore.get() : uiBottomMore.get();
  engine::Transform* anchor = place.top ? (place.mid ? topMidTransform.get() : topEdgeTransform.get())
                                        : (place.mid ? bottomMidTransform.get() : bottomEdgeTransform.get());
  // Leaves before the current tab is replaced and scrolling is switched off, so there is nothing
  // to undo.
  if (!tab) return;
  _curMore = tab;
  TalkMoreTabData data;
  data.seq = r->data()->boardSeq;
  data.isEmpathy = r->data()->isEmpathy;
  data.isCenter = place.mid;
  data.isMine = r->data()->isMine;
  data.pos = anchor ? anchor->position() : tab->transform()->position();
  tab->SetState(true, data);
  // The tab is placed once, at the anchor's position now, so the list is held still while it is
  // open. ShowMoreTab(false) releases it, and a path that gives up the row has to call that.
  if (board && board->scvTalk) board->scvTalk->SetEnabled(false);
}

// --- Handlers

void UITalkGroup::OnButton_btnMore() {
  UIStudyTalkItem* r = row();
  UIStudyTalk* board = r ? r->uiRoot() : nullptr;
  if (board) board->OpenDeletePopup(r);
}

void UITalkGroup::OnButton_btnOpenPicture() {
  UIStudyTalkItem* r = row();
  UIStudyTalk* board = r ? r->uiRoot() : nullptr;
  if (!board || !r->data() || !board->uiPicture) return;
  if (!_localPath.empty()) {
    board->OpenPicturePopup(r->data()->boardSeq, _localPath, true);
  } else if (r->data()->fileUrl.empty()) {
    engine::Debug::Log("Path is Empty!!");
  } else {
    board->OpenPicturePopup(r->data()->boardSeq, r->data()->fileUrl, false);
  }
}

// Takes the full quote from the post, since the label may hold only the cut text. A closed quote
// keeps its placeholder.
void UITalkGroup::OnButton_btnReadAll() {
  UIStudyTalkItem* r = row();
  if (!r || !r->data() || !lbTargetMsg) return;
  if (!QuoteOpen(*r->data())) return;
  lbTargetMsg->SetText(r->data()->replyContents);
  CapWidth(lbTargetMsg.get());
}

void UITalkGroup::OnButton_btnReply() {
  // Closed first, so the list scrolls again whatever happens with the popup.
  ShowMoreTab(false);
  UIStudyTalkItem* r = row();
  if (UIStudyTalk* board = r ? r->uiRoot() : nullptr) board->OpenReplyPopup(r->data());
}

void UITalkGroup::OnButton_btnDeclare() {
  // One's own post is deleted, not reported.
  ConfirmAction("REAL_DECLARE", false, &UITalkGroup::Declare);
}

void UITalkGroup::OnButton_btnDelete() {
  // Only the author deletes a post.
  ConfirmAction("REAL_DELETE", true, &UITalkGroup::Delete);
}

void UITalkGroup::ConfirmAction(const char* questionKey, bool ownPost,
                                engine::Routine (*action)(engine::Ref<UITalkGroup>, int)) {
  ShowMoreTab(false);
  UIStudyTalkItem* r = row();
  // Checks that the post's owner fits the action: a report passes false and stops at one's own
  // post, a delete passes true and stops at another's.
  if (!r || !r->data() || r->data()->isMine != ownPost) return;
  engine::Ref<UITalkGroup> self(this);
  // Read now, so the request names the post the question was about. The action runs on the board,
  // where the bubble's StopAllRoutines does not reach it; if the bubble has gone before the
  // answer, nothing is sent.
  const int seq = r->data()->boardSeq;
  Alert::ShowYesNoAction(Lt::text("NOTICE"), Lt::text(questionKey), Lt::text("POPUP_BTN_YES"),
                         Lt::text("POPUP_BTN_NO"), [self, seq, action] {
                           if (UIStudyTalk* board = self && self->row() ? self->row()->uiRoot() : nullptr)
                             board->StartRoutine(action(self, seq));
                         }, nullptr);
}

engine::Routine UITalkGroup::Declare(engine::Ref<UITalkGroup> self, int seq) {
  std::shared_ptr<SC_CommunityDeclare> reply =
      co_await Ask<SC_CommunityDeclare>(std::make_shared<CS_CommunityDeclare>(seq));
  // Without a reply, or with the bubble gone, the board is not told and no toast appears.
  if (!reply || !self || !self->row()) co_return;
  if (UIStudyTalk* board = self->row()->uiRoot()) {
    board->SuccessDecalre();
    board->OpenToast(Lt::text("SUCCESS_DECARE"));
  }
}

engine::Routine UITalkGroup::Delete(engine::Ref<UITalkGroup> self, int seq) {
  std::shared_ptr<SC_CommunityHidden> reply =
      co_await Ask<SC_CommunityHidden>(std::make_shared<CS_CommunityHidden>(seq, true));
  if (!reply || !self || !self->row()) co_return;
  UIStudyTalkItem* r = self->row();
  // Kept in the post as well, so a later SetData with the same data shows the removed line again
  // and not the bubble.
  if (r->data()) r->data()->isHidden = true;
  UIStudyTalk* board = r->uiRoot();
  // The menu that led here goes with the bubble.
  if (board && board->uiMoreManager && board->uiMoreManager->uiItem() == r) board->uiMoreManager->Close();
  self->gameObject()->SetActive(false);
  // The row outlives its bubble: it centres the line, drops the badge's room and asks the board to
  // scroll by the row's state.
  r->ActiveDelteMessage("HIDDEN_STUDY_TALK");
  if (board) board->OpenToast(Lt::text("DELETE_STUDY_TALK"));
}
