#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/gui/EventInterfaces.h"
#include "engine/runtime/Event.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "ui/UIComponent.h"

// What a tapped link of a label does.
enum class LinkType { URL = 0, EVENT_IDX = 1, EVENT_TXT = 2, EVENT_LINK = 3 };
std::span<const engine::EnumName<LinkType>> EnumNames(LinkType);

// Makes the links of the label on its object tappable: a tap on a link opens its visible text as
// a web address, or raises one of the events with the link's index, visible text or identifier.
// A tap between links does nothing.
class TMPOpenLink : public UIComponent, public engine::IPointerClickHandler {
  ENGINE_COMPONENT(TMPOpenLink)
 public:
  static void DeclareFields(engine::FieldList<TMPOpenLink>& f);

  engine::Event<int> OnIndexEvent;
  engine::Event<const std::string&> OnTextEvent;
  engine::Event<const std::string&> OnLinkEvent;

  void SetData(LinkType linkType) { _linkType = linkType; }
  // The web address a link's text stands for ("www." gets "http://"); empty for anything that
  // is not an http or https address.
  static std::string WebAddress(std::string_view text);
  LinkType linkType() const { return _linkType; }

  void OnPointerClick(engine::PointerEventData& eventData) override;
  bool WantsUpdate() const override { return false; }

 private:
  LinkType _linkType = LinkType::URL;
};
