/*
 * Copies one class row of a JSON reply into plain public fields, all in the constructor's
 * initializer list, with no checks or changes afterwards; a default-built object has zero ids and
 * empty strings.
 */
#pragma once

#include <cstdint>
#include <string>

#include "ui/JSONObject.h"

// A class the learner belongs to.
class ClassData {
 public:
  std::int32_t instituteId = 0;
  std::int32_t teacherId = 0;
  std::int32_t classId = 0;
  std::string instituteName;
  std::string teacherName;
  std::string teacherEmail;
  std::string classCode;
  std::string className;
  std::string snsId;
  std::string snsUserId;

  ClassData() = default;
  // The teacher and class ids come from keys ending in _seq, the institute's from one ending in
  // _id.
  explicit ClassData(const JSONObject& json)
      : instituteId(json.GetInt("institute_id")),
        teacherId(json.GetInt("teacher_seq")),
        classId(json.GetInt("class_seq")),
        instituteName(json.GetStr("institute_name")),
        teacherName(json.GetStr("teacher_name")),
        teacherEmail(json.GetStr("teacher_email")),
        classCode(json.GetStr("class_code")),
        className(json.GetStr("class_name")),
        snsId(json.GetStr("sns_id")),
        snsUserId(json.GetStr("sns_user_id")) {}
};
