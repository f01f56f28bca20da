#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/speech/STTResult.h"
#include "book/speech/SpeechRecognize.h"
#include "net/NetHooks.h"
#include "ui/JSONObject.h"

namespace {

// Thresholds are process-wide; every test sets the ones it relies on and restores zeros.
class SpeechMatch : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    SpeechRecognize::WordMatchRate = 0;
    SpeechRecognize::WordMatchAverage = 0;
    SpeechRecognize::WordMatchRetryRate = 0;
    SpeechRecognize::SentenceMatchRate = 0;
    SpeechRecognize::SentenceMatchAverage = 0;
    SpeechRecognize::SentenceMatchAvgCnt = 0;
    SpeechRecognize::RRperScore = 0;
  }
  static STTResult Heard(const std::vector<std::string>& texts) {
    STTResult r;
    for (const auto& t : texts) r.AddTrans(t, 0.5f);
    return r;
  }
};

TEST_F(SpeechMatch, SetReadsTheServerThresholds) {
  auto json = JSONObject::Parse(R"({"word":{"match_rate":0.8,"match_avg_rate":0.6,"match_retry_rate":0.4},
    "sentence":{"match_rate":0.9,"match_avg_rate":0.7,"match_avg_cnt":3},"rescore_rate":1.25})");
  ASSERT_TRUE(json);
  SpeechRecognize::Set(*json);
  EXPECT_EQ(SpeechRecognize::WordMatchRate, 0.8f);
  EXPECT_EQ(SpeechRecognize::WordMatchAverage, 0.6f);
  EXPECT_EQ(SpeechRecognize::WordMatchRetryRate, 0.4f);
  EXPECT_EQ(SpeechRecognize::SentenceMatchRate, 0.9f);
  EXPECT_EQ(SpeechRecognize::SentenceMatchAverage, 0.7f);
  EXPECT_EQ(SpeechRecognize::SentenceMatchAvgCnt, 3);
  EXPECT_EQ(SpeechRecognize::RRperScore, 1.25f);
  // A reply without the object leaves every threshold at 0.
  SpeechRecognize::Set(JSONObject());
  EXPECT_EQ(SpeechRecognize::WordMatchRate, 0.0f);
  EXPECT_EQ(SpeechRecognize::SentenceMatchAvgCnt, 0);
}

TEST_F(SpeechMatch, AddTransReadsTranscriptAndConfidence) {
  auto json = JSONObject::Parse(R"({"transcript":"hello there","confidence":0.75})");
  ASSERT_TRUE(json);
  STTResult r;
  r.AddTrans(*json);
  ASSERT_EQ(r.transList.size(), 1u);
  EXPECT_EQ(r.transList[0]->text, "hello there");
  EXPECT_EQ(r.transList[0]->transRate, 0.75f);
  EXPECT_EQ(r.transList[0]->correctRate, 0.0f);
  EXPECT_EQ(r.firstTrans(), "");  // nothing judged yet
  EXPECT_EQ(r.correctStr(), "");
}

TEST_F(SpeechMatch, WordCheckTable) {
  struct Case {
    const char* answer;
    std::vector<std::string> heard;
    float rate, average;
    bool correct;
    int correctIdx;
    const char* best;
    float bestRate;
  };
  const Case cases[] = {
      // maple agrees at 3 of 5 and is only the best so far; apply's 4 of 5 meets 0.8f.
      {"apple", {"maple", "apply"}, 0.8f, 2.0f, true, 1, "apply", 0.8f},
      {"apple", {"maple"}, 0.8f, 2.0f, false, -1, "maple", 0.6f},
      // Punctuation and case do not count; an exact match wins at once.
      {"Apple!", {"grape", "APPLE."}, 0.95f, 2.0f, true, 1, "APPLE.", 1.0f},
      // The mean of 0.6 and 0.4 meets an average threshold of 0.4: the best is taken.
      {"apple", {"maple", "zzzle"}, 0.9f, 0.4f, true, 0, "maple", 0.6f},
      {"apple", {"maple", "zzzzz"}, 0.9f, 0.4f, false, -1, "maple", 0.6f},
      // A later alternative that is no better does not replace the best.
      {"apple", {"apply", "maple"}, 0.9f, 2.0f, false, -1, "apply", 0.8f},
      {"apple", {}, 0.0f, 0.0f, false, -1, "", 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer + std::string(" / ") + std::to_string(c.heard.size()));
    SpeechRecognize::WordMatchRate = c.rate;
    SpeechRecognize::WordMatchAverage = c.average;
    STTResult r = Heard(c.heard);
    EXPECT_EQ(r.WordCheck(c.answer), c.correct);
    EXPECT_EQ(r.isCorrect, c.correct);
    EXPECT_EQ(r.correctIdx, c.correctIdx);
    EXPECT_EQ(r.firstTrans(), c.best);
    EXPECT_EQ(r.firstRate(), c.bestRate);
    EXPECT_EQ(r.correctStr(), c.correct ? c.heard[static_cast<std::size_t>(c.correctIdx)] : "");
  }
}

