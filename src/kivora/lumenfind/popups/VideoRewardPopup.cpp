/*
 * Base for popups that reward a watched video: a plate with a close button, to which sheet buttons
 * can be added. watchVideo() starts listening for the end of an ad and then asks for the ad. The
 * listener is dropped when the ad finishes, on close() or when the popup leaves the display.
 */
#include "kivora/lumenfind/popups/VideoRewardPopup.h"

#include "kivora/lumenfind/ads/AdsHandler.h"
#include "kivora/lumenfind/popups/PlateBox.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/NineSlice.h"
#include "platform/inject/BeanContext.h"
#include "platform/system/VideoAdService.h"
#include "platform/ui/Group.h"

namespace kivora::lumenfind {

VideoRewardPopup::VideoRewardPopup()
    : m_panel(std::make_shared<platform::Group>()), m_plate(PlateBox::makePlate()) {
    m_plate->setSize(PANEL_WIDTH, PANEL_HEIGHT);
    m_panel->addChild(m_plate);
    addElement(m_panel);
    // Measured back from the right edge: on a panel 600 wide, a button of 60 with an inset of 10
    // would stand at x 530.
    m_closebtn = addSheetButton("close", PANEL_WIDTH - PlateBox::CLOSE_SIZE - PlateBox::CORNER_INSET,
                                PlateBox::CORNER_INSET);
    m_closebtn->setName(CLOSEBTN);
    m_ownListeners +=
        m_closebtn->addEventListener(platform::MouseEvent::CLICK, [this](platform::Event&) { close(); });
    // However the popup leaves the display, a later video must not reward it.
    m_ownListeners += addEventListener(REMOVED_FROM_STAGE, [this](platform::Event& e) {
        if (e.target() == this) stopListening();
    });
}

VideoRewardPopup::~VideoRewardPopup() = default;

std::shared_ptr<kivora::mobile::SpriteSheetButton> VideoRewardPopup::addSheetButton(const std::string& frame,
                                                                                    float x, float y) {
    auto button = std::make_shared<kivora::mobile::SpriteSheetButton>();
    button->setStyle("frameUp", frame + "_up");
    button->setStyle("frameDown", frame + "_down");
    button->setPosition(x, y);
    // A button added before postConstruct() finds no sheet yet; the list below lets
    // postConstruct() supply it later.
    if (sheetData()) button->setData(sheetData());
    m_panel->addChild(button);
    m_sheetButtons.emplace_back(button, frame);
    return button;
}

void VideoRewardPopup::inject(platform::BeanContext& context) {
    TwinScenePopup::inject(context);
    m_video = context.get<platform::VideoAdService>();
}

void VideoRewardPopup::postConstruct() {
    TwinScenePopup::postConstruct();
    for (auto& [button, frame] : m_sheetButtons)
        button->setData(sheetData());
}

void VideoRewardPopup::close() {
    // Listening ends before the popup goes, so an ad that finishes later gives nothing; a repeated
    // call is harmless.
    stopListening();
    TwinScenePopup::close();
}

bool VideoRewardPopup::listensForVideo() const {
    return m_videoListener.connected();
}

void VideoRewardPopup::stopListening() {
    // The connection goes first, while the service it belongs to is still held.
    m_videoListener.reset();
    m_videoService.reset();
}

void VideoRewardPopup::watchVideo() {
    if (closed()) return;
    auto service = m_video;
    // The connected() test keeps a second tap during an ad from adding a second listener, which
    // would report one finish twice.
    if (service && service->isSupported() && !m_videoListener.connected()) {
        m_videoService = service;
        m_videoListener =
            service->addEventListener(platform::VideoAdEvent::AD_FINISHED, [this](platform::Event&) {
                stopListening();
                videoFinished();
            });
    }
    // The request does not depend on the listener: it goes out for an unsupported service too, and
    // with a null pointer if there is none.
    if (popupLayer()) AdsHandler::displayIncentivizedVungleAd(service.get());
}

} // namespace kivora::lumenfind
