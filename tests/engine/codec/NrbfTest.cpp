/*
 * Checks objects written to and read from the .NET binary serialization format byte for byte.
 * Expected messages are put together from a header and library record, a class record with the
 * members' names and types, the values in the same order, and the end byte 0B. By default Write
 * fills its result with zeros up to a buffer size that doubles from 256 bytes, while Padding::None
 * leaves them off; Read takes both forms. Read reports bad input through its result, whereas Write
 * throws.
 */
#include "engine/codec/Nrbf.h"

#include <gtest/gtest.h>

#include "engine/testing/Bytes.h"

#include <cctype>
#include <string>
#include <vector>

using engine::Nrbf;
using engine::NrbfObject;

namespace {

using engine::testing::Bytes;
using engine::testing::Cat;
using engine::testing::Hex;
using engine::testing::Text;

// Would also cut a message longer than size, so size must not be below the message's own.
Bytes PadTo(Bytes b, size_t size) {
  b.resize(size, 0);
  return b;
}

const char* kLibrary = "Quendle, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";  // 62 bytes

// 17 header bytes and 68 library bytes, 85 in all; 3E is the length of kLibrary. The header names
// object 1 as the root, the id that the class records below carry.
const Bytes kHeaderAndLibrary = Cat({
    Hex("00 01000000 FFFFFFFF 01000000 00000000"),  // header: root 1, header -1, version 1.0
    Hex("0C 02000000 3E"), Text(kLibrary),           // library 2
});

// The member names come first, then one type byte per member, then the library id: 36 bytes in
// all. Ids 1 and 2 belong to the object and the library, so the strings that follow start at 3.
const Bytes kAuthSessionClass = Cat({
    Hex("05 01000000 0B"), Text("AuthSession"), Hex("02000000"),
    Hex("03"), Text("key"), Hex("04"), Text("data"),
    Hex("01 01"),     // both strings
    Hex("02000000"),  // library 2
});

// nullopt makes a null string, which is written as a different record from an empty one.
NrbfObject AuthSession(std::optional<std::string> key, std::optional<std::string> data) {
  NrbfObject o{"AuthSession", kLibrary, {}};
  o.AddString("key", std::move(key)).AddString("data", std::move(data));
  return o;
}

TEST(NrbfTest, AuthSessionGoldenBytes) {
  const std::string longKey(200, 'x');
  const std::string korean = "안녕하세요";
  // Lengths are stored seven bits at a time, low bits first, with the top bit set while more
  // follow: 200 is 72 + 128, hence C8 01. The Korean text has five characters of three bytes each,
  // hence 0F.
  const Bytes message = Cat({
      kHeaderAndLibrary, kAuthSessionClass,
      Hex("06 03000000 C801"), Text(longKey),  // 200 takes two length bytes
      Hex("06 04000000 0F EC9588 EB8595 ED9598 EC84B8 EC9A94"),
      Hex("0B"),
  });
  // 85 + 36 for the shared records, 207 and 21 for the two strings, and 1 for the end.
  ASSERT_EQ(message.size(), 350u);
  // The stream grew to 256 bytes on its first write and doubled once.
  EXPECT_EQ(Nrbf::Write(AuthSession(longKey, korean)), PadTo(message, 512));
  EXPECT_EQ(Nrbf::Write(AuthSession(longKey, korean), Nrbf::Padding::None), message);

  auto read = Nrbf::Read(PadTo(message, 512));
  ASSERT_TRUE(read) << read.Error();
  EXPECT_EQ(read->className, "AuthSession");
  EXPECT_EQ(read->libraryName, kLibrary);
  ASSERT_NE(read->GetString("key"), nullptr);
  EXPECT_EQ(*read->GetString("key"), longKey);
  EXPECT_EQ(*read->GetString("data"), korean);
}

TEST(NrbfTest, NullAndEmptyStrings) {
  const Bytes message = Cat({
      kHeaderAndLibrary, kAuthSessionClass,
      Hex("0A"),                 // null takes no object id
      Hex("06 03000000 00"),     // the empty string
      Hex("0B"),
  });
  ASSERT_EQ(message.size(), 129u);
  EXPECT_EQ(Nrbf::Write(AuthSession(std::nullopt, "")), PadTo(message, 256));

  auto read = Nrbf::Read(message);
  ASSERT_TRUE(read) << read.Error();
  ASSERT_NE(read->GetString("key"), nullptr);
  EXPECT_FALSE(read->GetString("key")->has_value());
  // The fallback text makes the comparison fail if the string comes back as null.
  EXPECT_EQ(read->GetString("data")->value_or("null"), "");
}

TEST(NrbfTest, OptionGoldenBytes) {
  // 0B has three meanings here: the length 11 of effectScale, the type Single and the end of the
  // message. Primitive values follow the class record without a record byte of their own, so 1.0
  // is just 0000803F.
  const Bytes message = Cat({
      kHeaderAndLibrary,
      Hex("05 01000000 06"), Text("Option"), Hex("04000000"),
      Hex("03"), Text("bgm"), Hex("09"), Text("effectSnd"), Hex("08"), Text("bgmScale"), Hex("0B"), Text("effectScale"),
      Hex("00 00 00 00"),  // all primitives
      Hex("01 01 0B 0B"),  // Boolean, Boolean, Single, Single
      Hex("02000000"),
      Hex("01 00 0000803F 0000003F"),  // true, false, 1.0, 0.5
      Hex("0B"),
  });
  NrbfObject option{"Option", kLibrary, {}};
  option.AddBoolean("bgm", true).AddBoolean("effectSnd", false).AddSingle("bgmScale", 1.0f).AddSingle("effectScale", 0.5f);
  EXPECT_EQ(Nrbf::Write(option), PadTo(message, 256));

  auto read = Nrbf::Read(PadTo(message, 256));
  ASSERT_TRUE(read) << read.Error();
  EXPECT_EQ(read->GetBoolean("bgm"), true);
  EXPECT_EQ(read->GetBoolean("effectSnd"), false);
  EXPECT_EQ(read->GetSingle("bgmScale"), 1.0f);
  EXPECT_EQ(read->GetSingle("effectScale"), 0.5f);
  EXPECT_EQ(read->GetInt32("bgm"), std::nullopt);  // wrong type
  EXPECT_EQ(read->GetBoolean("missing"), std::nullopt);
}

TEST(NrbfTest, SaveBookActiInfoGoldenBytes) {
  // Integers take four little-endian bytes: 1234 is 04D2 and appears as D2040000. The type byte 08
  // is Int32.
  const Bytes message = Cat({
      kHeaderAndLibrary,
      Hex("05 01000000 10"), Text("SaveBookActiInfo"), Hex("03000000"),
      Hex("06"), Text("bookId"), Hex("06"), Text("unitId"), Hex("06"), Text("actiId"),
      Hex("00 00 00 08 08 08 02000000"),
      Hex("D2040000 FFFFFFFF 07000000"),  // 1234, -1, 7
      Hex("0B"),
  });
  NrbfObject info{"SaveBookActiInfo", kLibrary, {}};
  info.AddInt32("bookId", 1234).AddInt32("unitId", -1).AddInt32("actiId", 7);
  EXPECT_EQ(Nrbf::Write(info), PadTo(message, 256));

  auto read = Nrbf::Read(message);
  ASSERT_TRUE(read) << read.Error();
  EXPECT_EQ(read->GetInt32("bookId"), 1234);
  EXPECT_EQ(read->GetInt32("unitId"), -1);
  EXPECT_EQ(read->GetInt32("actiId"), 7);
}

TEST(NrbfTest, StreamGrowsByDoublingEvenForOneLongString) {
  // 730 bytes of message: the 600-byte string goes out in pieces of at most 256 bytes, so the
  // buffer doubles 256 -> 512 -> 1024 instead of jumping to the exact size.
  Bytes written = Nrbf::Write(AuthSession(std::string(600, 'k'), std::nullopt));
  EXPECT_EQ(written.size(), 1024u);
  // 121 bytes of shared records, 607 for the string with its id and length, 1 for the null and 1
  // for the end.
  EXPECT_EQ(Nrbf::Write(AuthSession(std::string(600, 'k'), std::nullopt), Nrbf::Padding::None).size(), 730u);
  auto read = Nrbf::Read(written);
  ASSERT_TRUE(read) << read.Error();
  EXPECT_EQ(read->GetString("key")->value_or(""), std::string(600, 'k'));
}

TEST(NrbfTest, ReadsAStringWrittenAsAReference) {
  // The formatter writes one string object used twice as a reference to its first record.
  const Bytes message = Cat({kHeaderAndLibrary, kAuthSessionClass, Hex("06 03000000 01"), Text("s"),
                             Hex("09 03000000"), Hex("0B")});
  auto read = Nrbf::Read(message);
  ASSERT_TRUE(read) << read.Error();
  EXPECT_EQ(*read->GetString("data"), "s");

  // No record defines id 7, so the reference cannot be resolved.
  const Bytes dangling = Cat({kHeaderAndLibrary, kAuthSessionClass, Hex("0A 09 07000000 0B")});
  EXPECT_FALSE(Nrbf::Read(dangling));
}

TEST(NrbfTest, EveryTruncationIsAnError) {
  NrbfObject option{"Option", kLibrary, {}};
  // One member of each kind used in these tests, so that cuts fall within all of them.
  option.AddBoolean("bgm", true).AddSingle("bgmScale", 0.25f).AddString("s", "text").AddInt32("n", 5);
  const Bytes message = Nrbf::Write(option, Nrbf::Padding::None);
  // The longest prefix lacks only the end byte 0B, and that too must count as truncated.
  for (size_t n = 0; n < message.size(); ++n) {
    Bytes cut(message.begin(), message.begin() + static_cast<std::ptrdiff_t>(n));
    auto read = Nrbf::Read(cut);
    EXPECT_FALSE(read) << "prefix of " << n << " bytes read";
  }
  EXPECT_TRUE(Nrbf::Read(message));
}

TEST(NrbfTest, MalformedRecordsAreErrors) {
  // Shows that the shared beginning is readable, so that a failure below can be put down to the
  // bytes a case changes.
  const Bytes good = Cat({kHeaderAndLibrary, kAuthSessionClass, Hex("0A 0A 0B")});
  ASSERT_TRUE(Nrbf::Read(good));
  struct Case {
    const char* what;
    Bytes bytes;
  };
  // FFFFFFFF07 encodes the length 2147483647 in five bytes; the over-long case sets the
  // continuation bit in its fifth byte too. FFFFFF7F is the same number as a plain member count,
  // with a single byte after it. In the nested case the value is null, so the declared type alone
  // must cause the refusal.
  const Case cases[] = {
      {"unknown record before the class", Cat({kHeaderAndLibrary, Hex("15 0B")})},
      {"unknown record for a string member", Cat({kHeaderAndLibrary, kAuthSessionClass, Hex("07 0A 0B")})},
      {"no header", Cat({Hex("0C 02000000 00 0B")})},
      {"version 2.0", Cat({Hex("00 01000000 FFFFFFFF 02000000 00000000 0B")})},
      {"no object", Cat({kHeaderAndLibrary, Hex("0B")})},
      {"string length past the end",
       Cat({kHeaderAndLibrary, kAuthSessionClass, Hex("06 03000000 FFFFFFFF07 0B")})},
      {"over-long length", Cat({kHeaderAndLibrary, kAuthSessionClass, Hex("06 03000000 FFFFFFFFFF01 0B")})},
      {"huge member count", Cat({kHeaderAndLibrary, Hex("05 01000000 01"), Text("C"), Hex("FFFFFF7F 0B")})},
      {"negative member count", Cat({kHeaderAndLibrary, Hex("05 01000000 01"), Text("C"), Hex("FFFFFFFF 0B")})},
      {"unknown library", Cat({Hex("00 01000000 FFFFFFFF 01000000 00000000"), kAuthSessionClass, Hex("0A 0A 0B")})},
      {"unsupported primitive (Double)",
       Cat({kHeaderAndLibrary, Hex("05 01000000 01"), Text("C"), Hex("01000000 01"), Text("d"),
            Hex("00 06 02000000 0000000000000000 0B")})},
      {"nested object member",
       Cat({kHeaderAndLibrary, Hex("05 01000000 01"), Text("C"), Hex("01000000 01"), Text("o"), Hex("02 02000000 0A 0B")})},
  };
  for (const Case& c : cases) {
    auto read = Nrbf::Read(c.bytes);
    EXPECT_FALSE(read) << c.what;
    EXPECT_FALSE(read.Error().empty()) << c.what;
  }
}

TEST(NrbfTest, WriteRefusesWhatTheFormatCannotCarry) {
  EXPECT_THROW(Nrbf::Write(NrbfObject{"", kLibrary, {}}), std::invalid_argument);
  EXPECT_THROW(Nrbf::Write(NrbfObject{"C", "", {}}), std::invalid_argument);
  // Adding a member with an empty name succeeds; the refusal comes from Write.
  NrbfObject unnamed{"C", kLibrary, {}};
  unnamed.AddInt32("", 1);
  EXPECT_THROW(Nrbf::Write(unnamed), std::invalid_argument);
}

}  // namespace
