#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/runtime/Object.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "net/Address.h"
#include "ui/UICButton.h"
#include "ui/UICInputField.h"
#include "ui/UIPopup.h"

// The developer popup of the login scene that points the main API base at a test server for the
// rest of the run: a button per server, or a port typed by hand. The scene holds it hidden.
class ServerSelector : public UIPopup {
  ENGINE_COMPONENT(ServerSelector)
 public:
  // One server button and the server it picks.
  struct ServerButton {
    engine::Ref<UICButton> button;
    ServerType serverType = ServerType::LIVE;
    static void DeclareFields(engine::FieldList<ServerButton>& f);
  };

  static void DeclareFields(engine::FieldList<ServerSelector>& f);

  engine::Ref<UICInputField> inpPort;
  engine::Ref<UICButton> btnPort;
  std::vector<ServerButton> serverButtons;

  void OnButton_btnSelectServer(ServerType serverType);
  // An empty field does nothing; a port number switches to the test host on that port and
  // closes; any other text changes nothing.
  void OnButton_btnPort();

  // The port a text names: a whole number from 1 to 65535, spaces around it allowed.
  static std::optional<int> ParsePort(std::string_view text);

  void Awake() override;
};
