// The development backend as a program:
//   devserver [--port N] [--data DIR] [--settings FILE] [--content DIR] [--no-token-check] [--quiet]
// Prints "port N" and "ca PATH" on standard output once it serves, then runs until SIGINT or
// SIGTERM. The port defaults to the setting "dev.port" (8443 when there is none); 0 takes a free
// port. The token signing key is the setting "secret.tokenSigningKey". The accounts and sessions
// are kept in the data folder's store across runs; "dev.passwordIterations" sets the work factor
// of new password hashes. A second backend on the same data folder refuses to start.
#include <pthread.h>
#include <signal.h>

#include <cstdint>
#include <exception>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "devserver/DevSettings.h"
#include "devserver/Server.h"

namespace {

constexpr int kDefaultPort = 8443;

void Usage() {
  std::cerr << "usage: devserver [--port N] [--data DIR] [--settings FILE] [--content DIR] [--no-token-check] [--quiet]\n";
}

int ParsePort(const std::string& text) {
  std::size_t used = 0;
  int n = -1;
  try {
    n = std::stoi(text, &used);
  } catch (const std::exception&) {
    n = -1;
  }
  if (used != text.size() || n < 0 || n > 65535) throw std::invalid_argument("--port takes a number from 0 to 65535");
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<int> port;
  std::string dataFolder = "devserver-data";
  std::string settingsFile;
  std::string contentFolder;
  bool checkTokens = true;
  bool quiet = false;

  try {
    for (int i = 1; i < argc; ++i) {
      const std::string_view arg = argv[i];
      auto value = [&]() -> std::string {
        if (i + 1 >= argc) throw std::invalid_argument(std::string(arg) + " needs a value");
        return argv[++i];
      };
      if (arg == "--port") port = ParsePort(value());
      else if (arg == "--data") dataFolder = value();
      else if (arg == "--settings") settingsFile = value();
      else if (arg == "--content") contentFolder = value();
      else if (arg == "--no-token-check") checkTokens = false;
      else if (arg == "--quiet") quiet = true;
      else if (arg == "--help" || arg == "-h") {
        Usage();
        return 0;
      } else {
        throw std::invalid_argument("unknown option " + std::string(arg));
      }
    }

    devserver::DevSettings settings;
    settings.LoadDefaultsIfPresent();
    if (!settingsFile.empty()) settings.Load(settingsFile);
    if (!port) port = settings.Has("dev.port") ? static_cast<int>(settings.GetInt("dev.port")) : kDefaultPort;

    devserver::Server::Options options;
    options.dataFolder = dataFolder;
    options.contentFolder = contentFolder;
    options.checkTokens = checkTokens;
    if (checkTokens) {
      auto key = settings.Find("secret.tokenSigningKey");
      if (!key || key->empty())
        throw std::runtime_error("no token signing key: the setting \"secret.tokenSigningKey\" is missing or empty (name a settings file with --settings, or pass --no-token-check)");
      options.tokenKey = *key;
    }
    if (!quiet) {
      options.log = [](const std::string& line) { std::cerr << line << '\n'; };
    }
    options.settingsFile = settingsFile;
    if (settings.Has("dev.passwordIterations")) {
      const std::int64_t n = settings.GetInt("dev.passwordIterations");
      if (n < 1 || n > 100000000) throw std::runtime_error("the setting \"dev.passwordIterations\" is from 1 to 100000000");
      options.passwordIterations = static_cast<int>(n);
    }

    // The serving threads inherit this mask, so the signals reach only sigwait below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    devserver::Server server(std::move(options));
    server.Start(*port);
    std::cout << "port " << server.port() << '\n' << "ca " << server.caFile().string() << '\n' << std::flush;
    // The sample videos take a while to make the first time: now, before the first learner asks.
    server.videos()->MakeAll();
    if (!checkTokens) std::cerr << "devserver: access tokens are not checked\n";

    int signal = 0;
    sigwait(&stopSignals, &signal);
    std::cerr << "devserver: stopping\n";
    server.Stop();
    return 0;
  } catch (const std::invalid_argument& e) {
    std::cerr << "devserver: " << e.what() << '\n';
    Usage();
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "devserver: " << e.what() << '\n';
    return 1;
  }
}
