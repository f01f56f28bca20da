/*
 * Supplies the table that pairs each TextAnchor value with its name, as a span over static
 * storage, so callers may keep it without copying.
 */
#include "engine/gui/TextAnchor.h"

#include "engine/scene/FieldList.h"

namespace engine {

std::span<const EnumName<TextAnchor>> EnumNames(TextAnchor) {
  using A = TextAnchor;
  static constexpr EnumName<A> names[] = {
      {"UpperLeft", A::UpperLeft},     {"UpperCenter", A::UpperCenter}, {"UpperRight", A::UpperRight},
      {"MiddleLeft", A::MiddleLeft},   {"MiddleCenter", A::MiddleCenter}, {"MiddleRight", A::MiddleRight},
      {"LowerLeft", A::LowerLeft},     {"LowerCenter", A::LowerCenter}, {"LowerRight", A::LowerRight},
  };
  return names;
}

}  // namespace engine
