/*
 * Turns template values into sprites and textures, names the gui enums and declares the fields of
 * the image and text components. A declared field pairs a key with a getter and a setter, and the
 * value's type picks the codec or the EnumNames overload that belongs to it.
 * RegisterGuiGraphicsComponents hands the declare functions to the component registry, so it has
 * to run before templates can use these components.
 */
#include "engine/gui/GuiFields.h"

#include "engine/gui/RawImage.h"
#include "engine/gui/SpriteAtlas.h"
#include "engine/gui/Text.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"

namespace engine {

// Null and "" both end with an empty pointer and no error, while a value of another type or a name
// that finds nothing is reported through ctx.
void FieldCodec<std::shared_ptr<Sprite>>::Read(const json::Value& v, std::shared_ptr<Sprite>& out,
                                                FieldReadContext& ctx) {
  // Cleared before any check, so no earlier sprite survives a null, an empty name or a failure.
  out.reset();
  if (v.IsNull()) return;
  if (!v.IsString()) ctx.Fail(std::string("expected a sprite name, got ") + fields::KindOf(v));
  const std::string ref = fields::TextOf(v);
  if (ref.empty()) return;
  out = SpriteAtlas::LoadSprite(ref);
  if (!out) ctx.Fail("no sprite \"" + ref + "\" (an atlas sprite \"<atlas path>/<name>\" or a picture path)");
}

// Same order of checks as the sprite codec, but the path is first resolved to a file and then
// decoded, which gives two separate errors: no such picture, and a picture that cannot be read.
void FieldCodec<std::shared_ptr<Texture2D>>::Read(const json::Value& v, std::shared_ptr<Texture2D>& out,
                                                   FieldReadContext& ctx) {
  out.reset();
  if (v.IsNull()) return;
  if (!v.IsString()) ctx.Fail(std::string("expected a picture path, got ") + fields::KindOf(v));
  const std::string ref = fields::TextOf(v);
  if (ref.empty()) return;
  auto file = Resources::FindFile(ref, {".png", ".jpg", ".jpeg"});
  // Fail must not return here, because the next line dereferences file without another test.
  if (!file) ctx.Fail("no picture \"" + ref + "\"");
  out = Texture2D::FromFile(*file);
  // A failed decode shows up as a placeholder texture rather than a null pointer, so it needs its
  // own test to become a field error.
  if (out->isPlaceholder()) ctx.Fail("picture \"" + ref + "\" cannot be decoded");
}

// The unnamed parameter only selects the overload by its type; its value is not read. The table is
// static because the returned span points into it and outlives the call. A new enumerator needs a
// row here to have a name.
std::span<const EnumName<Image::Type>> EnumNames(Image::Type) {
  static constexpr EnumName<Image::Type> names[] = {
      {"Simple", Image::Type::Simple}, {"Sliced", Image::Type::Sliced}, {"Filled", Image::Type::Filled}};
  return names;
}

std::span<const EnumName<Image::FillMethod>> EnumNames(Image::FillMethod) {
  static constexpr EnumName<Image::FillMethod> names[] = {{"Horizontal", Image::FillMethod::Horizontal},
                                                          {"Vertical", Image::FillMethod::Vertical},
                                                          {"Radial360", Image::FillMethod::Radial360}};
  return names;
}

std::span<const EnumName<FontStyle>> EnumNames(FontStyle) {
  static constexpr EnumName<FontStyle> names[] = {{"Normal", FontStyle::Normal},
                                                  {"Bold", FontStyle::Bold},
                                                  {"Italic", FontStyle::Italic},
                                                  {"BoldAndItalic", FontStyle::BoldAndItalic}};
  return names;
}

std::span<const EnumName<HorizontalWrapMode>> EnumNames(HorizontalWrapMode) {
  static constexpr EnumName<HorizontalWrapMode> names[] = {{"Wrap", HorizontalWrapMode::Wrap},
                                                           {"Overflow", HorizontalWrapMode::Overflow}};
  return names;
}

std::span<const EnumName<VerticalWrapMode>> EnumNames(VerticalWrapMode) {
  static constexpr EnumName<VerticalWrapMode> names[] = {{"Truncate", VerticalWrapMode::Truncate},
                                                         {"Overflow", VerticalWrapMode::Overflow}};
  return names;
}

namespace {

// Graphic's own values, declared here until the graphic base declares them itself.
template <class T>
void DeclareGraphicFields(FieldList<T>& f) {
  // The member pointers belong to Graphic, while T is the concrete component, so one template
  // serves all three declare functions below.
  f.Property("color", &Graphic::color, &Graphic::SetColor);
  f.Property("raycastTarget", &Graphic::raycastTarget, &Graphic::SetRaycastTarget);
}

// The setters carry the rules for the values: a fillAmount of 1.5, for instance, is stored as 1 by
// SetFillAmount.
void DeclareImage(FieldList<Image>& f) {
  DeclareGraphicFields(f);
  f.Property("sprite", &Image::sprite, &Image::SetSprite);
  f.Property("imageType", &Image::type, &Image::SetType);  // "type" names the component itself
  f.Property("preserveAspect", &Image::preserveAspect, &Image::SetPreserveAspect);
  f.Property("fillCenter", &Image::fillCenter, &Image::SetFillCenter);
  f.Property("fillMethod", &Image::fillMethod, &Image::SetFillMethod);
  f.Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount);
  // A plain integer, not an enum name, since its meaning depends on fillMethod. For Radial360, 0
  // to 3 are bottom, right, top and left.
  f.Property("fillOrigin", &Image::fillOrigin, &Image::SetFillOrigin);
  f.Property("fillClockwise", &Image::fillClockwise, &Image::SetFillClockwise);
}

void DeclareRawImage(FieldList<RawImage>& f) {
  DeclareGraphicFields(f);
  f.Property("texture", &RawImage::texture, &RawImage::SetTexture);
  f.Property("uvRect", &RawImage::uvRect, &RawImage::SetUvRect);
}

void DeclareText(FieldList<Text>& f) {
  DeclareGraphicFields(f);
  f.Property("text", &Text::text, &Text::SetText);
  // The key is "font", but the value it sets is the font's name.
  f.Property("font", &Text::fontName, &Text::SetFontName);
  f.Property("fontSize", &Text::fontSize, &Text::SetFontSize);
  f.Property("fontStyle", &Text::fontStyle, &Text::SetFontStyle);
  f.Property("alignment", &Text::alignment, &Text::SetAlignment);
  f.Property("horizontalOverflow", &Text::horizontalOverflow, &Text::SetHorizontalOverflow);
  f.Property("verticalOverflow", &Text::verticalOverflow, &Text::SetVerticalOverflow);
  f.Property("lineSpacing", &Text::lineSpacing, &Text::SetLineSpacing);
  f.Property("richText", &Text::richText, &Text::SetRichText);
  f.Property("resizeTextForBestFit", &Text::resizeTextForBestFit, &Text::SetResizeTextForBestFit);
  f.Property("resizeTextMinSize", &Text::resizeTextMinSize, &Text::SetResizeTextMinSize);
  f.Property("resizeTextMaxSize", &Text::resizeTextMaxSize, &Text::SetResizeTextMaxSize);
}

}  // namespace

// The string given to Register is the component's registered name, separate from the C++ class
// name even though they match here.
void RegisterGuiGraphicsComponents() {
  ComponentRegistry::Register<Image>("Image", &DeclareImage);
  ComponentRegistry::Register<RawImage>("RawImage", &DeclareRawImage);
  ComponentRegistry::Register<Text>("Text", &DeclareText);
}

}  // namespace engine
