#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/runtime/Runtime.h"

namespace {

void Usage() {
  std::puts("usage: quendle [--headless] [--frames N]");
}

}  // namespace

int main(int argc, char** argv) {
  bool headless = false;
  long frames = -1;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--headless") {
      headless = true;
    } else if (a == "--frames" && i + 1 < argc) {
      char* end = nullptr;
      frames = std::strtol(argv[++i], &end, 10);
      if (!end || *end || frames < 0) {
        Usage();
        return 2;
      }
    } else if (a == "--help" || a == "-h") {
      Usage();
      return 0;
    } else {
      std::fprintf(stderr, "quendle: unknown option %s\n", a.c_str());
      Usage();
      return 2;
    }
  }
  (void)headless;
  engine::Engine engine;
  engine::Debug::Log("quendle: engine started headless");
  for (long f = 0; (frames < 0 || f < frames) && !engine.quitRequested(); ++f) engine.Step(1.0 / 60.0);
  engine::Debug::Log("quendle: stopped after " + std::to_string(engine.frameCount()) + " frames");
  return 0;
}
