/*
 * Checks how a component runs its layout passes, settles its size, layers its states and hears of
 * style changes. The probe component writes a line to a log shared with the test for each pass, so
 * comparing the log checks both which passes ran and in what order across parent and child. Work
 * asked for on the stage is done in turn(), so the usual path is to clear the log, make a change,
 * run a turn and read the log.
 */
#include "UiFixture.h"

#include "platform/ui/UIComponent.h"

#include <gtest/gtest.h>

using namespace platform;
using platform::testing::UiFixture;

namespace {

// Logs every pass it runs.
class Probe : public UIComponent {
public:
    // The log is kept by reference and must outlive the probe; the tests pass the fixture's
    // member.
    Probe(std::string n, std::vector<std::string>& log, float w = 10, float h = 10)
        : m_name(std::move(n)), m_log(log), m_w(w), m_h(h) {}
    float mw() const { return m_w; }
    // The new size is only stored here; it counts once the invalidation has led to another
    // measure().
    void setMeasure(float w, float h) {
        m_w = w;
        m_h = h;
        invalidateSize();
    }
    // "-" means no notice yet. An empty string would not do, since a style name change is told
    // with an empty name.
    std::string lastStyle = "-";

protected:
    void createChildren() override { m_log.push_back(m_name + ".create"); }
    void commitProperties() override { m_log.push_back(m_name + ".commit"); }
    // A leaf reports its set size, while a probe with children leaves measuring to the base class,
    // so a parent's own 10x10 is not used.
    void measure() override {
        m_log.push_back(m_name + ".measure");
        if (numChildren() == 0)
            setMeasuredSize(m_w, m_h);
        else
            UIComponent::measure();
    }
    void updateDisplayList(float w, float h) override {
        m_log.push_back(m_name + ".update " + std::to_string(int(w)) + "x" + std::to_string(int(h)));
    }
    void styleChanged(const std::string& name) override { lastStyle = name; }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
    float m_w, m_h;
};

// The style parent is held weakly, so a child does not keep its host alive; once the host is gone,
// lock() gives null.
class StyledChild : public Probe {
public:
    using Probe::Probe;
    std::weak_ptr<UIComponent> parentForStyles;
    std::shared_ptr<UIComponent> styleParent() const override { return parentForStyles.lock(); }
};

class UIComponentTest : public UiFixture {
protected:
    std::vector<std::string> log;
};

TEST_F(UIComponentTest, PassesRunParentsFirstExceptMeasureAndCreationCompletesChildrenFirst) {
    auto outer = std::make_shared<Probe>("outer", log);
    auto inner = std::make_shared<Probe>("inner", log, 40, 30);
    outer->addChild(inner);
    // The offset counts towards the parent's measured width: 5 + 40 gives the 45 expected below.
    inner->setX(5);
    for (auto* p : {outer.get(), inner.get()})
        p->addEventListener(UIComponent::CREATION_COMPLETE, [this, p, o = outer.get()](Event&) {
             log.push_back(p == o ? "outer.complete" : "inner.complete");
         }).release();
    stage->addChild(outer);
    EXPECT_EQ(log, (std::vector<std::string>{"outer.create", "inner.create"})); // made on joining the stage
    log.clear();
    turn();
    // Measuring goes child first because the parent's size is worked out from the child's; the
    // other passes go down from the parent.
    std::vector<std::string> expected{"outer.commit",   "inner.commit",       "inner.measure",
                                      "outer.measure",  "outer.update 45x30", "inner.update 40x30",
                                      "inner.complete", "outer.complete"};
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(outer->initialized());
    log.clear();
    turn();
    EXPECT_TRUE(log.empty()); // nothing left to do
}

TEST_F(UIComponentTest, AChildThatGrowsMakesItsParentMeasureAgain) {
    auto outer = std::make_shared<Probe>("outer", log);
    auto inner = std::make_shared<Probe>("inner", log, 40, 30);
    outer->addChild(inner);
    stage->addChild(outer);
    turn();
    log.clear();
    // The child sits at x 0 here, so the parent takes exactly 100x20. No commit is logged, since
    // only the size was invalidated.
    inner->setMeasure(100, 20);
    turn();
    std::vector<std::string> expected{"inner.measure", "outer.measure", "outer.update 100x20",
                                      "inner.update 100x20"};
    EXPECT_EQ(log, expected);
}

TEST_F(UIComponentTest, WorkAskedForOffTheStageWaitsForTheStage) {
    auto c = std::make_shared<Probe>("c", log);
    c->invalidateDisplayList();
    turn();
    EXPECT_TRUE(log.empty());
    stage->addChild(c);
    turn();
    EXPECT_EQ(log.back(), "c.update 10x10");
    stage->removeChild(c);
    c->setMeasure(20, 20);
    log.clear();
    turn();
    EXPECT_TRUE(log.empty());
    stage->addChild(c);
    turn();
    // Back on the stage, only the size work is made up for: no second create or commit.
    EXPECT_EQ(log, (std::vector<std::string>{"c.measure", "c.update 20x20"}));
}

TEST_F(UIComponentTest, ExplicitSizeWinsOverMeasuredAndLayoutSizeOverBoth) {
    auto c = std::make_shared<Probe>("c", log, 40, 30);
    stage->addChild(c);
    turn();
    EXPECT_EQ(c->width(), 40);
    // Only the width is set, so the height stays at the measured 30.
    c->setWidth(70);
    turn();
    EXPECT_EQ(c->width(), 70);
    EXPECT_EQ(c->height(), 30);
    EXPECT_EQ(c->preferredWidth(), 70);
    c->setActualSize(15, 16);
    turn();
    EXPECT_EQ(c->width(), 15);
    EXPECT_EQ(log.back(), "c.update 15x16");
}

TEST_F(UIComponentTest, StatesBasedOnOthersApplyTheBaseFirstAndRevertOnLeaving) {
    auto c = std::make_shared<Probe>("c", log);
    c->addState("normal");
    c->addState("final");
    c->addState("blue", "normal");
    c->addState("steampunk", "final");
    auto getX = [p = c.get()] { return p->x(); };
    auto setX = [p = c.get()](float v) { p->setX(v); };
    auto getY = [p = c.get()] { return p->y(); };
    auto setY = [p = c.get()](float v) { p->setY(v); };
    c->setStateProperty<float>("final", getX, setX, 120);
    c->setStateProperty<float>("steampunk", getY, setY, 252);
    // Overrides the 120 that the base state "final" gives x, so "steampunk" ends at x 60 and y
    // 252.
    c->setStateProperty<float>("steampunk", getX, setX, 60);

    stage->addChild(c); // the first state is entered when the children are made
    EXPECT_EQ(c->currentState(), "normal");

    // The order of the cases matters, as each one leaves the state before it. Going from
    // "steampunk" to "final" must take y from 252 back to 0 and x from 60 to 120; "blue" and
    // "normal" set nothing, so both values return to 0.
    struct Case {
        const char* state;
        float x, y;
    } cases[] = {
        {"steampunk", 60, 252}, {"final", 120, 0}, {"blue", 0, 0}, {"steampunk", 60, 252}, {"normal", 0, 0}};
    for (const auto& k : cases) {
        c->setCurrentState(k.state);
        EXPECT_EQ(c->currentState(), k.state);
        EXPECT_EQ(c->x(), k.x) << k.state;
        EXPECT_EQ(c->y(), k.y) << k.state;
    }
    c->setCurrentState("nowhere"); // refused
    EXPECT_EQ(c->currentState(), "normal");
}

TEST_F(UIComponentTest, StylesComeFromTheStyleParentAndChangesAreTold) {
    auto host = std::make_shared<Probe>("host", log);
    auto skin = std::make_shared<StyledChild>("skin", log);
    skin->parentForStyles = host;
    host->addChild(skin);
    std::vector<std::string> notices;
    host->addEventListener(UIComponent::STYLE_CHANGED,
                           [&](Event& e) { notices.push_back(static_cast<DataEvent<std::string>&>(e).data); })
        .release();

    host->setStyle("frameUp", std::string("closebig0001"));
    EXPECT_EQ(skin->styleAs<std::string>("frameUp"), "closebig0001");
    EXPECT_EQ(skin->lastStyle, "frameUp");
    EXPECT_FALSE(skin->styleAs<double>("frameUp")); // wrong type reads as unset
    EXPECT_FALSE(skin->styleAs<double>("frameDownScale"));

    skin->setStyle("frameUp", std::string("own"));
    // Back to the marker, since the earlier notice left "frameUp" here.
    skin->lastStyle = "-";
    host->setStyle("frameUp", std::string("closebig0002"));
    EXPECT_EQ(skin->styleAs<std::string>("frameUp"), "own");
    EXPECT_EQ(skin->lastStyle, "-"); // its own value hides the host's change

    host->setStyleName("big");
    EXPECT_EQ(skin->lastStyle, "");
    // Two style changes and one name change of the host; the skin's own setStyle adds nothing to
    // this list.
    EXPECT_EQ(notices, (std::vector<std::string>{"frameUp", "frameUp", ""}));
}

} // namespace
