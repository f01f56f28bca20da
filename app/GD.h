#pragma once

#include <string>
#include <vector>

#include "app/ConstanceKey.h"
#include "app/DTable.h"
#include "app/GDConstance.h"
#include "ui/JSONObject.h"

// The server constants table, downloaded once at start-up and read by key for the rest of the
// run. Until it is loaded, and for a constant it lacks, every getter gives its empty value.
class GD {
 public:
  static inline DTable<std::string, GDConstance> constanceTable;

  static void LoadConstance(const JSONArray& array);

  // The value of a STR row; "" otherwise.
  static std::string GetStrConst(ConstanceKey key);
  // The value of a FLOAT row; 0 otherwise.
  static float GetFloatConst(ConstanceKey key);
  // The numbers of a LIST row, in order; empty otherwise.
  static std::vector<float> GetfListConst(ConstanceKey key);

 private:
  static const GDConstance* Row(ConstanceKey key, ConstanceValType type);
};
