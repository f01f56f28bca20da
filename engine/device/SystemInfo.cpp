/*
 * Describes the machine from system calls and small system files, and keeps a random identifier in
 * a file under the persistent data folder. The facts are gathered once, on first need, and an
 * override wins over them while it is set. The identifier is cached together with its folder, so a
 * changed data folder leads to a fresh lookup. One mutex guards both the override and the cached
 * identifier.
 */
#include "engine/device/SystemInfo.h"

#include <mutex>
#include <openssl/rand.h>
#include <random>
#include <sys/utsname.h>
#include <unistd.h>

#include "engine/device/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/storage/AtomicFile.h"

namespace engine {
namespace {

constexpr const char* kIdFile = "device-id";
// Two hex digits per byte, so an identifier stands for 16 random bytes.
constexpr std::size_t kIdDigits = 32;

struct InfoState {
  std::mutex mutex;
  std::optional<SystemInfo::Facts> facts;
  std::string idFolder;  // the data folder the cached id belongs to
  std::string id;
};

InfoState& State() {
  static InfoState* state = new InfoState;
  return *state;
}

std::string Trim(std::string s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && space(s.back())) s.pop_back();
  std::size_t start = 0;
  while (start < s.size() && space(s[start])) ++start;
  return s.substr(start);
}

// Empty stands for a file that could not be read as well as for a blank one, so callers test only
// for emptiness.
std::string ReadSmallFile(const std::string& path) {
  auto read = AtomicFile::Read(path, 4096);
  return read.status == AtomicFile::ReadStatus::Ok ? Trim(read.data) : std::string();
}

std::string DistributionName() {
  auto read = AtomicFile::Read("/etc/os-release", 64 * 1024);
  if (read.status != AtomicFile::ReadStatus::Ok) return {};
  // The view points into read.data, so read has to outlive the loop.
  std::string_view text = read.data;
  constexpr std::string_view key = "PRETTY_NAME=";
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    // The key counts only at the start of a line; substr shortens itself on shorter lines, which
    // then simply do not match.
    if (line.substr(0, key.size()) == key) {
      std::string value(line.substr(key.size()));
      // Quotes are removed only as a matching pair. The size test keeps a lone quote character
      // from counting as both ends.
      if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
      }
      return Trim(value);
    }
    // When the last line has no newline, end equals the text size and this step goes past it,
    // which ends the loop.
    at = end + 1;
  }
  return {};
}

// Uppercase digits are refused, since NewId writes only lowercase ones.
bool ValidId(const std::string& id) {
  if (id.size() != kIdDigits) return false;
  for (char c : id) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::string NewId() {
  unsigned char bytes[kIdDigits / 2];
  // RAND_bytes reports success as 1; on any other result each byte is drawn from random_device
  // instead.
  if (RAND_bytes(bytes, sizeof bytes) != 1) {
    std::random_device device;
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(device());
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  for (unsigned char b : bytes) {
    // The high half goes first: 0xa7 becomes "a7".
    id += kHex[b >> 4];
    id += kHex[b & 0x0f];
  }
  return id;
}

SystemInfo::Facts RealFacts() {
  SystemInfo::Facts facts;
  struct utsname names {};
  bool haveNames = uname(&names) == 0;

  if (haveNames) {
    facts.operatingSystem = std::string(names.sysname) + " " + names.release;
    std::string distribution = DistributionName();
    if (!distribution.empty()) facts.operatingSystem += " (" + distribution + ")";
    facts.operatingSystem += std::string(" ") + names.machine;
  } else {
    facts.operatingSystem = "Linux";
  }

  char host[256] = {};
  // A cut-off name may come back without a terminator. Passing one byte less than the zeroed
  // buffer keeps the last byte null.
  if (gethostname(host, sizeof host - 1) == 0 && host[0] != '\0') {
    facts.deviceName = host;
  } else if (haveNames && names.nodename[0] != '\0') {
    facts.deviceName = names.nodename;
  } else {
    facts.deviceName = "Unknown";
  }

  std::string vendor = ReadSmallFile("/sys/devices/virtual/dmi/id/sys_vendor");
  std::string product = ReadSmallFile("/sys/devices/virtual/dmi/id/product_name");
  // A vendor without a product name is not used; the model then falls back to the machine type
  // from uname.
  if (!product.empty()) {
    facts.deviceModel = vendor.empty() ? product : vendor + " " + product;
  } else {
    facts.deviceModel = haveNames ? names.machine : "Unknown";
  }
  return facts;
}

SystemInfo::Facts CurrentFacts() {
  auto& s = State();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.facts) return *s.facts;
  }
  // The static is initialised by the first call that finds no override, and the language makes
  // concurrent first calls wait for it. The mutex is already released, so the file reads do not
  // hold it.
  static const SystemInfo::Facts real = RealFacts();
  return real;
}

}  // namespace

std::string SystemInfo::operatingSystem() { return CurrentFacts().operatingSystem; }
std::string SystemInfo::deviceName() { return CurrentFacts().deviceName; }
std::string SystemInfo::deviceModel() { return CurrentFacts().deviceModel; }

std::string SystemInfo::deviceUniqueIdentifier() {
  // Asked for before the lock below, so this mutex is not held while Application takes its own.
  std::string folder = Application::persistentDataPath();
  auto& s = State();
  // Held through the file read and write, so two threads asking at once cannot each make an
  // identifier.
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!s.id.empty() && s.idFolder == folder) return s.id;

  std::string path = folder + "/" + kIdFile;
  auto read = AtomicFile::Read(path, 4096);
  if (read.status == AtomicFile::ReadStatus::Ok) {
    std::string stored = Trim(read.data);
    // The stored text ends with a newline, so it must be trimmed to have the exact length that
    // ValidId requires.
    if (ValidId(stored)) {
      s.idFolder = folder;
      s.id = stored;
      return s.id;
    }
    Debug::LogWarning("Device identifier file " + path + " is damaged; making a new identifier");
  } else if (read.status != AtomicFile::ReadStatus::Missing) {
    // A missing file gives no warning, as that is the ordinary first run.
    Debug::LogWarning("Device identifier not read: " + read.error + "; making a new identifier");
  }

  std::string id = NewId();
  std::string error;
  if (!AtomicFile::Write(path, id + "\n", 0600, &error)) {
    // Still answer with the new id; it only lasts for this run.
    Debug::LogWarning("Device identifier not stored: " + error);
  }
  s.idFolder = folder;
  s.id = id;
  return s.id;
}

void SystemInfo::SetFacts(std::optional<Facts> facts) {
  auto& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.facts = std::move(facts);
}

// Clears only what is in memory: a stored identifier file stays, and the next request for that
// folder reads it again.
void SystemInfo::Reset() {
  auto& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.facts.reset();
  s.idFolder.clear();
  s.id.clear();
}

}  // namespace engine
