/*
 * Runs a quiz question by question: Open keeps the questions that can be answered, and SetQuestion
 * shuffles the choices, finds the right one's position and fills the picture, sound and widgets. A
 * tapped widget starts OnSelectExample, which counts and colours the answer, waits, and then calls
 * SetQuestion for the next question or StartResult after the last. _curIdx, _correctIdx and the
 * counters carry the state between these steps, and MakePacket turns the right answers into the
 * score.
 */
#include "book/activities/UIBookQuiz.h"

#include "account/ButtonBinding.h"
#include "app/LoadingHold.h"
#include "app/SoundManager.h"
#include "engine/gui/RectTransform.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/GameObject.h"
#include "net/packets/ActivityPackets.h"
#include "ui/IEnumerableExternal.h"
#include "ui/ImageCache.h"

void UIBookQuizExample::DeclareFields(engine::FieldList<UIBookQuizExample>& f) {
  f.Ref("lbExample", &UIBookQuizExample::lbExample);
  f.Ref("imgCheckBg", &UIBookQuizExample::imgCheckBg);
  f.Ref("btnExample", &UIBookQuizExample::btnExample);
}

void UIBookQuizExample::Awake() { BindButton(btnExample, this, &UIBookQuizExample::OnButton_btnExample); }

void UIBookQuizExample::SetExample(int position, const std::string& text) {
  // SetQuestion hides the widgets a short question doesn't need, so one that is used again has to
  // be shown here.
  gameObject()->SetActive(true);
  _idx = position;
  if (lbExample) lbExample->SetText(text);
  // Clears the colour left by the answer to the previous question.
  ChangeColor(QuizState::Defalut);
}

void UIBookQuizExample::ChangeColor(QuizState state) {
  _state = state;
  const engine::Color bg = state == QuizState::Correct ? CorColor : state == QuizState::Wrong ? WrongColor : ImgDefColor;
  const engine::Color label = state == QuizState::Correct ? CorColor : state == QuizState::Wrong ? WrongColor : LbDefColor;
  if (imgCheckBg) imgCheckBg->SetColor(bg);
  if (lbExample) lbExample->SetColor(label);
}

void UIBookQuizExample::OnButton_btnExample() {
  if (!OnSelectExample) return;
  engine::Routine answer = OnSelectExample(this, _idx);
  if (engine::Behaviour* host = routineHost.get())
    host->StartRoutine(std::move(answer));
  else
    StartRoutine(std::move(answer));
}

void UIBookQuiz::DeclareFields(engine::FieldList<UIBookQuiz>& f) {
  UIBookActivity::DeclareFields(f);
  f.Ref("btnClose", &UIBookQuiz::btnClose);
  f.Ref("lbQuestion", &UIBookQuiz::lbQuestion);
  f.Ref("imgQuestion", &UIBookQuiz::imgQuestion);
  f.Ref("btnSound", &UIBookQuiz::btnSound);
  f.Ref("exampleList", &UIBookQuiz::exampleList);
}

void UIBookQuiz::Awake() {
  UIBookActivity::Awake();
  BindButton(btnClose, static_cast<UIBookActivity*>(this), &UIBookActivity::Close);
  BindButton(btnSound, this, &UIBookQuiz::OnButton_btnSound);
  for (const engine::Ref<UIBookQuizExample>& example : exampleList)
    if (example) {
      example->routineHost = engine::Ref<engine::Behaviour>(this);
      example->OnSelectExample = [this](UIBookQuizExample* choice, int position) {
        return OnSelectExample(choice, position);
      };
    }
}

