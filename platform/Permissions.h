#pragma once

#include <memory>
#include <string_view>

namespace platform {

// The device's runtime permissions. A request opens the system's dialog, which takes the input
// focus from the app until the user answers; the answer itself is not reported.
class Permissions {
 public:
  static constexpr std::string_view ExternalStorageWrite = "android.permission.WRITE_EXTERNAL_STORAGE";
  static constexpr std::string_view Microphone = "android.permission.RECORD_AUDIO";

  virtual ~Permissions() = default;
  virtual bool HasUserAuthorizedPermission(std::string_view permission) = 0;
  virtual void RequestUserPermission(std::string_view permission) = 0;

  // The installed permissions; DesktopPermissions until another is installed. Install only
  // while nothing holds the previous one.
  static Permissions& Instance();
  static void Install(std::shared_ptr<Permissions> permissions);
};

}  // namespace platform
