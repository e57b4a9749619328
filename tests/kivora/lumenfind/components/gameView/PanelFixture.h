/*
 * Prepares everything the panel tests share and undoes it afterwards. SetUp replaces the global
 * services with fakes, creates the stage and connects the recorders; a test then starts a level,
 * shows the panel and taps its parts. What comes out is collected in plain vectors that the tests
 * count or search. The services are static state, so TearDown has to put each one back for the
 * tests that follow.
 */
#pragma once
// The real level with stand-in hidden objects, on the manual clock, with the side panel on a stage:
// records what goes out on the bus and what the logging facade reports.

#include "kivora/lumenfind/components/gameView/LeftControlBox.h"
#include "kivora/lumenfind/events/ViewEvent.h"
#include "kivora/lumenfind/level/LevelTestSupport.h"
#include "kivora/lumenfind/runtime/PopupRegistry.h"
#include "kivora/lumenfind/runtime/RuntimeInjector.h"
#include "kivora/lumenfind/sound/SoundClass.h"
#include "kivora/lumenfind/sound/SoundEvent.h"
#include "kivora/lumenfind/sound/SoundMap.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/PictureLoader.h"
#include "platform/display/Stage.h"
#include "platform/display/TextMeasurer.h"
#include "platform/ui/LayoutManager.h"
#include "support/FakeTextMeasurer.h"
#include "support/HeldPictureLoader.h"

#include <string>
#include <vector>

namespace panels {

// The sound name is empty when the event carried no sound class; the channel id is recorded either
// way.
struct SentSound {
    std::string id;
    std::string sound;
};

class PanelFixture : public LevelFixture {
protected:
    void SetUp() override {
        // The base fixture goes first because the context used below comes from it.
        LevelFixture::SetUp();
        platform::Log::setMinimumLevel(platform::LogLevel::Debug);
        platform::Log::setSink([this](platform::LogLevel, std::string_view tag, std::string_view message) {
            // Other tags are dropped here, so the counts in reportsOf cover only the lines of the
            // logging facade.
            if (tag == "FGEvents") reports.emplace_back(message);
        });
        // Every key resolves to a path, such as /nowhere/click.wav for "click", so the lookup
        // itself never fails for lack of a sound file.
        lf::SoundMap::setFileLookup([](const std::string&, const std::string& key) {
            return std::optional<std::filesystem::path>("/nowhere/" + key + ".wav");
        });
        platform::PictureLoader::setCurrent(std::make_shared<platform::test::HeldPictureLoader>());
        platform::TextMeasurer::setCurrent(std::make_shared<platform::test::FakeTextMeasurer>());
        platform::LayoutManager::setCurrent(std::make_shared<platform::LayoutManager>());
        stage = platform::Stage::create(1024, 768);
        lf::RuntimeInjector::setContext(context);
        // Stand-ins for the game popups the panel opens: record the opening, show nothing.
        for (lf::PopupId popup : {lf::PopupId::PayOrWatchPopup, lf::PopupId::TooHardPopup})
            lf::PopupRegistry::registerPopup(popup, [this, popup](const std::any&) {
                popups.push_back(lf::nameOf(popup));
                return std::make_shared<platform::DisplayObject>();
            });
        m_recorders +=
            context->bus()->handle<lf::SoundEvent>(lf::SoundEvent::EVENT_PLAY, [this](lf::SoundEvent& e) {
                std::string name;
                // The sound is a variant that may hold another type or a null class pointer; both
                // are checked before the name is read.
                if (auto cls = std::get_if<std::shared_ptr<lf::SoundClass>>(&e.snd); cls && *cls)
                    name = (*cls)->name();
                sounds.push_back({e.id, name});
            });
        m_recorders += context->bus()->addEventListener(
            lf::ViewEvent::PAUSE_VIEW, [this](platform::Event& e) { views.push_back(e.type()); });
    }

    void TearDown() override {
        // The order matters. The recorders capture this fixture, so they go first; the panel is
        // then released before its stage, and the context and global services are withdrawn only
        // after both. The base fixture is torn down last, as it was set up first.
        m_recorders.clear();
        // The panel is null in tests that never show it and has no parent after hidePanel, so both
        // are checked before the removal.
        if (panel && panel->parent()) stage->removeChild(panel);
        panel.reset();
        platform::DisplayObject::releaseRemovedObjects();
        stage.reset();
        platform::DisplayObject::releaseRemovedObjects();
        lf::RuntimeInjector::setContext(nullptr);
        lf::PopupRegistry::clear();
        platform::LayoutManager::setCurrent(nullptr);
        platform::TextMeasurer::setCurrent(nullptr);
        platform::PictureLoader::setCurrent(std::make_shared<platform::DeferredPictureLoader>());
        lf::SoundMap::setFileLookup({});
        platform::Log::setSink({});
        platform::Log::setMinimumLevel(platform::LogLevel::Info);
        LevelFixture::TearDown();
    }

    // A running level of the given record and the panel shown beside it.
    std::shared_ptr<lf::Level> play(const std::shared_ptr<lf::ILevelData>& record) {
        // The level runs before the panel is shown, so the panel finds a current record as soon as
        // it reaches the stage.
        auto level = start(record);
        showPanel();
        return level;
    }
    void showPanel() {
        // A hidden panel is reused and not rebuilt, so a test can check what it shows after coming
        // back.
        if (!panel) panel = std::make_shared<lf::LeftControlBox>();
        stage->addChild(panel);
        panel->validateNow();
    }
    void hidePanel() { stage->removeChild(panel); }

    // The click goes straight to the target without a hit test, so it also reaches objects that
    // are hidden or covered, and its handlers have finished when this returns.
    static void tap(platform::DisplayObject& target) {
        platform::MouseEvent click(platform::MouseEvent::CLICK, {0, 0}, {0, 0});
        target.dispatchEvent(click);
    }
    // Matches any part of a report, so a short text such as "hint: " counts every report that
    // contains it.
    int reportsOf(const std::string& text) const {
        return int(std::count_if(reports.begin(), reports.end(),
                                 [&](const std::string& r) { return r.find(text) != std::string::npos; }));
    }
    int soundsOn(const std::string& id) const {
        return int(
            std::count_if(sounds.begin(), sounds.end(), [&](const SentSound& s) { return s.id == id; }));
    }

    std::shared_ptr<platform::Stage> stage;
    std::shared_ptr<lf::LeftControlBox> panel;
    std::vector<std::string> reports;
    std::vector<SentSound> sounds;
    std::vector<std::string> views;
    std::vector<std::string> popups;

private:
    platform::ConnectionBag m_recorders;
};

} // namespace panels