void UIBookQuiz::Open(UIBook* uiBook, int courseId, std::shared_ptr<BookUnit> unit,
                      std::shared_ptr<BookActiInfo> actiInfo, std::shared_ptr<SC_BookQuizInfo> reply) {
  // The opening steps key the tutorial, the banner and the analytics by this type.
  if (actiInfo) _type = actiInfo->type;
  // A close during the last run's question sound left it set.
  StopQuestionSound();
  UIBookActivity::Open(uiBook, courseId, std::move(unit), std::move(actiInfo));
  _quizList.clear();
  if (reply && reply->quizList)
    for (const BookQuizData& quiz : *reply->quizList) {
      // A question without a choice equal to its answer is dropped, because SetQuestion would
      // leave _correctIdx at 0 and count the first choice as right.
      const bool answerable = std::any_of(quiz.examples.begin(), quiz.examples.end(),
                                          [&](const BookQuizAnswer& e) { return e.text == quiz.answer.text; });
      if (answerable)
        _quizList.push_back(quiz);
      else
        engine::Debug::LogWarning("Book quiz: question " + std::to_string(quiz.id) +
                                  " is left out, none of its choices is its answer");
    }
  // Tested after the filter, so a reply whose questions were all left out closes the screen just
  // as an empty one does.
  if (CloseWhenEmpty(_quizList.empty())) return;
  _curIdx = 0;
  _correctCnt = 0;
  _wrongCnt = 0;
  _correctRate = 0;
  _maxPage = static_cast<int>(_quizList.size());
  SetQuestion();
}

std::vector<BookQuizAnswer> UIBookQuiz::ShownChoices(const std::vector<BookQuizAnswer>& shuffled,
                                                     const std::string& answer) {
  if (shuffled.size() <= static_cast<std::size_t>(kChoiceWidgets)) return shuffled;
  std::vector<BookQuizAnswer> shown;
  bool right = false;
  int others = 0;
  // The right choice has a place reserved and the others share the remaining three. For A B C D R
  // E with R right, A, B and C fill the three places, D is skipped, R is taken and E is skipped,
  // giving A B C R. A second choice with the answer's text counts as one of the others.
  for (const BookQuizAnswer& choice : shuffled) {
    if (!right && choice.text == answer) {
      right = true;
      shown.push_back(choice);
    } else if (others < kChoiceWidgets - 1) {
      ++others;
      shown.push_back(choice);
    }
  }
  return shown;
}

int UIBookQuiz::QuizScore(int correctCnt, int questions) {
  // Multiplying first keeps the integer division useful: 2 right of 3 gives 200 / 3 = 66, while 2
  // / 3 alone would be 0. No questions give 0.
  return questions > 0 ? correctCnt * PerpectScore / questions : 0;
}

void UIBookQuiz::SetQuestion() {
  if (_curIdx < 0 || _curIdx >= static_cast<int>(_quizList.size())) return;
  // A copy, so shuffling and cutting the choices leaves _quizList as it was received.
  _curQuiz = std::make_shared<BookQuizData>(_quizList[static_cast<std::size_t>(_curIdx)]);
  if (lbQuestion) lbQuestion->SetText(_curQuiz->question);
  _curQuiz->examples = ShownChoices(IEnumerableExternal::Shuffle(_curQuiz->examples), _curQuiz->answer.text);
  _correctIdx = 0;
  // The position is looked up after the shuffle and the cut, since both move the choices. The
  // first match is taken, and OnSelectExample later compares positions, not texts.
  for (std::size_t i = 0; i < _curQuiz->examples.size(); ++i)
    if (_curQuiz->examples[i].text == _curQuiz->answer.text) {
      _correctIdx = static_cast<int>(i);
      break;
    }

  if (imgQuestion) {
    // Hidden first, so a question with no picture, or one whose file isn't found, doesn't keep the
    // previous question's picture.
    imgQuestion->gameObject()->SetActive(false);
    if (!_curQuiz->answer.imgName.empty())
      if (std::optional<std::filesystem::path> file = BookFile(_curQuiz->answer.imgName)) {
        imgQuestion->gameObject()->SetActive(true);
        if (auto* r = imgQuestion->gameObject()->GetComponent<engine::RectTransform>()) r->SetSizeDelta(_defImgSize);
        StartRoutine(ImageCache::SetDownLoadedImage(file->string(), imgQuestion, _defImgSize, false, SizeFixType::NONE,
                                                    nullptr));
      }
  }

  _questionSound = !_curQuiz->answer.soundName.empty();
  // The handler ignores the call while _isSoundPlay is set, so the previous question's sound has
  // to be stopped beforehand, as Open and OnSelectExample do.
  if (_questionSound) OnButton_btnSound();

  // Reset so that a wrong answer can't colour the widget that was right for the previous question,
  // should the new position have no widget.
  _correctItem = nullptr;
  for (std::size_t i = 0; i < exampleList.size(); ++i) {
    UIBookQuizExample* widget = exampleList[i].get();
    if (!widget) continue;
    if (i < _curQuiz->examples.size()) {
      widget->SetExample(static_cast<int>(i), _curQuiz->examples[i].text);
      if (static_cast<int>(i) == _correctIdx) _correctItem = widget;
    } else {
      widget->gameObject()->SetActive(false);
    }
  }
  SetGauge(_curIdx);
}

