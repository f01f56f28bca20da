#include "ui/TMPOpenLink.h"

#include "engine/device/Application.h"
#include "engine/gui/Text.h"

namespace {

// A link written as "www.host" has no scheme, which the browser hand-off needs.
std::string WebAddress(const std::string& text) {
  if (text.size() >= 4) {
    std::string head = text.substr(0, 4);
    for (char& c : head) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (head == "www.") return "http://" + text;
  }
  return text;
}

}  // namespace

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
  if (index < 0 || static_cast<std::size_t>(index) >= label->linkInfo().size()) return;
  // Copied: a handler may change the label's text.
  const engine::TextLinkInfo link = label->linkInfo()[static_cast<std::size_t>(index)];
  switch (_linkType) {
    case LinkType::URL: engine::Application::OpenURL(WebAddress(link.text)); break;
    case LinkType::EVENT_IDX: OnIndexEvent.Invoke(index); break;
    case LinkType::EVENT_TXT: OnTextEvent.Invoke(link.text); break;
    case LinkType::EVENT_LINK: OnLinkEvent.Invoke(link.id); break;
  }
}
