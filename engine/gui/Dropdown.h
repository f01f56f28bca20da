#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/gui/EventInterfaces.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Selectable.h"
#include "engine/gui/Text.h"
#include "engine/runtime/Event.h"

namespace engine {

class Toggle;

// A control that shows its chosen option and, when clicked or submitted, opens a list of all
// options under itself. A click or tap on an option chooses it and closes the list;
// onValueChanged is raised only when the choice really changes. A click anywhere outside the
// list, or the back key, closes it without a change.
//
// The list is a copy of `template` (an inactive child laid out below the control) drawn above
// everything else; the template holds one item with a Toggle (the on state marks the current
// option) and a Text that gets the option's text. Items are stacked downwards from the first
// one, and the item's parent grows to hold them.
class Dropdown : public Selectable, public IPointerClickHandler, public ISubmitHandler, public ICancelHandler {
  ENGINE_COMPONENT(Dropdown)

 public:
  struct OptionData {
    std::string text;
    static void DeclareFields(FieldList<OptionData>& f) { f.Add("text", &OptionData::text); }
  };

  // The list and the blocker behind it sort above every other canvas.
  static constexpr int kListSortingOrder = 30000;

  static void DeclareFields(FieldList<Dropdown>& f);

  int value() const { return value_; }
  // Chooses an option (clamped to the list); raises onValueChanged when it changes.
  void SetValue(int value);
  void SetValueWithoutNotify(int value);

  const std::vector<OptionData>& options() const { return options_; }
  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();
  // Writes the chosen option's text into the caption.
  void RefreshShownValue();

  Text* captionText() const { return captionText_.get(); }
  void SetCaptionText(Text* text) { captionText_ = text; }
  RectTransform* templateRect() const { return template_.get(); }
  void SetTemplate(RectTransform* rect) { template_ = rect; }

  void Show();
  void Hide();
  bool IsExpanded() const { return static_cast<bool>(list_); }
  // The open list (null while closed), for tests and looks.
  GameObject* list() const { return list_.get(); }

  // Whether a list closed on the back key in this frame: the key is spent, so other back-key
  // handling should leave it.
  static bool TookBackKeyThisFrame();

  Event<int> onValueChanged;

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;
  void OnCancel(BaseEventData& eventData) override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // Raises onValueChanged; a derived control may wrap it.
  virtual void RaiseValueChanged(int value) { onValueChanged.Invoke(value); }

 private:
  void Set(int value, bool sendCallback);
  void OnItemChanged(int index);
  void DestroyList();

  std::vector<OptionData> options_;
  int value_ = 0;
  Ref<Text> captionText_;
  Ref<RectTransform> template_;
  Ref<GameObject> list_;
  Ref<GameObject> blocker_;
  bool choosing_ = false;  // an item's own toggle change while the list fills
  static inline std::uint64_t backKeyFrame_ = 0;
  static inline bool backKeyTaken_ = false;
};

}  // namespace engine
