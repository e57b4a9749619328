#pragma once
// The look of the play screen: background pictures, the row of side panel and picture content, the
// loading look shown until the level is ready, and the dialogue layer over everything.

#include "platform/inject/Bean.h"
#include "platform/ui/Group.h"
#include "platform/ui/Skin.h"

#include <memory>

namespace platform {
class Bitmap;
class Shape;
} // namespace platform

namespace kivora::lumenfind {

class IScaler;

// A group that gives each component child its own full size (the content, dialogue and loading slots).
class FillGroup : public platform::Group {
protected:
    void updateDisplayList(float width, float height) override;
};

// A group whose children keep the places and sizes its owner gives them (the skin's main row).
class PlacedGroup : public platform::Group {
protected:
    void updateDisplayList(float, float) override {}
};

class GameViewSkin : public platform::Skin, public platform::Bean {
public:
    static constexpr const char* LOADING_GROUP = "loadingGroup";
    // The picture content never grows wider than this many times its height; on wider screens the
    // row leaves room beside it (on the right in "normal", on the left in "wide").
    static constexpr float MAX_CONTENT_ASPECT = 1.5f;
    static constexpr float LEFT_MIN_WIDTH = 200;

    GameViewSkin();
    ~GameViewSkin() override;

    void inject(platform::BeanContext& context) override;

    std::shared_ptr<IScaler> scaler;

    const std::shared_ptr<FillGroup>& contentGroup() const { return m_contentGroup; }
    const std::shared_ptr<FillGroup>& dialogueGroup() const { return m_dialogueGroup; }
    const std::shared_ptr<platform::Group>& leftGroup() const { return m_leftGroup; }
    const std::shared_ptr<FillGroup>& loadingGroup() const { return m_loadingGroup; }
    const std::shared_ptr<PlacedGroup>& mainRow() const { return m_mainRow; }
    bool alignedRight() const { return m_alignRight; }

protected:
    void createChildren() override;
    void updateDisplayList(float width, float height) override;

private:
    void setAlignRight(bool right);

    std::shared_ptr<platform::Bitmap> m_background;
    std::shared_ptr<platform::Bitmap> m_leftBackground;
    std::shared_ptr<PlacedGroup> m_mainRow;
    std::shared_ptr<platform::Group> m_leftGroup;
    std::shared_ptr<FillGroup> m_contentGroup;
    std::shared_ptr<FillGroup> m_loadingGroup;
    std::shared_ptr<platform::Shape> m_loadingBack;
    std::shared_ptr<platform::Bitmap> m_loadingPicture;
    std::shared_ptr<FillGroup> m_dialogueGroup;
    bool m_alignRight = false;
    platform::ConnectionBag m_pictureNotices;
};

} // namespace kivora::lumenfind
