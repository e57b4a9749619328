#include "kivora/mobile/components/buttons/SpriteSheetButton.h"

#include "kivora/mobile/components/buttons/SpriteSheetButtonSkin.h"

namespace kivora::mobile {

SpriteSheetButton::SpriteSheetButton() {
    setSkinFactory([] { return std::make_shared<SpriteSheetButtonSkin>(); });
}

SpriteSheetButton::~SpriteSheetButton() = default;

void SpriteSheetButton::setData(std::shared_ptr<SpriteSheetData> data) {
    // Setting the same sheet again causes no layout and no event.
    if (data == m_data) return;
    m_data = std::move(data);
    m_dataChanged = true;
    invalidateSize();
    invalidateProperties();
    invalidateDisplayList();
    platform::Event e(DATA_CHANGE);
    dispatchEvent(e);
}

void SpriteSheetButton::styleChanged(const std::string& name) {
    platform::Button::styleChanged(name);
    // An empty name stands for all styles at once.
    const bool all = name.empty();
    if (all || name == "frameUp" || name == "frameDown") {
        m_skinDirty = true;
        invalidateDisplayList();
    }
    if (all || name == "sheetData") {
        if (auto sheetClass = styleAs<SheetClass>("sheetData"); sheetClass && *sheetClass)
            setData((*sheetClass)());
    }
    if (all || name == "disposeOnRemove") {
        if (auto on = styleAs<bool>("disposeOnRemove")) m_disposeOnRemove = *on;
    }
}

void SpriteSheetButton::updateDisplayList(float width, float height) {
    platform::Button::updateDisplayList(width, height);
    if (!m_skinDirty && !m_dataChanged) return;
    m_skinDirty = m_dataChanged = false;
    // A skin of another type gets no such call, only the state invalidation below.
    if (auto s = std::dynamic_pointer_cast<SpriteSheetButtonSkin>(skin())) s->setSkinChanged();
    invalidateSkinState();
}

void SpriteSheetButton::onStageChanged(bool onStage) {
    platform::Button::onStageChanged(onStage);
    // The sheet is freed only on leaving the stage, and only if both the button's switch and the
    // sheet allow it.
    if (!onStage && m_disposeOnRemove && m_data && m_data->disposableData()) m_data->dispose();
}

} // namespace kivora::mobile
