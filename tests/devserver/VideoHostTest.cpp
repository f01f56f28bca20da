/*
 * Tests the video host inside the dev server, and the activity rows that point the app to its
 * videos. The host tests start a server with a known token, fetch metadata, files and stills over
 * HTTP, and decode what arrives to prove that it is real media. Two tests use VideoHost directly,
 * without a server, to check lengths and when files are made again. The row tests send watch logs
 * and results, then read the video list back; the server keeps those per user, so each expected
 * row depends on the calls before it.
 */
#include "devserver/VideoHost.h"

#include "devserver/ActivityCalls.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/gui/Texture2D.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoStream.h"
#include "tests/devserver/DevServerFixture.h"

namespace devtest {
namespace {

using devserver::VideoHost;

// Given to the server in Options and sent by Fetch, so both sides agree unless a test changes one
// of them.
constexpr std::string_view kVideoToken = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";

class VideoHostTest : public DevServerTest {
 protected:
  // Static because it runs in the constructor's initializer list, before the base class exists.
  static devserver::Server::Options Options() {
    auto o = TestOptions();
    o.videoToken = std::string(kVideoToken);
    o.videoFolder = SharedVideoFolder();
    return o;
  }
  VideoHostTest() : DevServerTest(Options()) {}

  // An empty authorization leaves the header out entirely. The headers are taken by value, so
  // adding one does not touch the caller's set.
  Reply Fetch(const std::string& path, const std::string& authorization = "Bearer " + std::string(kVideoToken),
              httplib::Headers headers = {}) {
    if (!authorization.empty()) headers.emplace("Authorization", authorization);
    return From(Client()->Get(path.c_str(), headers));
  }

