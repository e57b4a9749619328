/*
 * Extends the menu frame with a loading picture that fades in when the skin enters "loading" and
 * vanishes at once when it leaves. createChildren builds the picture hidden, stateChanged shows or
 * hides it, and updateDisplayList keeps it centred at the frame's ratio.
 */
#include "kivora/lumenfind/views/skins/BookViewSkin.h"

#include "kivora/lumenfind/events/ViewEvent.h"
#include "kivora/lumenfind/resources/skin/SkinAssets.h"
#include "platform/display/Bitmap.h"
#include "platform/effects/Fade.h"

#include <cmath>

namespace kivora::lumenfind {

BookViewSkin::BookViewSkin() : MenuFrameSkin({ViewEvent::POP_VIEW, "", "", "", false}) {
    addState("loading", "normal");
}

BookViewSkin::~BookViewSkin() {
    if (m_fade) m_fade->stop();
}

void BookViewSkin::createChildren() {
    MenuFrameSkin::createChildren();
    m_loadingProgress = SkinAssets::PROGRESS.instantiateBitmap();
    m_loadingProgress->setMouseEnabled(false);
    m_loadingProgress->setVisible(false);
    // Above the content.
    addChild(m_loadingProgress);
    setPart(LOADING_PROGRESS, m_loadingProgress);
}

void BookViewSkin::stateChanged(const std::string& oldState, const std::string& newState) {
    MenuFrameSkin::stateChanged(oldState, newState);
    // Without the picture, which createChildren makes, there is nothing to show or hide.
    if (!m_loadingProgress) return;
    const bool loading = newState == "loading";
    // The visible flag records the current look, so a change between two other states starts or
    // stops nothing.
    if (loading == m_loadingProgress->visible()) return;
    if (m_fade) m_fade->stop();
    if (loading) {
        // Alpha drops to 0 before the picture turns visible, so it cannot flash at full strength
        // ahead of the fade.
        m_loadingProgress->setAlpha(0);
        m_loadingProgress->setVisible(true);
        m_fade = std::make_shared<platform::Fade>(m_loadingProgress);
        m_fade->alphaFrom = 0;
        m_fade->alphaTo = 1;
        m_fade->setDuration(FADE_MS);
        m_fade->play();
    } else {
        m_loadingProgress->setVisible(false);
        m_loadingProgress->setAlpha(1);
    }
}

void BookViewSkin::updateDisplayList(float width, float height) {
    MenuFrameSkin::updateDisplayList(width, height);
    const float r = ratio();
    m_loadingProgress->setScale(r);
    // A picture 200 wide at ratio 1.5 in a width of 1000 starts at (1000 - 300) / 2 = 350.
    m_loadingProgress->setPosition(std::floor((width - m_loadingProgress->measuredWidth() * r) / 2),
                                   std::floor((height - m_loadingProgress->measuredHeight() * r) / 2));
}

} // namespace kivora::lumenfind
