#include <gtest/gtest.h>

#include "engine/scene/ComponentRegistry.h"
#include "engine/testing/EngineTest.h"

namespace engine {
namespace {

enum class Align { Left, Right };
inline std::span<const EnumName<Align>> EnumNames(Align) {
  static constexpr EnumName<Align> names[] = {{"Left", Align::Left}, {"Right", Align::Right}};
  return names;
}

struct Item {
  std::string label;
  int count = 0;
  Ref<GameObject> icon;
  static void DeclareFields(FieldList<Item>& f) {
    f.Add("label", &Item::label);
    f.Add("count", &Item::count);
    f.Ref("icon", &Item::icon);
  }
};

class BaseWidget : public Behaviour {
 public:
  Color color() const { return color_; }
 protected:
  static void DeclareFields(FieldList<BaseWidget>& f) { f.Add("color", &BaseWidget::color_); }
 private:
  Color color_;
};

class Widget : public BaseWidget {
  ENGINE_COMPONENT(Widget)
 private:
  static void DeclareFields(FieldList<Widget>& f) {
    BaseWidget::DeclareFields(f);
    f.Add("align", &Widget::align_);
    f.Add("items", &Widget::items_);
    f.Ref("target", &Widget::target_);
  }
  Align align_ = Align::Left;
  std::vector<Item> items_;
  Ref<Widget> target_;
};

TEST(Registry, Compiles) {
  auto& t = ComponentRegistry::Register<Widget>();
  EXPECT_EQ(t.name, "Widget");
  EXPECT_NE(t.fields.Find("color"), nullptr);
  EXPECT_NE(ComponentRegistry::Find("Transform"), nullptr);
}

}  // namespace
}  // namespace engine
