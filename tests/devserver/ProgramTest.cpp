#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>

#include "devserver/Accounts.h"
#include "devserver/Store.h"
#include "tests/devserver/DevServerFixture.h"

namespace {

// The devserver program lies beside the test program in the build folder.
std::filesystem::path ProgramPath() { return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "devserver"; }

struct Child {
  pid_t pid = -1;
  FILE* out = nullptr;
  FILE* err = nullptr;
  ~Child() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (out) fclose(out);
    if (err) fclose(err);
  }
};

// Starts the program with its standard output and standard error on pipes.
void Spawn(Child& child, const std::vector<std::string>& args) {
  int fds[2];
  int errFds[2];
  ASSERT_EQ(pipe(fds), 0);
  ASSERT_EQ(pipe(errFds), 0);
  child.pid = fork();
  ASSERT_GE(child.pid, 0);
  if (child.pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    dup2(errFds[1], STDERR_FILENO);
    close(fds[0]);
    close(fds[1]);
    close(errFds[0]);
    close(errFds[1]);
    std::vector<char*> argv;
    std::string program = ProgramPath().string();
    argv.push_back(program.data());
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(fds[1]);
  close(errFds[1]);
  child.out = fdopen(fds[0], "r");
  child.err = fdopen(errFds[0], "r");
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

// --- The store of a running program.

// Settings that name the test key and quick password hashes.
std::filesystem::path QuickSettings(const engine::testing::TempFolder& dir) {
  const auto path = dir / "quick.json";
  engine::testing::WriteBytes(path, R"({"dev.port":0,"dev.passwordIterations":1000,"secret.tokenSigningKey":")" +
                                        std::string(devtest::kTokenKey) + "\"}");
  return path;
}

// Where a started program serves, from the lines it prints once it does; port 0 when it did not.
struct Serving {
  int port = 0;
  std::string ca;

  explicit Serving(Child& child) {
    const std::string portLine = ReadLine(child.out);
    const std::string caLine = ReadLine(child.out);
    if (portLine.rfind("port ", 0) != 0 || caLine.rfind("ca ", 0) != 0) return;
    port = std::stoi(portLine.substr(5));
    ca = caLine.substr(3);
  }
  std::unique_ptr<httplib::SSLClient> Client() const {
    auto client = std::make_unique<httplib::SSLClient>("127.0.0.1", port);
    client->set_ca_cert_path(ca.c_str());
    client->enable_server_certificate_verification(true);
    client->set_url_encode(false);
    client->set_connection_timeout(5, 0);
    client->set_read_timeout(5, 0);
    return client;
  }
};

devtest::Reply Post(httplib::SSLClient& client, const std::string& path, const std::string& form) {
  const httplib::Headers headers{{"Authorization", "Bearer " + devtest::ValidToken()}};
  devtest::Reply out;
  if (auto r = client.Post(path.c_str(), headers, form, "application/x-www-form-urlencoded")) {
    out.status = r->status;
    out.body = r->body;
    if (auto parsed = engine::json::Parse(r->body)) out.json = std::move(parsed.value);
  }
  return out;
}

std::string ReadAll(FILE* f) {
  std::string text;
  char buf[4096];
  while (std::size_t n = fread(buf, 1, sizeof buf, f)) text.append(buf, n);
  return text;
}

TEST(ProgramTest, ASecondProgramOnTheDataFolderRefusesToStart) {
  engine::testing::TempFolder dir("quendle-devserver");
  const auto settings = QuickSettings(dir);
  Child first;
  Spawn(first, {"--data", dir / "data", "--settings", settings, "--quiet"});
  ASSERT_NE(Serving(first).port, 0);

  Child second;
  Spawn(second, {"--data", dir / "data", "--settings", settings, "--quiet"});
  int status = 0;
  ASSERT_EQ(waitpid(second.pid, &status, 0), second.pid);
  second.pid = -1;
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string message = ReadAll(second.err);
  EXPECT_NE(message.find("is in use by another development backend (process " + std::to_string(first.pid) + ")"),
            std::string::npos)
      << message;
  EXPECT_EQ(ReadLine(second.out), "") << "the second one never served";
}

// The backend is killed at a random moment while two clients sign up and make characters, again
// and again on one data folder. Each time the store must open whole, with every sign-up and
// character that was answered, and no half of a sign-up.
TEST(ProgramTest, AKilledProgramLeavesItsStoreWhole) {
  engine::testing::TempFolder dir("quendle-devserver");
  const auto settings = QuickSettings(dir);
  const auto data = dir / "data";
  std::mutex mutex;
  std::map<std::string, int> answered;  // e-mail -> characters answered
  std::atomic<int> serial{0};
  std::mt19937 random(20261229);
  // Writing to the killed backend's connections must not end the test.
  signal(SIGPIPE, SIG_IGN);

  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Child child;
    Spawn(child, {"--data", data, "--settings", settings, "--quiet"});
    const Serving serving(child);
    ASSERT_NE(serving.port, 0) << ReadAll(child.err);
    // What earlier rounds were answered is still served by the new process.
    if (!answered.empty()) {
      const std::string email = answered.begin()->first;
      EXPECT_EQ(Post(*serving.Client(), "/ZDUsers/login", "p_type=2&email=" + email + "&pwd=pw-" + email).code(), 0) << email;
    }

    std::atomic<bool> stop{false};
    auto writer = [&] {
      auto client = serving.Client();
      while (!stop) {
        const std::string email = "k" + std::to_string(serial++) + "%40example.kr";
        const devtest::Reply made = Post(*client, "/ZDUsers/register", "p_type=2&email=" + email + "&pwd=pw-" + email);
        const engine::json::Value* user = made.data().Find("user");
        if (made.code() != 0 || !user) continue;
        {
          std::lock_guard<std::mutex> lock(mutex);
          answered[email] = 0;
        }
        if (Post(*client, "/ZDUsers/createCharacter", "user_id=" + devtest::Text(user->Find("user_no")) + "&sex=F").code() == 0) {
          std::lock_guard<std::mutex> lock(mutex);
          ++answered[email];
        }
      }
    };
    std::thread a(writer);
    std::thread b(writer);
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(40, 250)(random)));
    ASSERT_EQ(kill(child.pid, SIGKILL), 0);
    ASSERT_EQ(waitpid(child.pid, nullptr, 0), child.pid);
    child.pid = -1;
    stop = true;
    a.join();
    b.join();

    // The store opens as the next backend's does (it checks the database on opening).
    devserver::Store store(data);
    const std::string integrity = store.Read([&] {
      auto q = store.Query("PRAGMA integrity_check");
      q.Next();
      return q.Text(0);
    });
    EXPECT_EQ(integrity, "ok");
    const std::int64_t unlinked = store.Read([&] {
      auto q = store.Query("SELECT COUNT(*) FROM accounts a WHERE NOT EXISTS (SELECT 1 FROM provider_links l WHERE l.user_no = a.user_no) "
                           "OR NOT EXISTS (SELECT 1 FROM sessions s WHERE s.user_no = a.user_no)");
      q.Next();
      return q.Int(0);
    });
    EXPECT_EQ(unlinked, 0) << "a sign-up was kept in part";
    devserver::Accounts accounts;
    accounts.Attach(store, 1000);
    std::lock_guard<std::mutex> lock(mutex);
    for (const auto& [email, characters] : answered) {
      const std::string plain = email.substr(0, email.find('%')) + "@example.kr";
      const auto account = accounts.FindByEmail(plain);
      ASSERT_TRUE(account) << plain << " was answered but is gone";
      EXPECT_GE(static_cast<int>(account->characters.size()), characters) << plain;
    }
  }
  EXPECT_GT(answered.size(), 8u) << "the rounds wrote too little to test anything";
}

}  // namespace
