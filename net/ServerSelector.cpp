/*
 * Lets the login scene's popup change the server address at run time. Awake connects the buttons
 * to their handlers; a server button applies its type directly, while the port button first passes
 * the typed text through ParsePort. Both routes change Address and then close the popup, and text
 * that is no port leaves it open.
 */
#include "net/ServerSelector.h"

#include <charconv>

#include "account/ButtonBinding.h"

void ServerSelector::ServerButton::DeclareFields(engine::FieldList<ServerButton>& f) {
  f.Ref("button", &ServerButton::button);
  f.Add("serverType", &ServerButton::serverType);
}

void ServerSelector::DeclareFields(engine::FieldList<ServerSelector>& f) {
  UIPopup::DeclareFields(f);
  f.Ref("inpPort", &ServerSelector::inpPort);
  f.Ref("btnPort", &ServerSelector::btnPort);
  f.Add("serverButtons", &ServerSelector::serverButtons);
}

void ServerSelector::Awake() {
  BindButton(btnPort, this, &ServerSelector::OnButton_btnPort);
  // Awake runs once per object, so each button gets its handler once.
  for (const ServerButton& entry : serverButtons) {
    if (!entry.button) continue;
    // Copied so that the handler does not depend on the list entry after the loop.
    const ServerType type = entry.serverType;
    entry.button->onClick.Add([this, type] { OnButton_btnSelectServer(type); });
  }
}

void ServerSelector::OnButton_btnSelectServer(ServerType serverType) {
  Address::SetServer(serverType);
  Close();
}

void ServerSelector::OnButton_btnPort() {
  if (!inpPort) return;
  const std::string& text = inpPort->text();
  if (text.empty()) return;
  const std::optional<int> port = ParsePort(text);
  if (!port) return;
  Address::SetPort(*port);
  Close();
}

std::optional<int> ServerSelector::ParsePort(std::string_view text) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  // Requiring a leading digit refuses "-5", whose sign from_chars would accept.
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  int port = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
  // "80a" stops before the end of the text, "70000" is over the limit, and a number too big for
  // int sets ec.
  if (ec != std::errc() || end != text.data() + text.size() || port < 1 || port > 65535) return std::nullopt;
  return port;
}
