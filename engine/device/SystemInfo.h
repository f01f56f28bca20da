#pragma once

#include <optional>
#include <string>

namespace engine {

// Facts about the device, for the device information the app reports.
class SystemInfo {
 public:
  // "Linux 6.1.0-18-amd64 (Debian GNU/Linux 12 (bookworm)) x86_64": kernel, distribution, machine.
  static std::string operatingSystem();
  // The host name.
  static std::string deviceName();
  // The maker and product from the firmware tables when readable, else the machine type.
  static std::string deviceModel();
  // 32 lower-case hexadecimal digits (128 random bits) made on first use and kept in the file
  // "device-id" (mode 0600) in the persistent data folder, so it stays the same across launches.
  // A damaged file is replaced with a new identifier (logged as a warning).
  static std::string deviceUniqueIdentifier();

  struct Facts {
    std::string operatingSystem;
    std::string deviceName;
    std::string deviceModel;
  };
  // Tests fix the three descriptive facts; nullopt brings the real ones back.
  static void SetFacts(std::optional<Facts> facts);

  // Forgets overrides and the identifier read earlier (the next call reads the file again).
  static void Reset();
};

}  // namespace engine
