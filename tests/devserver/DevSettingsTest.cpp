#include "devserver/DevSettings.h"

#include <gtest/gtest.h>

#include "engine/testing/Files.h"

using devserver::DevSettings;
using engine::testing::TempFolder;
using engine::testing::WriteBytes;

namespace {

TEST(DevSettingsTest, ReferencesExpandAndALaterFileWins) {
  TempFolder dir;
  WriteBytes(dir / "base.json", R"({"dev.host":"127.0.0.1","dev.port":8443,"host.asp":"https://${dev.host}:${dev.port}/asp/",
    "secret.tokenSigningKey":"0123456789abcdef0123456789abcdef","flag":true,"quoted":"a\"b\\c"})");
  WriteBytes(dir / "override.json", R"({"dev.port":9443})");
  DevSettings s;
  s.Load(dir / "base.json");
  EXPECT_EQ(s.Get("host.asp"), "https://127.0.0.1:8443/asp/");
  EXPECT_EQ(s.GetInt("dev.port"), 8443);
  EXPECT_EQ(s.Get("flag"), "true");
  EXPECT_EQ(s.Get("quoted"), "a\"b\\c");
  s.Load(dir / "override.json");
  EXPECT_EQ(s.Get("host.asp"), "https://127.0.0.1:9443/asp/");
  EXPECT_EQ(s.Get("secret.tokenSigningKey"), "0123456789abcdef0123456789abcdef");
  EXPECT_FALSE(s.Find("missing"));
  EXPECT_THROW(s.Get("missing"), std::runtime_error);
  EXPECT_THROW(s.GetInt("host.asp"), std::runtime_error);
}

TEST(DevSettingsTest, BadFilesAndReferencesAreRefusedWithoutTheirValues) {
  TempFolder dir;
  WriteBytes(dir / "array.json", "[1,2]");
  WriteBytes(dir / "nested.json", R"({"a":{"b":1}})");
  WriteBytes(dir / "broken.json", R"({"a":)");
  WriteBytes(dir / "loop.json", R"({"a":"${b}","b":"${a}","c":"${nothing}","d":"${open","secret.x":"hunter2"})");
  DevSettings s;
  for (const char* name : {"array.json", "nested.json", "broken.json", "absent.json"})
    EXPECT_THROW(s.Load(dir / name), std::runtime_error) << name;
  EXPECT_FALSE(s.Has("a")) << "a refused file left a key behind";
  s.Load(dir / "loop.json");
  for (const char* key : {"a", "c", "d"}) {
    try {
      s.Get(key);
      ADD_FAILURE() << key << " expanded";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()).find("hunter2"), std::string::npos);
    }
  }
}

}  // namespace
