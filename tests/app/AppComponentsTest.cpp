/*
 * Builds one template that holds the app's controls, loads it the way a real prefab is loaded and
 * compares the resulting components with the values written in the JSON. The order matters:
 * components are registered by name, the resource is written, loaded and checked, and then an
 * instance is made under the canvas. References in the template are paths, and the checks make
 * sure they end up at objects of the new instance.
 */
#include "app/AppComponents.h"

#include <gtest/gtest.h>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/ResourceCheck.h"
#include "engine/scene/Resources.h"
#include "tests/support/ShellTest.h"
#include "ui/CountryObject.h"
#include "ui/LTLabel.h"
#include "ui/MobileKeyboardManager.h"
#include "ui/RotZ.h"
#include "ui/ScaleAnim.h"
#include "ui/TMPOpenLink.h"
#include "ui/UICButton.h"
#include "ui/UICInputField.h"
#include "ui/UICPlayButton.h"
#include "ui/UICToggle.h"
#include "ui/UITCopyObject.h"
#include "ui/UITModalManager.h"

namespace {

class AppComponentsTest : public shelltest::ShellTest {};

// Every component of the controls set from a template, with its fields and references (paths
// from the template's root).
constexpr const char* kControls = R"({"template": {
  "name": "Controls", "rect": {},
  "components": [{"type": "UITModalManager", "goDefModal": "def", "goCurModal": "cur"}],
  "children": [
    {"name": "def", "rect": {}},
    {"name": "cur", "rect": {}, "active": false},
    {"name": "btnOk", "rect": {"sizeDelta": [200, 60]},
     "components": [{"type": "Image"}, {"type": "UICButton", "targetGraphic": "btnOk", "playSound": true, "soundName": "eff_click"}],
     "children": [
       {"name": "lb_ok", "rect": {},
        "components": [{"type": "Text", "text": ""}, {"type": "LTLabel", "key": "OK", "ltType": "ENG"}]}]},
    {"name": "tglTab", "rect": {},
     "components": [{"type": "Image"},
                    {"type": "UICToggle", "targetGraphic": "tglTab", "playSound": true, "soundName": "eff_click",
                     "hideBG": true, "imgBg": "tglTab/bg", "tabObject": "def", "toggleValue": 4}],
     "children": [{"name": "bg", "rect": {}, "components": [{"type": "Image"}]}]},
    {"name": "inpName", "rect": {},
     "components": [{"type": "Image"}, {"type": "UICInputField", "characterLimit": 12},
                    {"type": "MobileKeyboardManager", "uiParent": "."}]},
    {"name": "lbPost", "rect": {},
     "components": [{"type": "Text", "text": "<link=a>x</link>"}, {"type": "TMPOpenLink", "_linkType": "EVENT_LINK"}]},
    {"name": "btnPlay", "rect": {},
     "components": [{"type": "UICPlayButton", "imgIcon": "btnPlay/icon"}],
     "children": [{"name": "icon", "rect": {}, "components": [{"type": "Image"}]}]},
    {"name": "goPulse", "rect": {},
     "components": [{"type": "ScaleAnim", "upScale": [1.5, 1.5, 1], "maxCount": 3, "animTime": 0.2, "term": 2},
                    {"type": "RotZ", "speed": 3}]},
    {"name": "goCopy", "rect": {}, "components": [{"type": "UITCopyObject", "target": "def"}]},
    {"name": "goKorea", "rect": {},
     "components": [{"type": "CountryObject", "KOR": true, "USA": true, "CHN": false, "TWN": false,
                     "defaultView": false, "isDestroy": false}]}
  ]}})";

TEST_F(AppComponentsTest, EveryControlLoadsFromATemplateWithItsFields) {
  // Must come before the template is loaded, since the JSON names its components by these type
  // strings.
  RegisterAppComponents();
  RegisterAppComponents();  // a second call changes nothing
  // Looked up by name first, so a type that was not registered is reported under its own name
  // instead of as a template that fails to load.
  for (const char* name : {"SoundManager", "LTLabel", "UICButton", "UICToggle", "UICInputField", "MobileKeyboardManager",
                           "TMPOpenLink", "UICPlayButton", "ScaleAnim", "RotZ", "UITCopyObject", "UITModalManager",
                           "CountryObject"})
    EXPECT_NE(engine::ComponentRegistry::Find(name), nullptr) << name;

  WriteResource("Prefabs/Controls", kControls);
  engine::TemplateHandle tmpl = engine::Resources::Load("Prefabs/Controls");
  ASSERT_TRUE(tmpl);
  // Goes through the template before anything is created from it, so a bad field or reference
  // shows up here as an exception and not as a null pointer further down.
  ASSERT_NO_THROW(engine::ResourceCheck::Check(*tmpl));

  // Everything below is looked up from this root. The pointers compared are thus those of the
  // instance, which shows that references were not left pointing elsewhere.
  engine::GameObject* root = engine::Instantiate(tmpl, canvasObject());
  ASSERT_NE(root, nullptr);
  auto* button = root->Find("btnOk")->GetComponent<UICButton>();
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->playSound);
  EXPECT_EQ(button->soundName, "eff_click");
  auto* label = root->Find("btnOk/lb_ok")->GetComponent<LTLabel>();
  EXPECT_EQ(label->key, "OK");
  // The key in the JSON is "ltType" because "type" already names the component there; the value
  // ends up in the member called type.
  EXPECT_EQ(label->type, LtType::ENG);

  auto* toggle = root->Find("tglTab")->GetComponent<UICToggle>();
  EXPECT_EQ(toggle->toggleValue, 4);
  // A path can stand for different things, depending on the field. For tabObject "def" gives the
  // object itself, while for imgBg "tglTab/bg" gives the Image component on the object found.
  EXPECT_EQ(toggle->tabObject.get(), root->Find("def"));
  EXPECT_EQ(toggle->imgBg.get(), root->Find("tglTab/bg")->GetComponent<engine::Image>());

  auto* input = root->Find("inpName")->GetComponent<UICInputField>();
  EXPECT_EQ(input->characterLimit(), 12);
  // The path "." stands for the template's root, here taken as its rect transform.
  EXPECT_EQ(root->Find("inpName")->GetComponent<MobileKeyboardManager>()->uiParent.get(), Rt(root));
  // Written in the template as the enum's name, "EVENT_LINK", and turned into the value on
  // loading.
  EXPECT_EQ(root->Find("lbPost")->GetComponent<TMPOpenLink>()->linkType(), LinkType::EVENT_LINK);
  EXPECT_EQ(root->Find("btnPlay")->GetComponent<UICPlayButton>()->imgIcon.get(),
            root->Find("btnPlay/icon")->GetComponent<engine::Image>());
  auto* pulse = root->Find("goPulse")->GetComponent<ScaleAnim>();
  EXPECT_EQ(pulse->maxCount, 3);
  EXPECT_FLOAT_EQ(pulse->upScale.x, 1.5f);
  EXPECT_FLOAT_EQ(root->Find("goPulse")->GetComponent<RotZ>()->speed, 3);
  EXPECT_EQ(root->Find("goCopy")->GetComponent<UITCopyObject>()->target.get(), root->Find("def"));
  auto* country = root->Find("goKorea")->GetComponent<CountryObject>();
  EXPECT_TRUE(country->KOR);
  EXPECT_TRUE(country->USA);
  EXPECT_FALSE(country->CHN);

  // The modal swap ran as the tree came up.
  EXPECT_FALSE(root->Find("def")->activeSelf());
  EXPECT_TRUE(root->Find("cur")->activeSelf());
}

}  // namespace