  // Decodes a downloaded rendition's header.
  static engine::VideoInfo InfoOf(const std::string& bytes, const std::string& name) {
    // The decoder is given a file here, so the bytes go to disk first. Callers pass a different
    // name per rendition so that one does not overwrite the other.
    const auto path = DataFolder() / name;
    engine::testing::WriteBytes(path.string(), bytes);
    engine::VideoDecoder d(engine::VideoStream::OpenFile(path));
    // EXPECT and not ASSERT, since gtest's ASSERT macros return without a value and cannot be used
    // in a function that returns one.
    EXPECT_TRUE(d.Open()) << d.error();
    return d.info();
  }
};

TEST_F(VideoHostTest, TheApiAnswersOnlyTheBearerToken) {
  struct Case {
    const char* what;
    std::string path;
    std::string authorization;
    int status;
  };
  const std::string right = "Bearer " + std::string(kVideoToken);
  // Without the right header the answer is 401 even for a video that exists; 404 appears only once
  // the token is accepted. The last path decodes to "../../store.db", which must be treated as an
  // unknown video and not as a way through the folders.
  const Case cases[] = {
      {"sign-in check", "/video-host/api/me", right, 200},
      {"no header", "/video-host/api/me", "", 401},
      {"another token", "/video-host/api/me", "Bearer 00000000000000000000000000000000", 401},
      {"the token without its scheme", "/video-host/api/me", std::string(kVideoToken), 401},
      {"the token in the query", "/video-host/api/me?access_token=" + std::string(kVideoToken), "", 401},
      {"metadata without the token", "/video-host/api/videos/100001", "", 401},
      {"a file without the token", "/video-host/api/files/100001/360.mp4", "", 401},
      {"unknown video", "/video-host/api/videos/123", right, 404},
      {"not a number", "/video-host/api/videos/abc", right, 404},
      {"unknown height", "/video-host/api/files/100001/480.mp4", right, 404},
      {"a path outside", "/video-host/api/files/..%2F..%2Fstore.db/360.mp4", right, 404},
  };
  for (const auto& c : cases) EXPECT_EQ(Fetch(c.path, c.authorization).status, c.status) << c.what;
}

TEST_F(VideoHostTest, MetadataNamesBothRenditionsAndTheirFilesPlay) {
  const Reply meta = Fetch("/video-host/api/videos/100002");
  ASSERT_EQ(meta.status, 200) << meta.body;
  // The tolerance of 0.05 s is one and a half frames at 30 frames a second.
  EXPECT_NEAR(Number(meta.json.Find("duration")), 4.0, 0.05);
  EXPECT_EQ(Number(meta.json.Find("frame_rate")), 30);
  const auto* list = meta.json.Find("renditions");
  ASSERT_TRUE(list && list->IsArray());
  ASSERT_EQ(list->Size(), 2u);
  // Heights and widths are paired by index, so the list must come in rising order: 640x360 first,
  // then 1280x720.
  const int heights[] = {360, 720};
  const int widths[] = {640, 1280};
  for (std::size_t i = 0; i < 2; ++i) {
    const auto& r = (*list)[i];
    EXPECT_EQ(Number(r.Find("height")), heights[i]);
    const std::string url = Text(r.Find("url"));
    // Searching backwards from position 0 can match only at the start, so this means "begins with
    // the origin". The URL is absolute while Fetch takes a path, so the origin is cut off next.
    ASSERT_EQ(url.rfind(server.origin(), 0), 0u) << url;
    const Reply file = Fetch(url.substr(server.origin().size()));
    ASSERT_EQ(file.status, 200);
    EXPECT_EQ(file.headers.find("Content-Type")->second, "video/mp4");
    const auto info = InfoOf(file.body, "got" + std::to_string(heights[i]) + ".mp4");
    EXPECT_EQ(info.width, widths[i]);
    EXPECT_EQ(info.height, heights[i]);
    EXPECT_TRUE(info.hasAudio);
  }
}

TEST_F(VideoHostTest, FilesAnswerRanges) {
  const std::string path = "/video-host/api/files/100003/360.mp4";
  const Reply whole = Fetch(path);
  ASSERT_EQ(whole.status, 200);
  struct Case {
    std::string range;
    std::size_t from, length;
  };
  const std::size_t size = whole.body.size();
  // Both ends of a range are included, so 0-99 is 100 bytes. "-50" asks for the last 50 bytes, and
  // an open end runs to the end of the file.
  const Case cases[] = {{"bytes=0-99", 0, 100},
                        {"bytes=1000-1999", 1000, 1000},
                        {"bytes=-50", size - 50, 50},
                        {"bytes=" + std::to_string(size - 10) + "-", size - 10, 10}};
  for (const auto& c : cases) {
    const Reply part = Fetch(path, "Bearer " + std::string(kVideoToken), {{"Range", c.range}});
    EXPECT_EQ(part.status, 206) << c.range;
    EXPECT_EQ(part.body, whole.body.substr(c.from, c.length)) << c.range;
    // The last offset is from + length - 1: for 1000 bytes from 1000 the header reads "bytes
    // 1000-1999/" and then the size of the whole file, not of the part.
    EXPECT_EQ(part.headers.find("Content-Range")->second, "bytes " + std::to_string(c.from) + "-" +
                                                              std::to_string(c.from + c.length - 1) + "/" +
                                                              std::to_string(size));
  }
  // The last byte sits at size - 1, so a range starting at size has nothing to deliver.
  const Reply past = Fetch(path, "Bearer " + std::string(kVideoToken), {{"Range", "bytes=" + std::to_string(size) + "-"}});
  EXPECT_EQ(past.status, 416);
}

TEST_F(VideoHostTest, StillsArePublicAndNamedByTheContentRowOrTheVideoId) {
  struct Case {
    std::string path;
    int status;
  };
  // The vimeo path takes a content row such as 9001, the youtube path a video id such as 100002.
  // Swapping the two kinds of number gives 404.
  const Case cases[] = {
      {"/video-host/still/vimeo/9001_640.jpg", 200},
      {"/video-host/still/youtube/100002/0.jpg", 200},
      {"/video-host/still/vimeo/100001_640.jpg", 404},  // a video id is not a content row
      {"/video-host/still/vimeo/9001_1280.jpg", 404},
      {"/video-host/still/youtube/9001/0.jpg", 404},
  };
  for (const auto& c : cases) {
    // The empty authorization sends no token, which is what shows that stills are open to
    // everyone.
    const Reply r = Fetch(c.path, "");
    ASSERT_EQ(r.status, c.status) << c.path;
    // A refused request has no picture to decode.
    if (c.status != 200) continue;
    EXPECT_EQ(r.headers.find("Content-Type")->second, "image/jpeg");
    const auto still = engine::Texture2D::FromImage(
        std::span(reinterpret_cast<const std::uint8_t*>(r.body.data()), r.body.size()));
    EXPECT_EQ(still->width(), 640) << c.path;
    EXPECT_EQ(still->height(), 360) << c.path;
  }
}

TEST_F(VideoHostTest, ControlsSetTheTokenAndCutAFile) {
  // The new token takes effect at once on the running server, and the one Fetch sends by default
  // stops working.
  ASSERT_EQ(Get("/__control/video_token?token=abc").status, 200);
  EXPECT_EQ(Fetch("/video-host/api/me").status, 401);
  EXPECT_EQ(Fetch("/video-host/api/me", "Bearer abc").status, 200);
  // Put back because the fetches below use the default header again.
  ASSERT_EQ(Get("/__control/video_token?token=" + std::string(kVideoToken)).status, 200);

  // The cut applies to one rendition of one video: the 360 file shrinks to 5000 bytes while the
  // 720 file keeps its length.
  ASSERT_EQ(Get("/__control/video_truncate?id=100001&height=360&bytes=5000").status, 200);
  EXPECT_EQ(Fetch("/video-host/api/files/100001/360.mp4").body.size(), 5000u);
  EXPECT_GT(Fetch("/video-host/api/files/100001/720.mp4").body.size(), 5000u);
  EXPECT_EQ(Get("/__control/video_truncate?id=100001&height=360").status, 400);
  // Lifts the cut, so the next fetch gets more than 5000 bytes again.
  server.ResetControls();
  EXPECT_GT(Fetch("/video-host/api/files/100001/360.mp4").body.size(), 5000u);
}

TEST(VideoHostFilesTest, TheFilesHaveTheLengthsTheContentRowsReport) {
  VideoHost host(SharedVideoFolder(), "t");
  // The length reported in the content rows and the length of the media come from different
  // classes. If they drifted apart, the end of a video would no longer match the row's
  // content_length.
  for (const auto& video : VideoHost::Samples())
    EXPECT_EQ(host.Length(video.videoId), devserver::ActivityCalls::VideoLength(video)) << video.videoId;
}

TEST(VideoHostFilesTest, MadeOnlyWhenMissingOrChanged) {
  // A folder of its own and not the shared one, because this test deletes and alters files that
  // other tests play.
  engine::testing::TempFolder folder;
  const auto file = [&](const char* name) { return folder.path() / "100003" / name; };
  {
    VideoHost host(folder.path(), "t");
    ASSERT_TRUE(host.Rendition(100003, 720));
  }
  const auto made = std::filesystem::last_write_time(file("720.mp4"));
  // Lets the clock move on, so that a file written again gets a visibly different time and cannot
  // pass for the kept one.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  {
    // A new host on the same folder remembers nothing in memory, so it has to judge by the files
    // it finds.
    VideoHost again(folder.path(), "t");
    again.Rendition(100003, 360);
    EXPECT_EQ(std::filesystem::last_write_time(file("720.mp4")), made) << "kept as it was";
    std::filesystem::remove(file("still.jpg"));
    again.Still(100003);
    EXPECT_TRUE(std::filesystem::exists(file("still.jpg"))) << "made again when missing";
  }
  // Taken again, so that the last check measures only what happens after the description is
  // altered.
  const auto second = std::filesystem::last_write_time(file("720.mp4"));
  // made.txt holds the description the files were made from. Any other text there marks them as
  // out of date.
  engine::testing::WriteBytes(file("made.txt").string(), "an older description\n");
  VideoHost changed(folder.path(), "t");
  // Asks for the 360 file while the 720 file's time is compared: a changed description renews the
  // video's other rendition too, not just the one requested.
  changed.Rendition(100003, 360);
  EXPECT_NE(std::filesystem::last_write_time(file("720.mp4")), second) << "made again when the description changed";
}

}  // namespace
}  // namespace devtest

