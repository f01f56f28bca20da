/*
 * Checks how component types are registered, looked up by name or by object, and given fields of
 * their own. The fixture registers the shared test types before each test, so registering them
 * again here, under the same name or a clashing one, shows what the registry keeps. A local type
 * with a hand-written reader and copier covers custom fields, both from JSON and from object to
 * object.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "SceneFixture.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Instantiate.h"

namespace engine::scenetest {
namespace {

// Stores "123" as its digits: a field no codec covers.
class Digits : public Component {
  ENGINE_COMPONENT(Digits)
 public:
  std::vector<int> digits;
  static void DeclareFields(FieldList<Digits>& f) {
    // The first function reads JSON, the second copies between objects; digits hold no references,
    // so the copier ignores the clone map.
    f.Custom(
        "digits",
        [](Digits& self, const json::Value& v, FieldReadContext& ctx) {
          // Fail has to leave the reader, since nothing here stops the code after it from running.
          if (!v.IsString()) ctx.Fail("expected a string of digits");
          self.digits.clear();
          for (char c : fields::TextOf(v)) {
            if (c < '0' || c > '9') ctx.Fail("not a digit");
            self.digits.push_back(c - '0');
          }
        },
        [](const Digits& src, Digits& dst, const CloneMap&) { dst.digits = src.digits; });
  }
};

// Claims a name another type holds.
class Impostor : public Component {
 public:
  const char* TypeName() const override { return "Probe"; }
};

TEST_F(SceneTest, EveryRegisteredTypeNamesItselfAsRegistered) {
  ComponentRegistry::Register<Digits>();
  ASSERT_NE(ComponentRegistry::Find("Transform"), nullptr) << "engine types need no call";
  for (const ComponentRegistry::Type* type : ComponentRegistry::Types()) {
    SCOPED_TRACE(type->name);
    GameObject* go = GameObject::Create("probe");
    // Inactive, so adding a type with lifecycle hooks does not wake it.
    go->SetActive(false);
    // A transform is installed on the object itself, while other components are created loose and
    // then attached.
    Component* c = type->isTransform ? type->install(*go) : go->AddComponentObject(type->create());
    EXPECT_EQ(std::string(c->TypeName()), type->name);
    EXPECT_EQ(ComponentRegistry::Of(*c), type);
    EXPECT_TRUE(type->isInstance(c));
    EXPECT_EQ(ComponentRegistry::Find(type->name), type);
    DestroyImmediate(go);
  }
}

TEST_F(SceneTest, RegistrationIsIdempotentAndNamesAreUnique) {
  const auto& a = ComponentRegistry::Register<Probe>();
  EXPECT_EQ(&ComponentRegistry::Register<Probe>(), &a);
  EXPECT_THROW(ComponentRegistry::Register<Impostor>("Probe"), std::logic_error);
  // Marker already has its own name, so a second one is refused, and the lookup that follows shows
  // the refused name left no entry.
  EXPECT_THROW(ComponentRegistry::Register<Marker>("OtherMarker"), std::logic_error);
  EXPECT_EQ(ComponentRegistry::Find("OtherMarker"), nullptr);
  Unregistered u;
  EXPECT_EQ(ComponentRegistry::Of(u), nullptr);
  EXPECT_EQ(ComponentRegistry::Find("Unregistered"), nullptr);
}

TEST_F(SceneTest, CustomFieldReadsAndCopies) {
  ComponentRegistry::Register<Digits>();
  GameObject* go = Instantiate(Inline(R"({"template": {"components": [{"type": "Digits", "digits": "407"}]}})"));
  EXPECT_EQ(go->GetComponent<Digits>()->digits, (std::vector<int>{4, 0, 7}));
  EXPECT_EQ(Instantiate(go)->GetComponent<Digits>()->digits, (std::vector<int>{4, 0, 7}));
  try {
    Instantiate(Inline(R"({"template": {"components": [{"type": "Digits", "digits": "4x"}]}})"));
    ADD_FAILURE() << "no error";
  } catch (const TemplateError& e) {
    EXPECT_NE(std::string(e.what()).find("Digits.digits: not a digit"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace engine::scenetest
