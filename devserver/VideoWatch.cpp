/*
 * Keeps one row of watch progress per user and content row in the table video_watch. Both writers
 * first insert the row if it is missing and then update one column, so they can be called in
 * either order.
 */
#include "devserver/VideoWatch.h"

#include <algorithm>
#include <string>

#include "devserver/Store.h"

namespace devserver {

VideoWatch VideoWatch::Read(Store& store, std::string_view userId, int contentSeq) {
  return store.Read([&] {
    VideoWatch w;
    auto q = store.Query("SELECT play_time, play_length FROM video_watch WHERE user_id = ?1 AND content_seq = ?2",
                         std::string(userId), contentSeq);
    // Without a row both values stay 0, as for a video not yet watched.
    if (q.Next()) {
      w.playTime = static_cast<int>(q.Int(0));
      w.playLength = static_cast<int>(q.Int(1));
    }
    return w;
  });
}

void VideoWatch::AddPlayTime(Store& store, std::string_view userId, int contentSeq, int seconds, int length) {
  if (seconds <= 0) return;
  store.Write([&] {
    store.Run("INSERT INTO video_watch(user_id, content_seq) VALUES(?1, ?2) ON CONFLICT DO NOTHING", std::string(userId),
              contentSeq);
    // ?3 is the length and ?4 the seconds. With 3 stored, 4 more and a length of 5, the result is
    // 5; a length below the stored value lowers it.
    store.Run("UPDATE video_watch SET play_time = MIN(?3, play_time + ?4) WHERE user_id = ?1 AND content_seq = ?2",
              std::string(userId), contentSeq, std::max(length, 0), seconds);
  });
}

// Replaces the stored position instead of adding to it; a negative one is stored as 0.
void VideoWatch::SetPlayLength(Store& store, std::string_view userId, int contentSeq, int seconds) {
  store.Write([&] {
    store.Run("INSERT INTO video_watch(user_id, content_seq) VALUES(?1, ?2) ON CONFLICT DO NOTHING", std::string(userId),
              contentSeq);
    store.Run("UPDATE video_watch SET play_length = ?3 WHERE user_id = ?1 AND content_seq = ?2", std::string(userId),
              contentSeq, std::max(seconds, 0));
  });
}

}  // namespace devserver
