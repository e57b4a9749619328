/*
 * Tests how a component and its exchangeable skin work together. Panel registers parts by name,
 * PanelSkin builds its children and publishes them with setPart(), and Panel notes each
 * partAdded() and partRemoved() call it gets. State goes from component to skin through the
 * enabled flag, and measured size goes from skin to component. The last test renders a modal popup
 * and reads the drawing order from a recording.
 */
#include "UiFixture.h"

#include "platform/render/RecordingRenderer.h"
#include "platform/ui/Group.h"
#include "platform/ui/SkinnableComponent.h"
#include "platform/ui/VerticalLayout.h"

#include <gtest/gtest.h>

using namespace platform;
using platform::testing::UiFixture;

namespace {

class PanelSkin : public Skin {
public:
    explicit PanelSkin(bool withContent) : m_withContent(withContent) {
        addState("normal");
        addState("disabled", "normal");
        // The getter supplies the value to return to: alpha goes from 1.0 to 0.5 on entering
        // "disabled" and back to 1.0 on leaving it.
        setStateProperty<float>(
            "disabled", [this] { return alpha(); }, [this](float a) { setAlpha(a); }, 0.5f);
    }
    // Null until createChildren() has run, and null for good in a skin made without content.
    std::shared_ptr<Group> content;

protected:
    void createChildren() override {
        auto back = std::make_shared<UIComponent>();
        // Added before the content, so that it lies behind it.
        setPart("popupBack", back);
        addChild(back);
        if (m_withContent) {
            content = std::make_shared<Group>();
            content->setLayout(std::make_shared<VerticalLayout>());
            setPart("contentGroup", content);
            addChild(content);
        }
    }

private:
    bool m_withContent;
};

class Panel : public SkinnableComponent {
public:
    Panel() {
        registerSkinPart("contentGroup", true);
        registerSkinPart("popupBack");
    }
    std::vector<std::string> parts;

protected:
    void partAdded(const std::string& name, const std::shared_ptr<DisplayObject>&) override {
        parts.push_back("+" + name);
    }
    void partRemoved(const std::string& name, const std::shared_ptr<DisplayObject>&) override {
        parts.push_back("-" + name);
    }
};

class SkinnableComponentTest : public UiFixture {};

TEST_F(SkinnableComponentTest, PartsAreTakenUpAndGivenBackWhenTheSkinChanges) {
    auto panel = std::make_shared<Panel>();
    panel->setSkinFactory([] { return std::make_shared<PanelSkin>(true); });
    stage->addChild(panel);
    turn();
    // contentGroup is reported first although the skin publishes popupBack first, so the order
    // does not follow the setPart() calls.
    EXPECT_EQ(panel->parts, (std::vector<std::string>{"+contentGroup", "+popupBack"}));
    EXPECT_EQ(panel->skin()->currentState(), "normal");
    EXPECT_EQ(panel->skin()->hostComponent(), panel);

    panel->setSkinFactory([] { return std::make_shared<PanelSkin>(false); });
    turn();
    // Both old parts are given back before the new skin's are taken up. popupBack is in both skins
    // but is a different object in each, so it is removed and added again.
    EXPECT_EQ(panel->parts, (std::vector<std::string>{"+contentGroup", "+popupBack", "-contentGroup",
                                                      "-popupBack", "+popupBack"}));
    // The new skin is the only child left; the old one has been taken out.
    EXPECT_EQ(panel->numChildren(), 1);
}

TEST_F(SkinnableComponentTest, TheSkinFollowsTheComponentsStateAndSize) {
    auto panel = std::make_shared<Panel>();
    panel->setSkinFactory([] { return std::make_shared<PanelSkin>(true); });
    stage->addChild(panel);
    turn();
    // Relies on the turn above, by which the skin exists and has built the content group used
    // below.
    auto skin = std::static_pointer_cast<PanelSkin>(panel->skin());
    auto item = std::make_shared<UIComponent>();
    item->setWidth(80);
    item->setHeight(30);
    // The item's 80 by 30 is the only size set here; it has to pass from the content group through
    // the skin up to the panel.
    skin->content->addChild(item);
    turn();
    EXPECT_EQ(panel->width(), 80); // measured through the skin
    EXPECT_EQ(skin->width(), 80);

    panel->setEnabled(false);
    turn();
    EXPECT_EQ(skin->currentState(), "disabled");
    EXPECT_FLOAT_EQ(skin->alpha(), 0.5f);
    panel->setEnabled(true);
    turn();
    EXPECT_FLOAT_EQ(skin->alpha(), 1.0f);
}

TEST_F(SkinnableComponentTest, ADimmedModalPopupDrawsOverTheSceneAndItsContentOverTheDim) {
    auto scene = std::make_shared<DisplayObjectContainer>();
    scene->graphics().fillRect(0, 0, 1024, 600, 0x336699);
    stage->addChild(scene);
    auto popup = std::make_shared<UIComponent>();
    popup->setWidth(200);
    popup->setHeight(100);
    popup->graphics().fillRect(0, 0, 200, 100, 0xFFFFFF);
    popupLayer->addPopup(popup, nullptr, true);
    popupLayer->centerPopup(popup.get());
    turn();
    RecordingRenderer renderer;
    stage->render(renderer);
    // Calls are kept in drawing order, so the index stands for depth: the scene at 0, the dim at
    // 1, the popup at 2.
    auto fills = renderer.callsOf(RecordingRenderer::Call::Kind::FillRect);
    // An ASSERT, because the lines below index into the list.
    ASSERT_EQ(fills.size(), 3u);
    EXPECT_EQ(fills[0].color.rgb(), 0x336699u);
    EXPECT_EQ(fills[1].color.rgb(), PopupManager::MODAL_COLOR);
    EXPECT_EQ(fills[1].outputRect, (Rect{0, 0, 1024, 600}));
    EXPECT_EQ(fills[2].color.rgb(), 0xFFFFFFu);
    // Centred: (1024 - 200) / 2 = 412 and (600 - 100) / 2 = 250.
    EXPECT_EQ(fills[2].outputRect, (Rect{412, 250, 200, 100}));
}

} // namespace
