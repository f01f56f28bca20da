#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/EnumText.h"
#include "ui/JSONObject.h"

// A character's sex; the name is what requests send.
enum class SexType { M = 0, F = 1, A = 2 };
// The institute a learner belongs to; NONE for none.
enum class AcademyType { NONE = 0, CORVANE = 1, MIRREL = 2, BQT = 3, PLOV = 4, ZENTA = 5 };

NCORE_ENUM_NAMES(SexType, M, F, A);
NCORE_ENUM_NAMES(AcademyType, NONE, CORVANE, MIRREL, BQT, PLOV, ZENTA);

class ExpData;
class ChallLogData;

// A character's look.
class AvatarDecoInfo {
 public:
  std::int32_t bg = 0;
  std::int32_t hair = 0;
  std::int32_t clothes = 0;
  std::int32_t acc = 0;
  std::int32_t charType = 0;
  SexType sex = SexType::M;

  bool IsEquip(std::int32_t itemIndex) const { return itemIndex == hair || itemIndex == clothes || itemIndex == acc; }
};

// One character of the account as the backend sends it. The rest of the app reads its id (every
// request carries it) and whether the learner belongs to an institute.
class Avatar {
 public:
  static const std::string strNpcMName;
  static const std::string strNpcFName;

  std::vector<std::int32_t> _inventory;
  std::int32_t id = 0;
  std::int32_t pId = 0;
  std::int32_t gold = 0;
  std::int32_t wordLevel = 0;
  std::int32_t cogLevel = 0;
  std::int32_t stageLevel = 0;
  std::int32_t bookLevel = 0;
  std::int32_t exp = 0;
  std::int32_t maxExp = 0;
  std::int32_t birthYear = 0;
  std::string nick;
  bool isAttend = false;
  std::int32_t attendCount = 0;
  float winRate = 0;
  AcademyType academyType = AcademyType::NONE;
  std::string academyCode;
  std::string studentCode;
  std::optional<AvatarDecoInfo> deco;
  std::vector<std::shared_ptr<ExpData>> expressionList;
  std::vector<std::shared_ptr<ChallLogData>> challLogList;

  Avatar() = default;
  // From one character object of a reply. Bad values read as their defaults with a warning,
  // never as a fault: "no" and "birth_year" may come as decimal texts or as numbers, and an
  // empty or unknown "sex" reads as M.
  explicit Avatar(const JSONObject& json);
  // A local record that no reply made.
  Avatar(std::int32_t level, SexType sex, std::string name);

  const std::vector<std::int32_t>& inventory() const { return _inventory; }
  bool isAcademyUser() const { return academyType != AcademyType::NONE; }
  // The current local year minus the birth year.
  std::int32_t age() const;

  void ChangeStageInfo(std::int32_t stage) { stageLevel = stage; }
  void UpdateGold(std::int32_t value) { gold = value; }
  void TodayAttendance(bool attended) { isAttend = attended; }
  template <class Reply>
  void OnSC_GetHomeWorkGold(const Reply& reply) {
    gold = reply.gold;
  }
  template <class Reply>
  void OnSC_GetPost(const Reply& reply) {
    gold = reply.totalGold;
  }
  template <class Reply>
  void OnSC_UnRegsterStudent(const Reply&) {}

  // Appends each card whose id is not yet in the list, in the given order.
  template <class List>
  void AddExpressions(const List& cards) {
    for (const auto& card : cards) {
      if (!card) continue;
      bool known = std::any_of(expressionList.begin(), expressionList.end(),
                               [&card](const auto& e) { return e && e->id == card->id; });
      if (!known) expressionList.push_back(card);
    }
  }

  // A whole number sent as a decimal text or as a JSON number; 0, with a warning naming the
  // field, for anything else. A missing key reads 0 silently, as every accessor does.
  static std::int32_t ReadWholeNumber(const JSONObject& json, std::string_view key);
  // "sex" by member number or exact member name; M for a missing, empty or unknown value.
  static SexType ReadSex(const JSONObject& json, std::string_view key);
};
