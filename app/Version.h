#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/EnumText.h"

// How urgent an entry of the server's version list is.
enum class UpdateType { A = 1, B = 2 };  // A: an update is offered; B: an update is required

NCORE_ENUM_NAMES(UpdateType, A, B);

// One entry of the server's version list.
struct VersionData {
  std::string ver;      // as listed
  int bundle = 0;       // the market-version number of ver
  UpdateType type = UpdateType::B;
};

// The client version. The token, the request header and the version check use client as it
// is; the device information reports it shifted (see GetDeviceInfo).
class Version {
 public:
  static constexpr std::string_view client = "1.1.11";
  static constexpr int devel = 0;

  static int major();
  static int minor();
  static int build();
  // The number of "{major}{minor:D2}{build:D2}{devel:D2}": 1011100 for 1.1.11 and devel 0.
  static std::int64_t bundle();
  // "major.minor.build.devel", shown in the settings screen.
  static std::string bundleStr();

  // The update type of a version list entry: a member name ("A", "B") or number ("1", "2");
  // anything else, missing included, is treated as a required update.
  static UpdateType ParseUpdateType(std::string_view text);

  // The first entry of a QN_VERSION_INFO text ({"version_list": [{"ver", "update_type"}...]})
  // whose market version is above the client's; later entries are not looked at. None when no
  // entry is newer. When the text holds no such list, listOk is set false (and none is given):
  // the check cannot be made.
  static std::optional<VersionData> FindUpdate(std::string_view versionInfo, bool* listOk = nullptr);

 private:
  static int Part(int index);
};
