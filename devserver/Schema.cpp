// The store's schema, as the steps that build it.
//
// When the store opens it runs, in order, every step past the version recorded in the database
// (PRAGMA user_version), each in its own transaction, so a data folder made by an older backend
// is brought up to date and keeps its rows. To add tables, columns or indexes: append one step at
// the end of kSteps, and nothing else. Never edit, remove or reorder a step once it has been
// used; data folders out there are past it, and the step after it is how they change.
#include "devserver/Store.h"

namespace devserver {
namespace {

constexpr Migration kSteps[] = {
    // 1: accounts, how each provider's sign-in finds them, their characters and sessions.
    // User and character numbers follow on from where the service's own begin.
    {R"sql(
CREATE TABLE accounts (
  user_no INTEGER PRIMARY KEY AUTOINCREMENT,
  kind INTEGER NOT NULL,
  email TEXT NOT NULL DEFAULT '',
  udid TEXT NOT NULL DEFAULT '',
  auid TEXT NOT NULL DEFAULT '',
  phone TEXT NOT NULL DEFAULT '',
  user_name TEXT NOT NULL DEFAULT '',
  profile_image TEXT NOT NULL DEFAULT '',
  channel_yn TEXT NOT NULL DEFAULT '',
  opt_term_yn TEXT NOT NULL DEFAULT '',
  agree_info TEXT NOT NULL DEFAULT '',
  device_info TEXT NOT NULL DEFAULT '',
  event_code TEXT NOT NULL DEFAULT '',
  password_salt TEXT NOT NULL DEFAULT '',
  password_hash TEXT NOT NULL DEFAULT '',
  password_iterations INTEGER NOT NULL DEFAULT 0,
  created TEXT NOT NULL,
  last_login TEXT NOT NULL DEFAULT ''
);
CREATE INDEX accounts_email ON accounts(email) WHERE email <> '';
CREATE INDEX accounts_udid ON accounts(udid) WHERE udid <> '';
CREATE INDEX accounts_auid ON accounts(auid) WHERE auid <> '';
INSERT INTO sqlite_sequence(name, seq) VALUES ('accounts', 100000);

-- The key is the e-mail for e-mail accounts, the Kakao account id for Kakao, the udid otherwise.
CREATE TABLE provider_links (
  kind INTEGER NOT NULL,
  provider_key TEXT NOT NULL,
  user_no INTEGER NOT NULL REFERENCES accounts(user_no) ON DELETE CASCADE,
  PRIMARY KEY (kind, provider_key)
);
CREATE INDEX provider_links_user ON provider_links(user_no);

CREATE TABLE characters (
  no INTEGER PRIMARY KEY AUTOINCREMENT,
  user_no INTEGER NOT NULL REFERENCES accounts(user_no) ON DELETE CASCADE,
  nickname TEXT NOT NULL,
  sex TEXT NOT NULL,
  birth_year INTEGER NOT NULL,
  gold INTEGER NOT NULL DEFAULT 0,
  word_level INTEGER NOT NULL DEFAULT 1,
  attend_count INTEGER NOT NULL DEFAULT 1
);
CREATE INDEX characters_user ON characters(user_no);
INSERT INTO sqlite_sequence(name, seq) VALUES ('characters', 5000);

-- Only a digest of each session id is kept: the id itself is the learner's key.
CREATE TABLE sessions (
  digest TEXT PRIMARY KEY,
  user_no INTEGER NOT NULL REFERENCES accounts(user_no) ON DELETE CASCADE,
  created TEXT NOT NULL
);
CREATE INDEX sessions_user ON sessions(user_no);
)sql"},

    // 2: uploaded files (pictures and the like): the files are in the data folder's uploads
    // folder under the names kept here, which the backend makes.
    {R"sql(
CREATE TABLE uploads (
  name TEXT PRIMARY KEY,
  user_no INTEGER NOT NULL,
  kind TEXT NOT NULL,
  size INTEGER NOT NULL,
  created TEXT NOT NULL
);
CREATE INDEX uploads_user ON uploads(user_no);
)sql"},

    // 3: the activity results learners sent, one row per finished run.
    {R"sql(
CREATE TABLE results (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  user_id TEXT NOT NULL,
  course_id INTEGER NOT NULL,
  unit_no INTEGER NOT NULL,
  activity_id INTEGER NOT NULL,
  activity_type TEXT NOT NULL,
  score INTEGER NOT NULL,
  class_hw_id INTEGER NOT NULL DEFAULT 0,
  homework_id INTEGER NOT NULL DEFAULT 0,
  received TEXT NOT NULL
);
CREATE INDEX results_user ON results(user_id, course_id, unit_no, activity_id);
)sql"},

    // 4: how much of each video a learner has watched, and where the last visit stopped.
    {R"sql(
CREATE TABLE video_watch (
  user_id TEXT NOT NULL,
  content_seq INTEGER NOT NULL,
  play_time INTEGER NOT NULL DEFAULT 0,
  play_length INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (user_id, content_seq)
);
)sql"},

    // 5: the course boards: posts (a reply names the post it answers), likes, reports, the
    // learners' board profiles and the operator's notices.
    {R"sql(
CREATE TABLE board_posts (
  seq INTEGER PRIMARY KEY AUTOINCREMENT,
  course_id INTEGER NOT NULL,
  user_no INTEGER NOT NULL,
  contents TEXT NOT NULL DEFAULT '',
  picture TEXT NOT NULL DEFAULT '',
  reply_seq INTEGER NOT NULL DEFAULT 0,
  hidden INTEGER NOT NULL DEFAULT 0,
  removed INTEGER NOT NULL DEFAULT 0,
  created TEXT NOT NULL
);
CREATE INDEX board_posts_course ON board_posts(course_id, seq);

CREATE TABLE board_likes (
  seq INTEGER NOT NULL REFERENCES board_posts(seq) ON DELETE CASCADE,
  user_no INTEGER NOT NULL,
  PRIMARY KEY (seq, user_no)
);

CREATE TABLE board_reports (
  seq INTEGER NOT NULL REFERENCES board_posts(seq) ON DELETE CASCADE,
  user_no INTEGER NOT NULL,
  PRIMARY KEY (seq, user_no)
);

-- code: 1 and 2 the default pictures, 3 the learner's own (picture names its upload).
CREATE TABLE board_profiles (
  user_no INTEGER PRIMARY KEY,
  code INTEGER NOT NULL,
  nick TEXT NOT NULL UNIQUE,
  picture TEXT NOT NULL DEFAULT '',
  uploads INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE board_notices (
  seq INTEGER PRIMARY KEY,
  title TEXT NOT NULL,
  body TEXT NOT NULL,
  reg_date TEXT NOT NULL
);
INSERT INTO board_notices(seq, title, body, reg_date) VALUES
  (3, 'Welcome to the study talk', 'Share what you read with the learners of your book.', '2024-03-01 09:00:00'),
  (2, 'Be kind', 'Posts that hurt others are removed after reports.', '2024-02-15 09:00:00'),
  (1, 'Pictures', 'You can post pictures of up to 5 MB.', '2024-02-01 09:00:00');
)sql"},

    // 6: how many times each account has signed in, for the first-visit question.
    {R"sql(
ALTER TABLE accounts ADD COLUMN sign_ins INTEGER NOT NULL DEFAULT 0;
)sql"},

    // 7: a Kakao id added to an account: the kind it had before (restored by the rollback), the
    // sync state the book list reports, and whether the Kakao side was unlinked.
    {R"sql(
ALTER TABLE accounts ADD COLUMN kind_before_kakao INTEGER NOT NULL DEFAULT 0;
ALTER TABLE accounts ADD COLUMN kakao_sync TEXT NOT NULL DEFAULT 'N';
ALTER TABLE accounts ADD COLUMN kakao_unlinked INTEGER NOT NULL DEFAULT 0;
)sql"},
};

}  // namespace

std::span<const Migration> Store::Schema() { return kSteps; }

}  // namespace devserver
