#pragma once
// Base of the result screens: a frame skin set up with the screen, the screen's own content placed in
// the frame's content area, and the helpers every result screen sends its requests with.

#include "kivora/lumenfind/events/ViewData.h"
#include "kivora/lumenfind/sound/SoundName.h"
#include "kivora/lumenfind/views/base/BeanView.h"

#include <functional>
#include <memory>
#include <string>

namespace platform {
class Group;
}

namespace kivora::mobile {
class SpriteSheetButton;
}

namespace kivora::lumenfind {

class ResultView : public BeanView {
public:
    static constexpr const char* CONTENT_GROUP = "contentGroup";

    ResultView();
    ~ResultView() override;

    // The screen's own children; shown in the frame's content area.
    const std::shared_ptr<platform::Group>& content() const { return m_content; }

    // A button of the shared button sheet drawn with frame + "_up" / frame + "_down". A press plays the
    // sound once on soundId (the overload without them is silent); a release calls onRelease.
    std::shared_ptr<kivora::mobile::SpriteSheetButton> addButton(const std::string& name,
                                                                 const std::string& frame,
                                                                 const std::string& soundId, SoundName sound,
                                                                 std::function<void()> onRelease);
    std::shared_ptr<kivora::mobile::SpriteSheetButton>
    addButton(const std::string& name, const std::string& frame, std::function<void()> onRelease);

    // Requests on the bus (nothing once the screen is torn down).
    void playSound(const std::string& id, SoundName sound);
    void sendSound(const std::string& type, const std::string& id);
    void sendView(const std::string& type, std::optional<ViewData> data = std::nullopt);

protected:
    void joinedStage() override;
    void leftStage() override;
    void createChildren() override;
    void partAdded(const std::string& name,
                   const std::shared_ptr<platform::DisplayObject>& instance) override;
    void partRemoved(const std::string& name,
                     const std::shared_ptr<platform::DisplayObject>& instance) override;
    // The activation notice of the navigator: each time the screen becomes the active one.
    virtual void onViewActivate() {}

    platform::ConnectionBag m_buttonListeners;

private:
    std::shared_ptr<platform::Group> m_content;
    platform::Connection m_activateListener;
};

} // namespace kivora::lumenfind
