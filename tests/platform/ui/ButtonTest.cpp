// Buttons: scene bindings and code listeners run on a click only while the button is
// interactable, switched on and shown.
#include <gtest/gtest.h>

#include "platform/loader/StateDump.h"
#include "platform/ui/Button.h"
#include "support/SceneFixture.h"

namespace depot::testing {
namespace {

// A behaviour with two bindable methods, as a panel's manager has.
class Shop : public ComponentOf<Shop> {
  public:
    // Bindings find the component by this text, so it has to match the "Shop" written in each
    // Button::Binding.
    static constexpr std::string_view kTypeName = "Shop";
    int opened = 0;
    int closed = 0;
    void describe(Fields& f) override {
        // The name given here is what a binding's last field refers to. The lambda captures this,
        // so a call counts on the very Shop that registered it.
        f.method("Open", [this] { ++opened; });
        f.method("Close", [this] { ++closed; });
    }
};

class Buttons : public SceneFixture {
  protected:
    // Members are initialised in the order they are declared, so the shop is created before the
    // button. The state dump test relies on that order when it reads the button at index 1.
    Buttons() : shop(ObjectWith<Shop>("Shop")), button(ObjectWith<Button>("Open Button")) {
        button.bindings.push_back(Button::Binding{&shop.gameObject(), "Shop", "Open"});
        button.AddListener([this] { ++listened; });
        Step();
    }

    Shop& shop;
    Button& button;
    int listened = 0;
};

TEST_F(Buttons, aClickRunsTheBoundMethodAndTheListeners) {
    button.Click();
    EXPECT_EQ(shop.opened, 1);
    // Both methods are bindable, so a zero here shows that the click ran only the one named in the
    // binding.
    EXPECT_EQ(shop.closed, 0);
    EXPECT_EQ(listened, 1);
}

enum class Blocked { NotInteractable, SwitchedOff, Hidden, ParentHidden };

class BlockedButton : public Buttons, public ::testing::WithParamInterface<Blocked> {};

TEST_P(BlockedButton, aClickDoesNothing) {
    GameObject& panel = Object("Panel");
    // The button sits under the panel in all four cases, so ParentHidden can hide it through the
    // panel alone, leaving the button's own settings untouched.
    button.transform().SetParent(&panel);
    switch (GetParam()) {
        case Blocked::NotInteractable:
            button.interactable = false;
            break;
        case Blocked::SwitchedOff:
            button.enabled = false;
            break;
        case Blocked::Hidden:
            button.gameObject().SetActive(false);
            break;
        case Blocked::ParentHidden:
            panel.SetActive(false);
            break;
    }
    // No Step() comes between the change and the click, so the new state has to count at once.
    button.Click();
    EXPECT_EQ(shop.opened, 0);
    EXPECT_EQ(listened, 0);
}

INSTANTIATE_TEST_SUITE_P(States, BlockedButton,
                         ::testing::Values(Blocked::NotInteractable, Blocked::SwitchedOff,
                                           Blocked::Hidden, Blocked::ParentHidden));

TEST_F(Buttons, aCopiedTemplatesButtonCallsTheCopyNotTheTemplate) {
    GameObject& stall = scene().CreateTemplate("Stall");
    auto& templateShop = stall.AddComponent<Shop>();
    GameObject& close = scene().CreateTemplate("Close Button", &stall);
    // The binding points at the root of the template from a button inside it. Instantiate must
    // redirect such a reference to the matching object in the copy.
    close.AddComponent<Button>().bindings.push_back(Button::Binding{&stall, "Shop", "Close"});

    GameObject& copy = scene().Instantiate(stall, glm::vec3{0.0f}, glm::quat{1, 0, 0, 0});
    Step();
    auto* copiedButton = copy.transform.GetChild(0)->GetComponent<Button>();
    // ASSERT_NE ends the test here on failure, before the pointer is used below.
    ASSERT_NE(copiedButton, nullptr);
    EXPECT_EQ(copiedButton->bindings.at(0).target.get(), &copy);
    copiedButton->Click();
    EXPECT_EQ(copy.GetComponent<Shop>()->closed, 1);
    EXPECT_EQ(templateShop.closed, 0);
}

TEST_F(Buttons, theStateDumpShowsTheBindings) {
    // The listener added by the fixture is not in the expected list: only bindings are dumped.
    // ordered_json keeps keys in insertion order, so the order of target, component and method
    // matters to the comparison as well.
    const nlohmann::ordered_json dumped =
        DumpState(engine())["objects"][1]["components"]["Button"]["onClick"];
    EXPECT_EQ(dumped, nlohmann::ordered_json::parse(
                          R"([{"target": "Shop", "component": "Shop", "method": "Open"}])"));
}

TEST_F(Buttons, aBindingWhoseTargetIsGoneIsSkippedAndTheRestStillRun) {
    GameObject& doomed = Object("Doomed");
    doomed.AddComponent<Shop>();
    // Placed first, so a click that gave up at the lost target would never reach the fixture's
    // working binding or the listener.
    button.bindings.insert(button.bindings.begin(), Button::Binding{&doomed, "Shop", "Open"});
    // This binding and the next have a live target but name a method and a component it does not
    // have. They must add nothing, which is why opened ends at exactly 1.
    button.bindings.push_back(Button::Binding{&shop.gameObject(), "Shop", "Missing"});
    button.bindings.push_back(Button::Binding{&shop.gameObject(), "Bank", "Open"});
    scene().Destroy(doomed);
    Step();

    button.Click();
    EXPECT_EQ(shop.opened, 1);
    EXPECT_EQ(listened, 1);
}

TEST_F(Buttons, aListenerMayClearTheListenersWhileTheClickRuns) {
    // Drops the fixture's own listener, so that listened counts only the one added below.
    button.RemoveAllListeners();
    // This runs first and empties the list while the click is still going through it. The click
    // must not depend on the live list, or the second listener would be lost and the running one
    // destroyed under itself.
    button.AddListener([this] { button.RemoveAllListeners(); });
    button.AddListener([this] { ++listened; });
    button.Click();
    EXPECT_EQ(listened, 1) << "this click's listeners all run";
    button.Click();
    // The count stays at 1 because the clearing does hold for the next click.
    EXPECT_EQ(listened, 1);
}

}  // namespace
}  // namespace depot::testing