TEST_F(SpeechMatch, ExpressionCheckTable) {
  struct Case {
    const char* dest;
    std::vector<std::string> heard;
    float rate, average;
    int avgCnt;
    bool correct;
    int correctIdx;
    float bestRate;
  };
  const Case cases[] = {
      // Five words against four: only positions 0 and 1 agree.
      {"I like red apples", {"i like the red apples"}, 0.6f, 0.6f, 1, false, -1, 0.5f},
      {"I like red apples", {"i like the red apples"}, 0.5f, 0.6f, 1, true, 0, 0.5f},
      // Fewer words never count, however similar; with a count of 0 the best (none) is taken.
      {"I like red apples", {"i like red"}, 0.1f, 0.1f, 1, false, -1, 0.0f},
      {"I like red apples.", {"I like red apples"}, 2.0f, 2.0f, 5, true, 0, 1.0f},
      // With no alternative good enough and a count of 0, the best one is still taken.
      {"I like red apples", {"you like red pears", "we eat red apples"}, 0.9f, 0.9f, 0, true, 0, 0.5f},
      // Two alternatives meet the average threshold: two is enough, three is not.
      {"I like red apples", {"i like red pears", "i like big apples"}, 0.9f, 0.7f, 2, true, 0, 0.75f},
      {"I like red apples", {"i like red pears", "i like big apples"}, 0.9f, 0.7f, 3, false, -1, 0.75f},
      // A double space leaves one empty word, which is dropped.
      {"red apples", {"red  apples now"}, 1.0f, 2.0f, 1, true, 0, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dest) + " / " + (c.heard.empty() ? "" : c.heard[0]));
    SpeechRecognize::SentenceMatchRate = c.rate;
    SpeechRecognize::SentenceMatchAverage = c.average;
    SpeechRecognize::SentenceMatchAvgCnt = c.avgCnt;
    STTResult r = Heard(c.heard);
    EXPECT_EQ(r.ExpressionCheck(c.dest), c.correct);
    EXPECT_EQ(r.correctIdx, c.correctIdx);
    EXPECT_EQ(r.firstRate(), c.bestRate);
  }
}

TEST_F(SpeechMatch, ClearForgetsTheJudgement) {
  SpeechRecognize::WordMatchRate = 0.8f;
  STTResult r = Heard({"apple"});
  ASSERT_TRUE(r.WordCheck("apple"));
  r.Clear();
  EXPECT_TRUE(r.transList.empty());
  EXPECT_FALSE(r.isCorrect);
  EXPECT_EQ(r.correctIdx, -1);
  EXPECT_EQ(r.firstTrans(), "");
  EXPECT_EQ(r.transRate(), 0.0f);
}

TEST_F(SpeechMatch, ChunkAndSpellingChecks) {
  SpeechRecognize::WordMatchRate = 0.8f;
  struct ChunkCase {
    const char* text;
    const char* dest;
    bool correct;
  };
  for (const ChunkCase& c : {ChunkCase{"apples,", "apples", true}, ChunkCase{"apple.", "apply", true},
                             ChunkCase{"apple", "maple", false}, ChunkCase{"Red", "red", false}}) {
    SCOPED_TRACE(c.text);
    STChunk chunk{c.text, !c.correct};
    EXPECT_EQ(chunk.Check(c.dest), c.correct);
    EXPECT_EQ(chunk.correct, c.correct);
  }
  STSpelling upper{"A"};
  EXPECT_TRUE(upper.Check("a"));
  STSpelling other{"b"};
  EXPECT_FALSE(other.Check("B"));
}

}  // namespace