namespace devtest {
namespace {

using VideoRowsTest = DevServerTest;

// Course 101, unit 4: entry 42 is the lecture (two videos), 43 the story video (one).
TEST_F(VideoRowsTest, RowsNameTheHostsVideosAndWhatWasWatched) {
  const auto rows = [&](int acti) {
    const Reply r = Call("/quendle/video", "user_id=7&course_id=101&unit_no=4&lang_code=ko&activity_id=" + std::to_string(acti));
    EXPECT_EQ(r.code(), 0) << r.body;
    const auto* list = r.data().Find("video_list");
    std::vector<std::vector<double>> out;  // content_seq, video_id, content_length, play_time, play_length
    // A missing list yields no rows, so the comparison fails with a readable difference instead of
    // a crash.
    for (std::size_t i = 0; list && i < list->Size(); ++i) {
      const auto& v = (*list)[i];
      // video_id arrives as text while the other columns are numbers, hence the conversion to fit
      // one table of doubles.
      out.push_back({Number(v.Find("content_seq")), std::stod(Text(v.Find("video_id"))), Number(v.Find("content_length")),
                     Number(v.Find("play_time")), Number(v.Find("play_length"))});
    }
    return out;
  };
  using Rows = std::vector<std::vector<double>>;
  EXPECT_EQ(rows(42), (Rows{{9002, 100002, 4, 0, 0}, {9003, 100003, 3, 0, 0}}));
  EXPECT_EQ(rows(43), (Rows{{9001, 100001, 5, 0, 0}}));

  // Reports seconds watched: log_value1 is the content_seq of the row and log_value2 the seconds.
  const auto log = [&](int seq, int seconds) {
    EXPECT_EQ(Call("/ZDConfig/send_log", "user_id=7&log_type=9&log_value1=" + std::to_string(seq) +
                                             "&log_value2=" + std::to_string(seconds) + "&log_value3=&log_value4=")
                  .code(),
              0);
  };
  log(9002, 3);
  log(9001, 2);
  // Only 9002 changes here; 9001 belongs to entry 43 and shows up there.
  EXPECT_EQ(rows(42), (Rows{{9002, 100002, 4, 3, 0}, {9003, 100003, 3, 0, 0}}));
  log(9002, 3);  // kept below the length
  EXPECT_EQ(Call("/ZDConfig/send_log", "user_id=7&log_type=3&log_value1=9003&log_value2=3000").code(), 0)
      << "the milliseconds log adds nothing";
  // Logs add up: 3 + 3 = 6 is held at the length of 4, where replacing the old value would have
  // left 3. 9003 stays at 0 although the type 3 log named it.
  EXPECT_EQ(rows(42), (Rows{{9002, 100002, 4, 4, 0}, {9003, 100003, 3, 0, 0}}));

  // Saves a result for an entry, not for a single video. The same number goes out as score and
  // study_point.
  const auto result = [&](int acti, const char* type, int score) {
    const std::string s = std::to_string(score);
    EXPECT_EQ(Call("/quendle/save_result", "user_id=7&class_hw_id=0&homework_id=null&course_id=101&unit_no=4&activity_id=" +
                                               std::to_string(acti) + "&activity_type=" + type + "&score=" + s +
                                               "&study_point=" + s + "&rec_file=")
                  .code(),
              0);
  };
  result(43, "VXPB", 2);  // stopped at 2 of 5 s
  // The first 2 is the watched time logged earlier for 9001, the second the place to go on from,
  // taken from this result. A result of 5 out of 5 then sets only the second back to 0.
  EXPECT_EQ(rows(43), (Rows{{9001, 100001, 5, 2, 2}}));
  result(43, "VXPB", 5);  // watched to the end
  EXPECT_EQ(rows(43), (Rows{{9001, 100001, 5, 2, 0}}));
  result(42, "VXUV", 1);  // several videos: never a place to go on from
  EXPECT_EQ(rows(42), (Rows{{9002, 100002, 4, 4, 0}, {9003, 100003, 3, 0, 0}}));
  // Another learner has watched nothing.
  const Reply other = Call("/quendle/video", "user_id=8&course_id=101&unit_no=4&lang_code=ko&activity_id=43");
  // Same entry, different user_id: watched time is kept per learner.
  EXPECT_EQ(Number((*other.data().Find("video_list"))[0].Find("play_time")), 0);
}

// Course 103, unit 2: entry 24 shows a video of another service, on its web page.
TEST_F(VideoRowsTest, TheYoukuRowNamesItsWebPageAndItsLength) {
  const Reply r = Call("/quendle/video", "user_id=7&course_id=103&unit_no=2&lang_code=ko&activity_id=24");
  ASSERT_EQ(r.code(), 0) << r.body;
  const auto* list = r.data().Find("video_list");
  ASSERT_TRUE(list && list->Size() == 1) << r.body;
  const auto& row = (*list)[0];
  EXPECT_EQ(Number(row.Find("content_type")), 4);
  EXPECT_EQ(Number(row.Find("content_seq")), 9101);
  EXPECT_EQ(Number(row.Find("content_length")), 95);
  const std::string url = Text(row.Find("videoUrl"));
  // The page is served by this same server under /web/, so the test can fetch it without reaching
  // the other service.
  const std::string prefix = server.origin() + "/web/";
  ASSERT_EQ(url.rfind(prefix, 0), 0u) << url;
  const Reply page = Get(url.substr(server.origin().size()));
  EXPECT_EQ(page.status, 200);
  EXPECT_NE(page.body.find("<html"), std::string::npos);

  // Its result is its length: the next visit starts from the beginning.
  EXPECT_EQ(Call("/quendle/save_result", "user_id=7&class_hw_id=0&homework_id=null&course_id=103&unit_no=2&activity_id=24"
                                         "&activity_type=VXPB&score=95&study_point=95&rec_file=")
                .code(),
            0);
  const Reply again = Call("/quendle/video", "user_id=7&course_id=103&unit_no=2&lang_code=ko&activity_id=24");
  // The score of 95 equals the row's content_length, so it counts as watched to the end and must
  // not come back as a place to go on from.
  EXPECT_EQ(Number((*again.data().Find("video_list"))[0].Find("play_length")), 0);
}

}  // namespace
}  // namespace devtest
