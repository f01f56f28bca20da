/*
 * Drives the picture and sound cache against a loopback HTTPS server and checks what a download
 * leaves behind: the requests the server saw, the files in the cache folder and the version in the
 * save record. A download is a routine, so RunToEnd steps frames until it ends, and Download hands
 * back what its callback reported. The query of a picture's address is its version, so a changed
 * query is what makes a cached file stale. SetUp points static settings at the fixture's objects
 * and TearDown undoes them, since they would outlast the test.
 */
#include "ui/ImageCache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "app/SaveData.h"
#include "app/SoundManager.h"
#include "devserver/BookContent.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/codec/ZipArchive.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Sprite.h"
#include "engine/gui/Texture2D.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/EngineTest.h"
#include "engine/testing/Files.h"
#include "engine/web/WebClient.h"
#include "engine/web/WebRequest.h"
#include "net/Address.h"
#include "tests/support/HttpsServer.h"

namespace fs = std::filesystem;
using engine::Color32;
using engine::LogType;
using engine::Vector2;

namespace {

// One flat colour is enough to tell versions apart: PNG is lossless, so any pixel read back equals
// the colour exactly.
std::string Png(int width, int height, Color32 colour) {
  engine::Texture2D texture(width, height);
  texture.Fill(colour);
  const std::vector<std::uint8_t> bytes = texture.EncodeToPNG();
  return std::string(bytes.begin(), bytes.end());
}

std::shared_ptr<engine::Texture2D> Decode(const std::string& bytes) {
  auto texture = engine::Texture2D::FromImage(
      std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  // Bytes that are no picture decode to a placeholder texture; null lets the caller tell that from
  // a real picture.
  return texture->isPlaceholder() ? nullptr : texture;
}

const Color32 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

// An empty component that gives the routines an object to run on.
class Host : public engine::Behaviour {};

// The cache against a loopback HTTPS server, with its versions in a real save record.
class ImageCacheTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    server = std::make_unique<testsupport::HttpsServer>(dataDir() / "certs");
    // The test server's certificate comes from its own authority, so the client must know that
    // authority or the TLS handshake fails.
    engine::WebClient::Get().SetCaBundle(server->certificates().caCert);
    save = std::make_unique<SaveData>();
    ImageCache::saveDataSource = [this] { return save.get(); };
    host = engine::GameObject::Create("host")->AddComponent<Host>();
    Address::Init();
    // Read after Init. The code below appends names directly, as in cache + "cover.png", so the
    // path has to end in a separator.
    cache = Address::cacheImgPath;
  }
  void TearDown() override {
    // Cleared first, because the lambda holds this fixture and the static would keep it past the
    // test.
    ImageCache::saveDataSource = nullptr;
    engine::WebClient::Get().SetCaBundle({});
    EngineTest::TearDown();
    Address::Reset();
    // Stopped after the engine is torn down, so a download still under way does not lose its
    // server before its client.
    server.reset();
  }

  // The body moves into the handler and lives as long as the route. Serving a path again is how a
  // test changes the answer.
  void Serve(const std::string& path, std::string body, int status = 200) {
    server->Route(path, [body = std::move(body), status](const httplib::Request&, httplib::Response& res) {
      res.status = status;
      // Closes the connection with the reply, so no server thread is held by an idle one.
      res.set_header("Connection", "close");
      res.set_content(body, "image/png");
    });
  }
  std::size_t Fetches(const std::string& path) const {
    std::size_t n = 0;
    // The path leaves out the query, so fetches of "?v=1" and "?v=2" count together; the request's
    // target keeps it.
    for (const auto& r : server->Requests())
      if (r.path == path) ++n;
    return n;
  }

