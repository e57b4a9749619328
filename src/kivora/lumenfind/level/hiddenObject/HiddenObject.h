#pragma once
// The hidden object the catalogue builds: its data, and the pictures and effects it shows in a scene.

#include "kivora/lumenfind/level/hiddenObject/IHiddenObject.h"
#include "platform/timing/Clock.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace platform {
class DisplayObject;
class DisplayObjectContainer;
class Bitmap;
class Effect;
} // namespace platform

namespace kivora::lumenfind {

class HiddenObject : public IHiddenObject, public std::enable_shared_from_this<HiddenObject> {
public:
    static constexpr const char* LEVELS_FOLDER_MARK = "assets/levels/";
    static constexpr int FOUND_FADE_MS = 1200;
    static constexpr int HINT_MS = 3000;
    static constexpr double FOUND_EFFECT_SIZE = 130;
    static constexpr double HINT_EFFECT_SIZE = 170;
    static constexpr int EFFECT_DEPTH = 300;

    // Picture paths without the levels folder in them are taken relative to pathPrefix; a NaN preview
    // coordinate means the rectangle's.
    HiddenObject(std::string id, int type, std::string imageSrc, std::string previewSrc, std::string literal,
                 ObjectRect rect, int childIndex, const std::string& pathPrefix, double previewX = 0,
                 double previewY = 0);
    ~HiddenObject() override;

    const std::string& id() const override { return m_id; }
    int type() const override { return m_type; }
    const std::string& imageSrc() const override { return m_imageSrc; }
    const std::string& previewSrc() const override { return m_previewSrc; }
    const std::string& literal() const override { return m_literal; }
    const ObjectRect& rect() const override { return m_rect; }
    int childIndex() const override { return m_childIndex; }
    void setFound(bool value) override;
    bool found() const override { return m_found; }
    void setTempInactive(bool value) override;
    bool tempInactive() const override { return m_tempInactive; }
    double previewX() const { return m_previewX; }
    double previewY() const { return m_previewY; }

    void init(const std::shared_ptr<platform::DisplayObjectContainer>& container, double scale = 1) override;
    void reveal() override;
    void showHint() override;
    void destroy() override;

private:
    struct Scene;
    struct Effects;
    void endHint();
    void onFadeEnd();

    std::string m_id;
    int m_type;
    std::string m_imageSrc;
    std::string m_previewSrc;
    std::string m_literal;
    ObjectRect m_rect;
    int m_childIndex;
    double m_previewX;
    double m_previewY;
    bool m_found = false;
    bool m_tempInactive = false;
    bool m_hintShowing = false;
    platform::ScheduledCall m_hintEnd;
    std::unique_ptr<Scene> m_scene;
    // The effect holders and the fade, kept across plays.
    std::unique_ptr<Effects> m_effects;
};

} // namespace kivora::lumenfind
