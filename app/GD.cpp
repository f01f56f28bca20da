/*
 * Fills the constants table and reads it back by enum key. Every getter goes through Row, which
 * turns the key into its name and checks the declared type before any text is converted.
 */
#include "app/GD.h"

void GD::LoadConstance(const JSONArray& array) { constanceTable.load(array, &GDConstance::Load); }

const GDConstance* GD::Row(ConstanceKey key, ConstanceValType type) {
  const GDConstance* row = constanceTable.Get(std::string(NCore::EnumName(key)));
  // A row of another type counts as absent.
  return row && row->type == type ? row : nullptr;
}

std::string GD::GetStrConst(ConstanceKey key) {
  const GDConstance* row = Row(key, ConstanceValType::STR);
  return row ? row->value : std::string();
}

float GD::GetFloatConst(ConstanceKey key) {
  const GDConstance* row = Row(key, ConstanceValType::FLOAT);
  if (!row) return 0;
  return row->AsFloat().value_or(0.0f);
}

std::vector<float> GD::GetfListConst(ConstanceKey key) {
  const GDConstance* row = Row(key, ConstanceValType::LIST);
  if (!row) return {};
  return row->AsList().value_or(std::vector<float>{});
}