  void RunToEnd(engine::Routine routine) {
    const auto handle = host->StartRoutine(std::move(routine));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Replies come from a server in real time, so each frame is followed by a short sleep, and the
    // wall clock limits the wait to 20 seconds.
    while (handle.IsRunning() && std::chrono::steady_clock::now() < deadline) {
      StepFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A fatal failure leaves only this helper; the test that called it goes on.
    ASSERT_FALSE(handle.IsRunning()) << "the picture routine did not end";
  }
  // The outcome fnLoaded was told; none when it was not called.
  std::optional<bool> Download(const std::string& path, bool bCaching = true, engine::Image* image = nullptr,
                               bool isWord = false, const std::string& cachingName = "") {
    // The callback writes into this local by reference, so the routine must be over before the
    // function returns.
    std::optional<bool> loaded;
    RunToEnd(ImageCache::DownloadImage(server->Url(path), image, isWord, cachingName, bCaching,
                                       [&loaded](bool ok) { loaded = ok; }));
    return loaded;
  }

  std::optional<std::string> Recorded(const std::string& name) const {
    // A missing key gives nullopt, which keeps "no version" apart from an empty version text.
    if (!save->cachingData.ContainsKey(name)) return std::nullopt;
    return save->cachingData.GetStr(name);
  }
  std::string Cached(const std::string& name) const { return engine::testing::ReadBytes(cache + name); }
  Color32 CachedColour(const std::string& name) const {
    auto texture = Decode(Cached(name));
    // A file that does not decode gives Color32{}, so the caller's comparison reports it and no
    // null is dereferenced.
    return texture ? texture->GetPixel32(0, 0) : Color32{};
  }
  std::vector<std::string> CacheFiles() const {
    std::vector<std::string> out;
    // Folders are listed as well as files, and the order of a directory walk is unspecified, hence
    // the sort below.
    for (const auto& entry : fs::recursive_directory_iterator(cache))
      out.push_back(fs::relative(entry.path(), cache).string());
    std::sort(out.begin(), out.end());
    return out;
  }

  engine::Image* MakeImage(Vector2 size, bool active = true) {
    engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>("img");
    // The cast holds because the object was created with a RectTransform as its transform.
    static_cast<engine::RectTransform*>(go->transform())->SetSizeDelta(size);
    auto* image = go->AddComponent<engine::Image>();
    go->SetActive(active);
    return image;
  }

  std::unique_ptr<testsupport::HttpsServer> server;
  std::unique_ptr<SaveData> save;
  Host* host = nullptr;
  std::string cache;
};

TEST_F(ImageCacheTest, APictureWithoutAQueryIsFetchedOnceThenReadFromTheCache) {
  Serve("/img/cover.png", Png(4, 3, kRed));
  // Starts hidden, so the test can see that a successful download activates it.
  engine::Image* image = MakeImage({50, 50}, false);
  EXPECT_EQ(Download("/img/cover.png", true, image), true);
  EXPECT_EQ(Fetches("/img/cover.png"), 1u);
  EXPECT_TRUE(image->gameObject()->activeSelf()) << "a hidden image is shown";
  ASSERT_TRUE(image->sprite());
  EXPECT_EQ(image->sprite()->size(), Vector2(4, 3));
  EXPECT_EQ(image->sprite()->pivot(), Vector2(0.5f, 0.5f));
  EXPECT_EQ(image->sprite()->pixelsPerUnit(), 100.0f);
  EXPECT_EQ(CachedColour("cover.png"), kRed) << "cached as a PNG";
  EXPECT_FALSE(Recorded("cover.png")) << "no query, no version";

  engine::Image* again = MakeImage({50, 50});
  // Without a query there is no version to compare, so the file's presence is enough and the
  // request count stays at 1.
  EXPECT_EQ(Download("/img/cover.png", true, again), true);
  EXPECT_EQ(Fetches("/img/cover.png"), 1u);
  ASSERT_TRUE(again->sprite());
  EXPECT_EQ(again->sprite()->texture()->GetPixel32(0, 0), kRed);
}

// An address from a reply (a portrait, a cover) that names a file of the device, or any scheme but
// http(s), is not fetched: the picture stays as it was and nothing is cached.
TEST_F(ImageCacheTest, OnlyWebAddressesAreFetched) {
  const fs::path local = dataDir() / "secret.png";
  engine::testing::WriteBytes(local.string(), Png(2, 2, kRed));
  const std::string fileUrl = engine::WebRequest::FileUrl(local);
  // Besides the file address there are an upper-case scheme, a scheme other than http(s) and a
  // bare name with no scheme at all.
  for (const std::string& uri : std::vector<std::string>{fileUrl, "FILE://" + local.string(), "ftp://127.0.0.1/secret.png", "secret.png"}) {
    SCOPED_TRACE(uri);
    engine::Image* image = MakeImage({50, 50});
    std::optional<bool> loaded;
    // Called directly, because the Download helper would put the server's address in front.
    RunToEnd(ImageCache::DownloadImage(uri, image, false, "", true, [&loaded](bool ok) { loaded = ok; }));
    EXPECT_EQ(loaded, false);
    EXPECT_FALSE(image->sprite());
    EXPECT_FALSE(fs::exists(fs::path(cache) / "secret.png"));
  }
  Serve("/img/secret.png", Png(2, 2, kRed));
  EXPECT_EQ(Download("/img/secret.png"), true) << "a web address of the same name is fetched";
}

TEST_F(ImageCacheTest, ANewQueryFetchesAgainAndReplacesTheFile) {
  Serve("/img/cover.png", Png(2, 2, kRed));
  EXPECT_EQ(Download("/img/cover.png?v=1"), true);
  // The same query matches the recorded version, so this show is served from the file.
  EXPECT_EQ(Download("/img/cover.png?v=1"), true);
  EXPECT_EQ(Fetches("/img/cover.png"), 1u);
  EXPECT_EQ(Recorded("cover.png"), "v=1");

  Serve("/img/cover.png", Png(2, 2, kGreen));
  EXPECT_EQ(Download("/img/cover.png?v=2"), true);
  EXPECT_EQ(Fetches("/img/cover.png"), 2u);
  EXPECT_EQ(Recorded("cover.png"), "v=2");
  EXPECT_EQ(CachedColour("cover.png"), kGreen);
  EXPECT_EQ(server->Requests().back().target, "/img/cover.png?v=2");
  // A newly made SaveData has to load the stored record, so this sees more than the live object in
  // memory.
  EXPECT_EQ(SaveData().cachingData.GetStr("cover.png"), "v=2") << "the save record was saved";
}

// The version is recorded only once the new file is written: after a failed fetch the old file
// is not taken for the new version, and the next show fetches again.
TEST_F(ImageCacheTest, AFailedFetchKeepsTheOldVersionSoTheNextShowFetchesAgain) {
  Serve("/img/cover.png", Png(2, 2, kRed));
  engine::Image* image = MakeImage({10, 10});
  ASSERT_EQ(Download("/img/cover.png?v=1", true, image), true);
  // Kept to compare the sprite itself later: a failed fetch must not swap it, not even for an
  // equal one.
  const auto shown = image->sprite();

  // A server error, a missing file, and a reply with status 200 whose body is no picture. The last
  // one shows that the body must be decoded before a file or version is replaced.
  const struct {
    int status;
    std::string body;
  } failures[] = {{500, "oops"}, {404, ""}, {200, "these bytes are no picture"}};
  for (const auto& failure : failures) {
    Serve("/img/cover.png", failure.body, failure.status);
    EXPECT_EQ(Download("/img/cover.png?v=2", true, image), false) << failure.status << failure.body;
    EXPECT_EQ(Recorded("cover.png"), "v=1");
    EXPECT_EQ(CachedColour("cover.png"), kRed);
    EXPECT_EQ(image->sprite(), shown) << "the image keeps what it showed";
  }

  Serve("/img/cover.png", Png(2, 2, kBlue));
  EXPECT_EQ(Download("/img/cover.png?v=2", true, image), true);
  EXPECT_EQ(Recorded("cover.png"), "v=2");
  EXPECT_EQ(CachedColour("cover.png"), kBlue);
  EXPECT_EQ(log_->Count(LogType::Error), 0);
}

TEST_F(ImageCacheTest, WithoutCachingEveryShowFetchesAndNothingIsKept) {
  Serve("/img/p.png", Png(2, 2, kRed));
  EXPECT_EQ(Download("/img/p.png?v=1", false), true);
  EXPECT_EQ(Download("/img/p.png?v=1", false), true);
  EXPECT_EQ(Fetches("/img/p.png"), 2u);
  EXPECT_TRUE(CacheFiles().empty());
  EXPECT_FALSE(Recorded("p.png"));
}

TEST_F(ImageCacheTest, ADamagedCacheFileIsFetchedAgain) {
  Serve("/img/cover.png", Png(2, 2, kGreen));
  ASSERT_EQ(Download("/img/cover.png?v=1"), true);
  // The recorded version still matches the query, so only decoding the file can reveal the damage.
  engine::testing::WriteBytes(cache + "cover.png", "damaged");
  EXPECT_EQ(Download("/img/cover.png?v=1"), true);
  EXPECT_EQ(Fetches("/img/cover.png"), 2u);
  EXPECT_EQ(CachedColour("cover.png"), kGreen);
}

// A cover wider or taller than 4096 is refused before it is decoded, whatever the app's general
// bound; one at the bound is shown.
TEST_F(ImageCacheTest, ACoverWithASideAbove4096IsNotShown) {
  // One pixel high, so the picture passes the limit on a single side with very few pixels: it is
  // the side that counts, not the area.
  Serve("/img/wide.png", Png(4097, 1, kGreen));
  Serve("/img/edge.png", Png(4096, 1, kGreen));
  engine::Image* image = MakeImage({10, 10});
  EXPECT_EQ(Download("/img/wide.png", false, image), false);
  EXPECT_TRUE(log_->Contains("too large", engine::LogType::Warning));
  EXPECT_EQ(Download("/img/edge.png", false, image), true);
}

TEST_F(ImageCacheTest, WordPicturesAndGivenNamesLieWhereAsked) {
  Serve("/img/apple.jpg", Png(2, 2, kRed));
  EXPECT_EQ(Download("/img/apple.jpg?v=3", true, nullptr, true), true);
  // A given name replaces the file name but keeps the address's extension, so "fruit" becomes
  // "fruit.jpg".
  EXPECT_EQ(Download("/img/apple.jpg?v=3", true, nullptr, false, "fruit"), true);
  EXPECT_EQ(CacheFiles(), (std::vector<std::string>{"fruit.jpg", "words", "words/apple.jpg"}));
  EXPECT_EQ(CachedColour("words/apple.jpg"), kRed) << "PNG inside whatever the name says";
  // The version is kept under the bare file name, without the "words/" folder.
  EXPECT_EQ(Recorded("apple.jpg"), "v=3");
}

// Cache names come from addresses: one that is no plain file name is shown but never cached,
// and never gets a version.
TEST_F(ImageCacheTest, AnAddressWithoutAPlainFileNameIsNotCached) {
  // This address ends in a slash, so the file name is empty.
  Serve("/img/", Png(2, 2, kRed));
  Serve("/", Png(2, 2, kRed));  // "/img/.." is sent as "/"
  Serve("/img/x.png", Png(2, 2, kRed));
  engine::Image* image = MakeImage({10, 10});
  EXPECT_EQ(Download("/img/?v=1", true, image), true);
  ASSERT_TRUE(image->sprite());
  Download("/img/..?v=1");
  Download("/img/x.png", true, nullptr, false, "../escape");
  EXPECT_TRUE(CacheFiles().empty());
  // The cache path ends in a separator, so the first parent_path strips only that and the second
  // gives the folder above, where "../escape.png" would land.
  EXPECT_FALSE(fs::exists(fs::path(cache).parent_path().parent_path() / "escape.png"));
  EXPECT_EQ(save->cachingData.Count(), 0u);
  EXPECT_TRUE(log_->Contains("is not cached", LogType::Warning));
}

TEST_F(ImageCacheTest, SplitsAddressesIntoBaseNameAndVersion) {
  // The query must be cut off before the last slash is looked for: "c.png?a/b" gives the name
  // "c.png" and the version "a/b", not the name "b".
  const struct {
    const char* uri;
    const char* base;
    const char* name;
    const char* version;
    // True for "c.png?" as well, whose version is empty, so this flag and not the text tells
    // whether there was a query.
    bool hasVersion;
  } cases[] = {
      {"https://h/a/b/c.png?v=2&x=1", "https://h/a/b/", "c.png", "v=2&x=1", true},
      {"https://h/c.png", "https://h/", "c.png", "", false},
      {"https://h/c.png?", "https://h/", "c.png", "", true},
      {"c.png?a/b", "", "c.png", "a/b", true},
      {"https://h/s/c.png?sig=a/b/c", "https://h/s/", "c.png", "sig=a/b/c", true},
      {"https://h/dir/", "https://h/dir/", "", "", false},
  };
  for (const auto& c : cases) {
    const ImageCache::UriParts parts = ImageCache::SplitUri(c.uri);
    EXPECT_EQ(parts.base, c.base) << c.uri;
    EXPECT_EQ(parts.name, c.name) << c.uri;
    EXPECT_EQ(parts.version, c.version) << c.uri;
    EXPECT_EQ(parts.hasVersion, c.hasVersion) << c.uri;
  }
}

TEST(ImageCacheFitTest, FitsTheWidgetToThePicture) {
  // In these rows the fixed side takes the picture's shorter side, capped by the widget or by
  // maxSize when set, and the other side keeps the ratio. For 1000x500 fixed by height, 500 is
  // capped to 300, giving 600x300; with a maxSize height of 80 it is 160x80. The free side may
  // thus exceed the widget.
  const struct {
    Vector2 widget, texture, maxSize;
    // When set, the picture's shape picks the fixed side and the type passed in has no say.
    bool autoFix;
    SizeFixType type;
    Vector2 expected;
  } cases[] = {
      {{300, 300}, {200, 100}, {0, 0}, false, SizeFixType::VFIX, {200, 100}},
      {{300, 300}, {200, 100}, {0, 0}, false, SizeFixType::HFIX, {100, 50}},
      {{300, 300}, {200, 100}, {0, 0}, true, SizeFixType::VFIX, {100, 50}},   // landscape: HFIX
      {{300, 300}, {100, 200}, {0, 0}, true, SizeFixType::HFIX, {50, 100}},   // portrait: VFIX
      {{300, 300}, {1000, 500}, {0, 0}, false, SizeFixType::VFIX, {600, 300}},
      {{300, 300}, {1000, 500}, {120, 80}, false, SizeFixType::VFIX, {160, 80}},
      {{300, 300}, {200, 100}, {0, 0}, false, SizeFixType::NONE, {300, 300}},
  };
  for (const auto& c : cases) {
    const Vector2 size = ImageCache::FitSize(c.widget, c.texture, c.maxSize, c.autoFix, c.type);
    EXPECT_FLOAT_EQ(size.x, c.expected.x) << c.texture.x << "x" << c.texture.y;
    EXPECT_FLOAT_EQ(size.y, c.expected.y) << c.texture.x << "x" << c.texture.y;
  }
}

TEST_F(ImageCacheTest, ALocalPictureIsShownFittedIntoTheWidget) {
  const std::string path = (dataDir() / "book/pic.png").string();
  fs::create_directories(dataDir() / "book");
  engine::testing::WriteBytes(path, Png(200, 100, kGreen));
  engine::Image* image = MakeImage({300, 300});
  int failed = 0;
  // Vector2() sets no maximum. As in the first row of the fit table, the shorter side of 100 is
  // below 300, so the widget becomes 200x100.
  RunToEnd(ImageCache::SetDownLoadedImage(path, image, Vector2(), false, SizeFixType::VFIX, [&failed] { ++failed; }));
  EXPECT_EQ(failed, 0);
  EXPECT_TRUE(image->gameObject()->activeSelf());
  EXPECT_EQ(image->rectTransform()->rect().size(), Vector2(200, 100));
  ASSERT_TRUE(image->sprite());
  EXPECT_EQ(image->sprite()->texture()->GetPixel32(0, 0), kGreen);
}

TEST_F(ImageCacheTest, ALocalFileThatIsNoPictureLeavesTheImageHidden) {
  const std::string broken = (dataDir() / "broken.png").string();
  engine::testing::WriteBytes(broken, "PNG? no");
  for (const std::string& path : {broken, (dataDir() / "missing.png").string()}) {
    // Starts active, so the check below proves that a failure hides it. A failed DownloadImage, by
    // contrast, leaves the image as it was.
    engine::Image* image = MakeImage({300, 300});
    int failed = 0;
    RunToEnd(ImageCache::SetDownLoadedImage(path, image, [&failed] { ++failed; }));
    EXPECT_EQ(failed, 1) << path;
    EXPECT_FALSE(image->gameObject()->activeSelf()) << path;
    EXPECT_FALSE(image->sprite()) << path;
    EXPECT_EQ(image->rectTransform()->rect().size(), Vector2(300, 300)) << path;
  }
  EXPECT_EQ(log_->Count(LogType::Error), 0);
}

// A real Ogg Vorbis narration of three seconds, as the sample packages carry.
std::string Narration(const fs::path& folder) {
  devserver::BookContent content(folder);
  for (const devserver::SampleCourse& course : content.courses())
    for (const devserver::SampleUnit& unit : course.units) {
      // Three sentences make the three seconds the tests expect.
      if (unit.sentences.size() != 3) continue;  // one second per sentence
      auto archive = engine::ZipArchive::Open(content.PackageFile(course));
      // Testing archive in the condition skips the loop when the package did not open, and the
      // search goes on with the next unit.
      for (std::size_t i = 0; archive && i < archive->EntryCount(); ++i)
        if (archive->Entries()[i].name == unit.sound) {
          auto bytes = archive->ReadEntry(i, 1 << 20);
          // A failed read gives an empty string, as does finding no suitable unit, so a caller
          // must check for empty before relying on the sound.
          return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
        }
    }
  return {};
}

TEST_F(ImageCacheTest, SoundsAreLoadedAsOggAndPlayedForTheirLength) {
  const std::string ogg = Narration(dataDir() / "content");
  ASSERT_FALSE(ogg.empty());
  Serve("/snd/unit1.ogg", ogg);
  SoundManager* sound = SoundManager::instance();
  // No real length is negative, so -1 shows that the callback has not run.
  float length = -1;
  // Only the ".ogg" route exists: the ".mp3" ending is swapped before the request goes out, while
  // the query stays.
  RunToEnd(ImageCache::DownloadSound(server->Url("/snd/unit1.mp3?v=2"), [&length](float l) { length = l; }, false, 0, 0));
  EXPECT_NEAR(length, 3.0f, 0.05f);
  EXPECT_EQ(server->Requests().back().target, "/snd/unit1.ogg?v=2");
  EXPECT_FALSE(sound->soundSource().isPlaying()) << "loaded, not played";

  // Engine time, because stepped frames need not last as long on the wall clock.
  const double before = engine().time();
  bool rangePlayed = false;
  float playedClipLength = 0;
  // The range from 1.0 to 1.5 lasts 0.5 seconds, and that is the length reported, not the three
  // seconds of the whole clip.
  const auto handle = host->StartRoutine(ImageCache::DownloadSound(
      server->Url("/snd/unit1.ogg"), [&length](float l) { length = l; }, true, 1.0f, 1.5f));
  // The range is over once the routine has ended, so playback has to be observed between frames
  // and noted as it happens.
  ASSERT_TRUE(StepUntil([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (sound->isRangePlaying() && sound->soundSource().clip()) {
      rangePlayed = true;
      playedClipLength = sound->soundSource().clip()->length();
    }
    return !handle.IsRunning();
  }));
  EXPECT_FLOAT_EQ(length, 0.5f);
  EXPECT_TRUE(rangePlayed) << "the range plays on the sound channel";
  EXPECT_NEAR(playedClipLength, 3.0f, 0.05f);
  EXPECT_GE(engine().time() - before, 0.5) << "waits for the range to play";

  // A sound already in the cache's sound folder is read from there.
  fs::create_directories(cache + "sounds");
  engine::testing::WriteBytes(cache + "sounds/local.ogg", ogg);
  // No route serves this address, so a length of three seconds can come only from the file.
  RunToEnd(ImageCache::DownloadSound(server->Url("/snd/local.ogg"), [&length](float l) { length = l; }, false, 0, 0));
  EXPECT_NEAR(length, 3.0f, 0.05f);
  EXPECT_EQ(Fetches("/snd/local.ogg"), 0u);
}

TEST_F(ImageCacheTest, ASoundThatCannotBeLoadedReportsZero) {
  Serve("/snd/bad.ogg", "not vorbis");
  Serve("/snd/gone.ogg", "", 404);
  // The first arrives with status 200 and fails when decoded; the second fails by its status.
  for (const char* path : {"/snd/bad.ogg", "/snd/gone.ogg"}) {
    float length = -1;
    // Playing is asked for here, yet the routine must still end and report 0 when there is nothing
    // to play.
    RunToEnd(ImageCache::DownloadSound(server->Url(path), [&length](float l) { length = l; }, true, 0, 0));
    EXPECT_EQ(length, 0.0f) << path;
  }
  EXPECT_EQ(log_->Count(LogType::Error), 0);
}

// Sound addresses come from replies too: one that is no web address is not read, unless the
// sound lies in the cache's own folder; a web address is one whatever the case of its scheme.
TEST_F(ImageCacheTest, SoundsAndPicturesAreFetchedOnlyFromWebAddresses) {
  const fs::path local = dataDir() / "private";
  fs::create_directories(local);
  // A genuine sound, so that a length of 0 points to the refused address and not to bytes that do
  // not decode.
  engine::testing::WriteBytes((local / "secret.ogg").string(), Narration(dataDir() / "content"));
  for (const std::string& address :
       {engine::WebRequest::FileUrl(local / "secret.ogg"), (local / "secret.ogg").string()}) {
    float length = -1;
    RunToEnd(ImageCache::DownloadSound(address, [&length](float l) { length = l; }, false, 0, 0));
    EXPECT_EQ(length, 0.0f) << address;
  }
  Serve("/img/web.png", Png(2, 2, kGreen));
  std::string upper = server->Url("/img/web.png");
  // The first 5 characters are "https"; schemes ignore case, so this is still the same address.
  upper.replace(0, 5, "HTTPS");
  engine::Image* image = MakeImage({50, 50});
  std::optional<bool> loaded;
  RunToEnd(ImageCache::DownloadImage(upper, image, false, "", false, [&loaded](bool ok) { loaded = ok; }));
  EXPECT_EQ(loaded, true);
  EXPECT_EQ(log_->Count(LogType::Error), 0);
}

}  // namespace

