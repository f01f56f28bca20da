/*
 * Converts the sound settings to and from the serialised object that SaveData keeps under its
 * OPTION key. ToNrbf and FromNrbf have to agree on the four member names and their types, because
 * a stored value is looked up by both.
 */
#include "app/Option.h"

#include "app/StoredRecord.h"

engine::NrbfObject Option::ToNrbf() const {
  engine::NrbfObject o{kClassName, std::string(kAppLibraryName), {}};
  o.AddBoolean("bgm", bgm).AddBoolean("effectSnd", effectSnd).AddSingle("bgmScale", bgmScale).AddSingle("effectScale",
                                                                                                         effectScale);
  return o;
}

std::optional<Option> Option::FromNrbf(const engine::NrbfObject& o, std::string& why) {
  if (!IsStoredClass(o, kClassName, why)) return std::nullopt;
  auto bgm = o.GetBoolean("bgm");
  auto effectSnd = o.GetBoolean("effectSnd");
  auto bgmScale = o.GetSingle("bgmScale");
  auto effectScale = o.GetSingle("effectScale");
  // Tests presence, not value: a stored false or 0.0 passes. One missing member rejects the whole
  // object, and SaveData::Load then uses a default Option.
  if (!bgm || !effectSnd || !bgmScale || !effectScale) {
    why = "Option lacks one of bgm, effectSnd (booleans), bgmScale, effectScale (floats)";
    return std::nullopt;
  }
  Option opt;
  opt.bgm = *bgm;
  opt.effectSnd = *effectSnd;
  opt.bgmScale = *bgmScale;
  opt.effectScale = *effectScale;
  return opt;
}
