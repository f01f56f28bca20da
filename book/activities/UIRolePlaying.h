#pragma once

#include <memory>
#include <string>
#include <vector>

#include "book/ContentScreen.h"
#include "book/RPActor.h"
#include "book/UIBookActivity.h"
#include "core/Factory.h"
#include "core/ObjPool.h"
#include "core/ObjPoolItem.h"
#include "engine/runtime/Routine.h"

class SC_RolePlaying;
class UIRecorder;
class UIRoleItemBox;
class UIRolePlaying;
class UIRolePlayingResult;

namespace engine {
class AudioClip;
class GameObject;
class Image;
class Slider;
class Sprite;
class Text;
class VerticalLayoutGroup;
}  // namespace engine

// Whose line a bubble shows.
enum class RPItemType { Npc = 0, Player = 1 };

// One line of the dialogue as a chat bubble: another role's line plays from the book's sound,
// the learner's line is recorded with the bubble's own recorder.
class UIRPItem : public NCore::ObjPoolItem {
  ENGINE_COMPONENT(UIRPItem)
 public:
  static constexpr engine::Vector2 kDefThumbSize{105, 90};
  static constexpr engine::Vector2 kLoadedThumbSize{89, 89};
  static constexpr engine::Color Blue{20 / 255.0f, 118 / 255.0f, 249 / 255.0f, 1.0f};
  static constexpr engine::Color SkyBlue{137 / 255.0f, 166 / 255.0f, 206 / 255.0f, 1.0f};
  static constexpr engine::Color Black{85 / 255.0f, 85 / 255.0f, 85 / 255.0f, 1.0f};
  static constexpr engine::Color White{1, 1, 1, 1};

  static void DeclareFields(engine::FieldList<UIRPItem>& f);

  engine::Ref<engine::GameObject> goNpcBubble;
  engine::Ref<engine::GameObject> goPlayerBubble;
  engine::Ref<engine::Text> lbNpcName;
  engine::Ref<engine::Text> lbPlayerName;
  engine::Ref<engine::Text> lbNpcSpeech;
  engine::Ref<engine::Text> lbPlayerSpeech;
  engine::Ref<engine::Image> imgNpcBg;
  engine::Ref<engine::Image> imgPlayerBg;
  engine::Ref<engine::Image> imgNpcThumb;
  engine::Ref<engine::Image> imgPlayerThumb;
  engine::Ref<engine::Text> lbSttGuide;
  engine::Ref<UICButton> btnRec;
  engine::Ref<UIRecorder> uiRecorder;
  engine::Ref<engine::VerticalLayoutGroup> verticalLayoutGroup;

  // The learner's take of this line; none until recorded.
  std::shared_ptr<engine::AudioClip> audioClip;

  // delay when above 0; otherwise 1 s to play and NONE_SOUND_FILE_TIME to record.
  static float GetNoneAudioFileTime(float delay, bool isRec);

  void Awake() override;
  void OnDestroy() override;
  void SetData(UIRolePlaying* uiRolePlaying, RPItemType type, const RPActor& data);
  void OnButton_btnRec();
  void ResetUI();
  // Plays the line's range of its sound file, or waits as long as a line without one.
  engine::Routine PlayNpcSound();

  void ChangeColor();
  void SelectNpcColor();
  void SelectPlayerColor();
  void ResetPlayerColor();

  RPItemType type() const { return _type; }
  const RPActor& data() const { return _data; }
  float lineLength() const { return _data.endTime - _data.startTime; }
  bool WantsUpdate() const override { return false; }

 private:
  engine::Routine SpeechNpc();
  engine::Routine SpeechPlayer();
  engine::Routine LoadThumb(engine::Ref<engine::Image> thumb);
  engine::Routine WaitForTake();
  void ResultRecord(std::shared_ptr<engine::AudioClip> clip);
  void Finish();
  void StopSound();

  engine::Ref<UIRolePlaying> _uiRolePlaying;
  RPActor _data;
  RPItemType _type = RPItemType::Npc;
  std::shared_ptr<engine::Sprite> _defNpcThumb;
  std::shared_ptr<engine::Sprite> _defPlayerThumb;
  engine::RoutineHandle _sound;  // the file play on the audio service
  bool _loaded = false;
};

// Role play: the dialogue line by line as chat bubbles; the learner speaks one role, the others
// play from the unit's sounds. Each finished run sends 100 and shows the end panel, from which
// the learner listens to the dialogue with the takes, plays again, or changes role.
class UIRolePlaying : public UIBookActivity, public ContentScreen<SC_RolePlaying> {
  ENGINE_COMPONENT(UIRolePlaying)
 public:
  static constexpr float ContentRePosition = 170;
  static constexpr float RoleItemY = 46;

  static void DeclareFields(engine::FieldList<UIRolePlaying>& f);

  std::string pfItem;
  engine::Ref<engine::RectTransform> itemParent;
  engine::Ref<engine::Transform> itemTrash;
  engine::Ref<engine::GameObject> goListenModal;
  engine::Ref<UIRolePlayingResult> uiResult;
  engine::Ref<engine::Slider> prgRate;
  engine::Ref<UIRoleItemBox> uiRoleItemBox;
  engine::Ref<UICButton> btnChangeRole;
  engine::Ref<engine::Button> btnClose;

  // Set by a bubble when its line is done.
  bool isWait = false;

  BookActiType type() const override { return BookActiType::FNP; }

  void Awake() override;
  void OnDestroy() override;
  void SetData() override;
  using UIBookActivity::Open;
  void Open(UIBook* uiBook, int courseId, std::shared_ptr<BookUnit> unit, std::shared_ptr<BookActiInfo> actiInfo,
            std::shared_ptr<SC_RolePlaying> packet) override;
  void Replay(const std::string& actorName);
  void ChangeRoles();
  engine::Routine PlayRecord();
  void ListenRecord();
  void SetRate(int idx);
  std::shared_ptr<CS_BookActiResult> MakePacket(bool isDefScoreRoll) override;
  void Close() override;
  void ResetUI();

  // The progress value of line idx of maxPage lines; a single line is complete at once.
  static float Rate(int idx, int maxPage);
  // Role names in order of first appearance, with the first line of each.
  static std::vector<RPActor> FirstLines(const std::vector<RPActor>& lines);

  const std::vector<RPActor>& resRPList() const { return _resRPList; }
  const std::vector<engine::Ref<UIRPItem>>& outItems() const { return _outItems; }
  const std::vector<std::string>& roleList() const { return _roleList; }
  const std::string& curRoleName() const { return _curRoleName; }
  int roleIdx() const { return _roleIdx; }
  bool isRunning() const { return _game.IsRunning(); }
  bool isListening() const { return _listen.IsRunning(); }
  const NCore::ObjPool<UIRPItem>* itemPool() const { return _itemPool.get(); }

 private:
  engine::Routine StartGame();
  void StartDialogue();
  void ShowEndPanel();

  std::vector<RPActor> _resRPList;
  std::unique_ptr<NCore::ObjPool<UIRPItem>> _itemPool;
  NCore::Factory<UIRPItem> _itemFactory;
  std::vector<engine::Ref<UIRPItem>> _outItems;
  std::vector<std::string> _roleList;
  std::string _curRoleName;
  int _roleIdx = 0;
  engine::Vector3 _listStart{};
  bool _hasListStart = false;
  engine::RoutineHandle _game;
  engine::RoutineHandle _listen;
};
