/*
 * Turns a click into at most one action: the click position is matched to a link of the label, and
 * the configured type picks between opening a page and raising one of the events. For a page, the
 * link's visible text is first turned into an address.
 */
#include "ui/TMPOpenLink.h"

#include "engine/device/Application.h"
#include "engine/gui/Text.h"

std::string TMPOpenLink::WebAddress(std::string_view text) {
  auto startsNoCase = [&](std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
      char c = text[i];
      // Only ASCII capitals of the text are lowered, so the prefixes passed in must be lower case;
      // the returned address keeps the text's own case.
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != prefix[i]) return false;
    }
    return true;
  };
  // A link written as "www.host" has no scheme, which the browser hand-off needs.
  if (startsNoCase("www.")) return "http://" + std::string(text);
  if (startsNoCase("http://") || startsNoCase("https://")) return std::string(text);
  // Other schemes and plain words give an empty string, which the click handler takes as nothing
  // to open.
  return {};
}

std::span<const engine::EnumName<LinkType>> EnumNames(LinkType) {
  static constexpr engine::EnumName<LinkType> names[] = {{"URL", LinkType::URL},
                                                         {"EVENT_IDX", LinkType::EVENT_IDX},
                                                         {"EVENT_TXT", LinkType::EVENT_TXT},
                                                         {"EVENT_LINK", LinkType::EVENT_LINK}};
  return names;
}

void TMPOpenLink::DeclareFields(engine::FieldList<TMPOpenLink>& f) { f.Add("_linkType", &TMPOpenLink::_linkType); }

void TMPOpenLink::OnPointerClick(engine::PointerEventData& eventData) {
  auto* label = GetComponent<engine::Text>();
  if (!label) return;
  const int index = label->FindIntersectingLink(eventData.position);
  // A negative index means no link was hit; the upper check keeps the read below inside the list.
  if (index < 0 || static_cast<std::size_t>(index) >= label->linkInfo().size()) return;
  // Copied: a handler may change the label's text.
  const engine::TextLinkInfo link = label->linkInfo()[static_cast<std::size_t>(index)];
  switch (_linkType) {
    case LinkType::URL:
      // Labels show texts from learners and servers: only web pages open from them.
      if (const std::string address = WebAddress(link.text); !address.empty()) engine::Application::OpenURL(address);
      break;
    case LinkType::EVENT_IDX: OnIndexEvent.Invoke(index); break;
    case LinkType::EVENT_TXT: OnTextEvent.Invoke(link.text); break;
    case LinkType::EVENT_LINK: OnLinkEvent.Invoke(link.id); break;
  }
}
