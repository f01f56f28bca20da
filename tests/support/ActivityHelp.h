#pragma once

#include <string>

#include "app/SaveData.h"
#include "book/BookInfo.h"
#include "core/EnumText.h"

namespace testsupport {

// Marks every activity type's help as seen in the save record, so that no activity screen opens
// its help pager by itself on its first opening.
inline void MarkActivityHelpSeen(SaveData& save) {
  for (const auto& entry : NCore::EnumTable<BookActiType>::entries) save.tutorialData.SetBool(std::string(entry.name), true);
}

}  // namespace testsupport
