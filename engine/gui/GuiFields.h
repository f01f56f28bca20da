#pragma once

// How templates name the values of the image and text components: sprites and textures by
// resource path, enums by name. Include it where a component declares a field of these types.

#include <memory>
#include <span>
#include <string>

#include "engine/gui/Image.h"
#include "engine/gui/Sprite.h"
#include "engine/gui/TextAnchor.h"
#include "engine/gui/TextLayout.h"
#include "engine/gui/Texture2D.h"
#include "engine/scene/FieldList.h"

namespace engine {

// A sprite field holds SpriteAtlas::LoadSprite's reference: "Atlas/CommonAtlas/btn_ok", or a
// picture's resource path. "" or null is no sprite; a reference to nothing is a field error.
template <>
struct FieldCodec<std::shared_ptr<Sprite>> {
  static void Read(const json::Value& v, std::shared_ptr<Sprite>& out, FieldReadContext& ctx);
  static void Copy(const std::shared_ptr<Sprite>& src, std::shared_ptr<Sprite>& dst, const CloneMap&) { dst = src; }
};

// A texture field holds a picture's resource path ("Textures/logo" for Textures/logo.png).
template <>
struct FieldCodec<std::shared_ptr<Texture2D>> {
  static void Read(const json::Value& v, std::shared_ptr<Texture2D>& out, FieldReadContext& ctx);
  static void Copy(const std::shared_ptr<Texture2D>& src, std::shared_ptr<Texture2D>& dst, const CloneMap&) {
    dst = src;
  }
};

std::span<const EnumName<Image::Type>> EnumNames(Image::Type);
std::span<const EnumName<Image::FillMethod>> EnumNames(Image::FillMethod);
std::span<const EnumName<FontStyle>> EnumNames(FontStyle);
std::span<const EnumName<HorizontalWrapMode>> EnumNames(HorizontalWrapMode);
std::span<const EnumName<VerticalWrapMode>> EnumNames(VerticalWrapMode);

// Registers Image, RawImage and Text with their declared fields. RegisterEngineComponents
// calls it.
void RegisterGuiGraphicsComponents();

}  // namespace engine
