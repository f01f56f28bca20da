/*
 * Writes the three activity ids as 32-bit integers and reads them back under the same names,
 * refusing an object that lacks one.
 */
#include "app/SaveBookActiInfo.h"

#include "app/StoredRecord.h"

engine::NrbfObject SaveBookActiInfo::ToNrbf() const {
  engine::NrbfObject o{kClassName, std::string(kAppLibraryName), {}};
  o.AddInt32("bookId", bookId).AddInt32("unitId", unitId).AddInt32("actiId", actiId);
  return o;
}

std::optional<SaveBookActiInfo> SaveBookActiInfo::FromNrbf(const engine::NrbfObject& o, std::string& why) {
  if (!IsStoredClass(o, kClassName, why)) return std::nullopt;
  auto bookId = o.GetInt32("bookId");
  auto unitId = o.GetInt32("unitId");
  auto actiId = o.GetInt32("actiId");
  // An id of 0 counts as present, since the optional is tested and not the number in it.
  if (!bookId || !unitId || !actiId) {
    why = "SaveBookActiInfo lacks one of its int members bookId, unitId, actiId";
    return std::nullopt;
  }
  return SaveBookActiInfo(*bookId, *unitId, *actiId);
}