#include "ui/UIComponent.h"

namespace {

// A screen's picture download is the screen's routine: it ends with the screen, and a reply that
// comes later touches nothing.
TEST_F(ImageCacheTest, AScreensDownloadStopsWhenTheScreenGoes) {
  server->Route("/slow.png", [](const httplib::Request&, httplib::Response& res) {
    // Holds the reply back long enough for the screen to be destroyed while the request is open.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    res.set_content("not reached", "image/png");
  });
  auto* screen = engine::GameObject::CreateWith<engine::RectTransform>("screen")->AddComponent<UIComponent>();
  engine::Image* image = MakeImage({10, 10});
  // The reply's body is no picture, but a failed download calls back too, so a late reply would
  // still turn this true.
  bool called = false;
  auto handle = screen->DownloadImage(server->Url("/slow.png"), image, false, "", true, [&](bool) { called = true; });
  EXPECT_TRUE(handle.IsRunning());
  engine::Destroy(screen->gameObject());
  // Destroying takes effect as frames run, and the routine ends with its owner.
  StepFrames(2);
  EXPECT_FALSE(handle.IsRunning());
  // Longer than the server's 300 ms delay, so the reply has been sent by now and the next frames
  // would deliver it if anything still listened.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  StepFrames(3);
  EXPECT_FALSE(called);
  EXPECT_FALSE(Recorded("slow.png"));
}

}  // namespace
