#pragma once
// The objects panel's content in word mode: the words of the sought set, one to a row.

#include "kivora/lumenfind/components/BeanGroup.h"
#include "kivora/lumenfind/level/hiddenObject/IHiddenObject.h"

#include <memory>

namespace platform {
class Bitmap;
class List;
} // namespace platform

namespace kivora::lumenfind {

class IGameData;
class ILevelData;

class WordPreviewHolder : public BeanGroup {
public:
    // The holder's picture, which the list stays on.
    static constexpr float BACKGROUND_WIDTH = 330;
    static constexpr float BACKGROUND_HEIGHT = 440;
    static constexpr float LIST_X = 5;
    static constexpr float LIST_Y = 10;
    static constexpr float ROW_GAP = 2;

    WordPreviewHolder();
    ~WordPreviewHolder() override;

    void inject(platform::BeanContext& context) override;
    // Records the level's longest word in the game data before the previews are made.
    void postConstruct() override;
    // The record being played (else the game data's current one); applied at once when set up.
    void showRecord(std::shared_ptr<ILevelData> record);
    // The length in characters of the longest prepared word.
    static int longestLiteral(const HiddenObjectList& objects);
    // The largest scale, at most 1, at which the widest prepared word stays inside its entry.
    static float fitScaleFor(const HiddenObjectList& objects);

    const HiddenObjectList& dataProvider() const { return m_dataProvider; }
    // Hands the list to the previews when it is a different list.
    void setDataProvider(const HiddenObjectList& list);
    const std::shared_ptr<platform::List>& dataGroup() const { return m_dataGroup; }

protected:
    void createChildren() override;

private:
    void recordLongestWord();
    void fitList();

    std::shared_ptr<IGameData> m_gameData;
    std::shared_ptr<ILevelData> m_record;
    // Shared with the previews' factory: the fit scale of the level's words, given to each preview.
    std::shared_ptr<float> m_fitScale = std::make_shared<float>(1.0f);
    HiddenObjectList m_dataProvider;
    std::shared_ptr<platform::Bitmap> m_background;
    std::shared_ptr<platform::List> m_dataGroup;
};

} // namespace kivora::lumenfind
