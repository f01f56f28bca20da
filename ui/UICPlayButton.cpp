/*
 * Looks the icon's sprite up by name on each call; without an assigned icon nothing happens.
 */
#include "ui/UICPlayButton.h"

void UICPlayButton::DeclareFields(engine::FieldList<UICPlayButton>& f) { f.Ref("imgIcon", &UICPlayButton::imgIcon); }

void UICPlayButton::Play(bool isPlay) {
  if (engine::Image* icon = imgIcon.get()) icon->SetSprite(GetSprite(isPlay ? "ic_videoPause" : "ic_videoPlay"));
}
