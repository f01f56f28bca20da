#include "app/HBBehaviour.h"
#include "book/UIBook.h"
#include "book/UIBookActivity.h"
#include "engine/runtime/Debug.h"

void UIBook::StartActi(BookActiType type) {
  if (!ScreenOf(type)) {
    if (type != BookActiType::VXLSN && type != BookActiType::VXLR && type != BookActiType::VXUS &&
        type != BookActiType::FNP)
      engine::Debug::LogWarning("Book page: no screen plays " + NCore::EnumToString(type) + " yet");
    return;
  }
}