void UIBookQuiz::OnButton_btnSound() {
  if (_isSoundPlay || !_curQuiz || _curQuiz->answer.soundName.empty()) return;
  // The handle is kept so that StopQuestionSound can end the routine early.
  _sound = StartRoutine(QuestionSound());
}

engine::Routine UIBookQuiz::QuestionSound() {
  _isSoundPlay = true;
  ++_soundPlays;
  if (std::optional<std::filesystem::path> file = BookFile(_curQuiz->answer.soundName)) {
    // Zeroed so that, if no length is reported, the wait below doesn't use the length of an
    // earlier sound.
    _soundDuration = 0;
    engine::Ref<UIBookQuiz> self(this);
    co_await SoundManager::Play(
        file->string(),
        [self](float seconds) {
          if (self) self->GetSoundDuration(seconds);
        },
        nullptr);
    // Waits for the reported length, which keeps _isSoundPlay set and makes further taps on the
    // sound button do nothing meanwhile.
    co_await engine::Seconds(_soundDuration);
  }
  _isSoundPlay = false;
}

void UIBookQuiz::GetSoundDuration(float duration) { _soundDuration = duration; }

void UIBookQuiz::StopQuestionSound() {
  if (_sound.IsRunning()) {
    StopRoutine(_sound);
    SoundManager::StopSound();
  }
  // A routine stopped midway doesn't reach its own last line, so the flag is cleared here;
  // otherwise the sound button would stay dead.
  _isSoundPlay = false;
}

engine::Routine UIBookQuiz::OnSelectExample(UIBookQuizExample* choice, int position) {
  engine::Ref<UIBookQuizExample> picked(choice);
  if (!_curQuiz) co_return;
  // A local of the coroutine, so the hold lasts through the one-second wait and the set-up of the
  // next question.
  LoadingHold blocker(true);
  if (_questionSound) StopQuestionSound();
  if (position == _correctIdx) {
    ++_correctCnt;
    if (picked) picked->ChangeColor(QuizState::Correct);
  } else {
    ++_wrongCnt;
    if (picked) picked->ChangeColor(QuizState::Wrong);
    // After a wrong tap the right choice is coloured as well, so both show until the wait ends.
    if (_correctItem) _correctItem->ChangeColor(QuizState::Correct);
    SoundManager::PlayOneShot("eff_wrong", true);
  }
  co_await engine::Seconds(1);
  // Moves on only after the wait, since SetQuestion resets the colours and reshuffles the choices.
  ++_curIdx;
  if (_curIdx < static_cast<int>(_quizList.size())) {
    SetQuestion();
  } else {
    _correctRate = static_cast<float>(_correctCnt) / static_cast<float>(_quizList.size());
    StartResult(true);
  }
}

std::shared_ptr<CS_BookActiResult> UIBookQuiz::MakePacket(bool) {
  std::shared_ptr<CS_BookActiResult> packet = UIBookActivity::MakePacket(false);
  // Replaces the base's score; the divisor is the number of questions kept by Open, not the number
  // received.
  packet->score = QuizScore(_correctCnt, static_cast<int>(_quizList.size()));
  return packet;
}

void UIBookQuiz::Close() {
  // Stopped before _curQuiz is dropped, because QuestionSound reads it without a check. The null
  // then makes OnButton_btnSound and a newly started OnSelectExample return at once.
  StopQuestionSound();
  _curQuiz = nullptr;
  _quizList.clear();
  UIBookActivity::Close();
}
