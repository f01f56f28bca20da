#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/devserver/DevServerFixture.h"

namespace {

// The devserver program lies beside the test program in the build folder.
std::filesystem::path ProgramPath() { return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "devserver"; }

struct Child {
  pid_t pid = -1;
  FILE* out = nullptr;
  ~Child() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (out) fclose(out);
  }
};

// Starts the program with its standard output on a pipe.
void Spawn(Child& child, const std::vector<std::string>& args) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  child.pid = fork();
  ASSERT_GE(child.pid, 0);
  if (child.pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    std::vector<char*> argv;
    std::string program = ProgramPath().string();
    argv.push_back(program.data());
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(fds[1]);
  child.out = fdopen(fds[0], "r");
}

std::string ReadLine(FILE* f) {
  char buf[4096];
  if (!fgets(buf, sizeof buf, f)) return {};
  std::string line(buf);
  if (!line.empty() && line.back() == '\n') line.pop_back();
  return line;
}

TEST(ProgramTest, ServesUntilTerminatedWithTheSettingsKey) {
  ASSERT_TRUE(std::filesystem::exists(ProgramPath())) << ProgramPath();
  engine::testing::TempFolder dir("quendle-devserver");
  engine::testing::WriteBytes(dir / "settings.json",
                              R"({"dev.port":0,"secret.tokenSigningKey":")" + std::string(devtest::kTokenKey) + "\"}");
  Child child;
  Spawn(child, {"--data", dir / "data", "--settings", dir / "settings.json", "--quiet"});
  const std::string portLine = ReadLine(child.out);
  const std::string caLine = ReadLine(child.out);
  ASSERT_EQ(portLine.rfind("port ", 0), 0u) << portLine;
  ASSERT_EQ(caLine.rfind("ca ", 0), 0u) << caLine;
  const int port = std::stoi(portLine.substr(5));
  const std::string ca = caLine.substr(3);
  EXPECT_TRUE(std::filesystem::exists(ca));

  httplib::SSLClient client("127.0.0.1", port);
  client.set_ca_cert_path(ca.c_str());
  client.enable_server_certificate_verification(true);
  httplib::Headers signedIn{{"Authorization", "Bearer " + devtest::ValidToken()}};
  auto ok = client.Post("/ZDConfig/quendle_info", signedIn, "", "application/x-www-form-urlencoded");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->status, 200);
  // The key came from the settings file: a token signed with another key is refused.
  httplib::Headers other{{"Authorization", "Bearer " + devtest::SignToken(devtest::DeviceClaims(engine::Clock::UnixSeconds() + 60),
                                                                           "ffffffffffffffffffffffffffffffff")}};
  auto refused = client.Post("/ZDConfig/quendle_info", other, "", "application/x-www-form-urlencoded");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 401);

  ASSERT_EQ(kill(child.pid, SIGTERM), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child.pid, &status, 0), child.pid);
  child.pid = -1;
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(ProgramTest, RefusesToRunWithoutAKeyOrWithBadOptions) {
  ASSERT_TRUE(std::filesystem::exists(ProgramPath())) << ProgramPath();
  engine::testing::TempFolder dir("quendle-devserver");
  // An empty key in a later file hides whatever key the source tree's settings name.
  engine::testing::WriteBytes(dir / "keyless.json", R"({"dev.port":0,"secret.tokenSigningKey":""})");
  struct Case {
    std::vector<std::string> args;
    int exitCode;
  };
  for (const Case& c : {Case{{"--port", "70000"}, 2}, Case{{"--bogus"}, 2}, Case{{"--port"}, 2},
                        Case{{"--settings", dir / "absent.json"}, 1}, Case{{"--settings", dir / "keyless.json"}, 1}}) {
    Child child;
    Spawn(child, c.args);
    int status = 0;
    ASSERT_EQ(waitpid(child.pid, &status, 0), child.pid);
    child.pid = -1;
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << c.args.back();
  }
}

}  // namespace
