#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "book/BookQuizData.h"
#include "book/ContentScreen.h"
#include "book/UIBookActivity.h"
#include "engine/gui/Button.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "ui/UIComponent.h"

class SC_BookQuizInfo;
class UIBookQuizExample;

// The look of a choice.
enum class QuizState { Defalut = 0, Correct = 1, Wrong = 2 };

// What a tapped choice runs: the choice and its position give the answer routine.
using CheckAnswerDelegage = std::function<engine::Routine(UIBookQuizExample*, int)>;

// One of the quiz's four choice widgets.
class UIBookQuizExample : public UIComponent {
  ENGINE_COMPONENT(UIBookQuizExample)
 public:
  static constexpr engine::Color LbDefColor{85 / 255.0f, 85 / 255.0f, 85 / 255.0f, 1.0f};
  static constexpr engine::Color ImgDefColor{204 / 255.0f, 204 / 255.0f, 204 / 255.0f, 1.0f};
  static constexpr engine::Color CorColor{0, 118 / 255.0f, 1.0f, 1.0f};
  static constexpr engine::Color WrongColor{242 / 255.0f, 76 / 255.0f, 76 / 255.0f, 1.0f};

  static void DeclareFields(engine::FieldList<UIBookQuizExample>& f);

  engine::Ref<engine::Text> lbExample;
  engine::Ref<engine::Image> imgCheckBg;
  engine::Ref<engine::Button> btnExample;
  CheckAnswerDelegage OnSelectExample;
  // Where the answer routine runs: the quiz, since the routine may hide this very widget when
  // it shows the next question.
  engine::Ref<engine::Behaviour> routineHost;

  int idx() const { return _idx; }
  QuizState state() const { return _state; }

  void Awake() override;
  void SetExample(int position, const std::string& text);
  void ChangeColor(QuizState state);
  void OnButton_btnExample();

  bool WantsUpdate() const override { return false; }

 private:
  int _idx = 0;
  QuizState _state = QuizState::Defalut;
};

// The book quiz: its questions one after another, up to four shuffled choices each.
class UIBookQuiz : public UIBookActivity, public ContentScreen<SC_BookQuizInfo> {
  ENGINE_COMPONENT(UIBookQuiz)
 public:
  static constexpr engine::Vector2 _defImgSize{350, 300};
  static constexpr int kChoiceWidgets = 4;

  static void DeclareFields(engine::FieldList<UIBookQuiz>& f);

  engine::Ref<engine::Text> lbQuestion;
  engine::Ref<engine::Image> imgQuestion;
  engine::Ref<engine::Button> btnSound;
  std::vector<engine::Ref<UIBookQuizExample>> exampleList;

  engine::Ref<engine::Button> btnClose;

  BookActiType type() const override { return _type; }

  void Awake() override;
  using UIBookActivity::Open;
  void Open(UIBook* uiBook, int courseId, std::shared_ptr<BookUnit> unit, std::shared_ptr<BookActiInfo> actiInfo,
            std::shared_ptr<SC_BookQuizInfo> reply) override;
  void Close() override;
  std::shared_ptr<CS_BookActiResult> MakePacket(bool isDefScoreRoll) override;
  void SetQuestion();
  void OnButton_btnSound();
  engine::Routine OnSelectExample(UIBookQuizExample* choice, int position);
  void GetSoundDuration(float duration);

  // The choices a question shows, from its shuffled list: all of them up to four; of more, the
  // first that is right and the first three others, in shuffled order.
  static std::vector<BookQuizAnswer> ShownChoices(const std::vector<BookQuizAnswer>& shuffled,
                                                  const std::string& answer);
  // The score sent: right answers of the questions, out of 100, truncated.
  static int QuizScore(int correctCnt, int questions);

  const std::vector<BookQuizData>& quizList() const { return _quizList; }
  const std::shared_ptr<BookQuizData>& curQuiz() const { return _curQuiz; }
  int correctCnt() const { return _correctCnt; }
  int wrongCnt() const { return _wrongCnt; }
  int correctIdx() const { return _correctIdx; }
  bool isSoundPlay() const { return _isSoundPlay; }
  int soundPlays() const { return _soundPlays; }

 private:
  engine::Routine QuestionSound();
  void StopQuestionSound();

  BookActiType _type = BookActiType::VXMQ;
  std::shared_ptr<BookQuizData> _curQuiz;
  engine::Ref<UIBookQuizExample> _correctItem;
  bool _questionSound = false;
  int _correctIdx = 0;
  int _correctCnt = 0;
  int _wrongCnt = 0;
  float _correctRate = 0;
  float _soundDuration = 0;
  bool _isSoundPlay = false;
  int _soundPlays = 0;  // question sounds started, for the screen's own checks
  std::vector<BookQuizData> _quizList;
  engine::RoutineHandle _sound;
};
