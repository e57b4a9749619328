#pragma once
// The level select: the levels of one mode as a horizontally scrolled strip of tiles, paged by two
// arrows and a page indicator; the strip ends with one coming-soon tile.

#include "kivora/lumenfind/level/data/ILevelList.h"
#include "kivora/lumenfind/views/base/BeanView.h"
#include "platform/timing/Clock.h"

#include <memory>
#include <optional>
#include <string>

namespace platform {
class Animate;
class HScroller;
class List;
class Group;
class Shape;
class TileLayout;
} // namespace platform

namespace kivora::mobile {
class SpriteSheetButton;
}

namespace kivora::lumenfind {

class IGameData;
class IScaler;
class LevelSelectViewSkin;
class Pager;

class LevelSelectView : public BeanView {
public:
    static constexpr const char* DATA_PROVIDER_CHANGE = "dataProviderChange";
    static constexpr const char* PAGER_LEFT = "pagerLeft";
    static constexpr const char* PAGER_RIGHT = "pagerRight";
    static constexpr platform::TimeMs SCROLL_MS = 500;
    static constexpr float TILE_GAP = 30;
    static constexpr int PAGER_GAP = 12;

    LevelSelectView();
    ~LevelSelectView() override;

    void inject(platform::BeanContext& context) override;
    // Builds the strip from the mode's records in the catalogue followed by the mode's coming-soon
    // record (made on the first visit to the mode in this run) and logs the screen.
    void postConstruct() override;

    void onPagerArrowClicked(const std::string& arrowId);
    void onTouchInteractionEnd();
    void onScrollEffectEnd();

    int mode() const { return m_mode; }
    // The records behind the strip: the catalogue's, then the coming-soon record (null before the strip
    // is built).
    const LevelDataList* dataProvider() const { return m_dataProvider ? &*m_dataProvider : nullptr; }
    double previousPos() const { return m_previousPos; }
    double nextPos() const { return m_nextPos; }

    const std::shared_ptr<platform::HScroller>& list() const { return m_list; }
    const std::shared_ptr<platform::List>& dataGroup() const { return m_dataGroup; }
    const std::shared_ptr<platform::TileLayout>& dataGroupLayout() const { return m_dataGroupLayout; }
    const std::shared_ptr<Pager>& pager() const { return m_pager; }
    const std::shared_ptr<kivora::mobile::SpriteSheetButton>& pagerLeft() const { return m_pagerLeft; }
    const std::shared_ptr<kivora::mobile::SpriteSheetButton>& pagerRight() const { return m_pagerRight; }
    const std::shared_ptr<platform::Animate>& scrollEffect() const { return m_scrollEffect; }
    // The strip's visible window, which the tiles' notices open over.
    const std::shared_ptr<platform::Shape>& stripWindow() const { return m_stripWindow; }
    std::shared_ptr<LevelSelectViewSkin> frame() const;

    std::shared_ptr<ILevelList> levelList;
    std::shared_ptr<IScaler> scaler;
    std::shared_ptr<IGameData> gameData;

protected:
    std::string getCurrentSkinState() const override { return currentState(); }
    void partAdded(const std::string& name,
                   const std::shared_ptr<platform::DisplayObject>& instance) override;
    void updateDisplayList(float width, float height) override;
    void joinedStage() override;
    void leftStage() override;

private:
    void onCreation();
    void countPages();
    std::shared_ptr<platform::DisplayObject> makeTile() const;
    static std::string screenName(int mode);
    // The mode's coming-soon record: a copy of the mode's first record, made once and kept for the run.
    // The copies stay process-wide because the screen is made anew at every showing; each is kept with
    // the record it copies and made again when that record is no longer the catalogue's (a new run
    // builds a new catalogue), so no run shows another run's copy.
    static std::shared_ptr<ILevelData> comingSoonRecord(int mode, const std::shared_ptr<ILevelData>& first);

    int m_mode = 0;
    std::optional<LevelDataList> m_dataProvider;
    double m_previousPos = 0;
    double m_nextPos = 0;
    bool m_created = false;
    bool m_stripBuilt = false;
    bool m_pagesCounted = false;

    std::shared_ptr<platform::HScroller> m_list;
    std::shared_ptr<platform::List> m_dataGroup;
    std::shared_ptr<platform::TileLayout> m_dataGroupLayout;
    std::shared_ptr<platform::Shape> m_stripWindow;
    std::shared_ptr<platform::Group> m_controls;
    std::shared_ptr<kivora::mobile::SpriteSheetButton> m_pagerLeft;
    std::shared_ptr<kivora::mobile::SpriteSheetButton> m_pagerRight;
    std::shared_ptr<Pager> m_pager;
    std::shared_ptr<platform::Animate> m_scrollEffect;
    platform::ConnectionBag m_listeners;
};

} // namespace kivora::lumenfind
