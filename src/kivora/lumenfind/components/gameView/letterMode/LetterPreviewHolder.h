#pragma once
// The objects panel's content in letter mode: every letter of the level as a tile, in the order of the
// hidden bonus word, with the word itself above the tiles.

#include "kivora/lumenfind/components/BeanGroup.h"
#include "kivora/lumenfind/level/hiddenObject/IHiddenObject.h"
#include "platform/render/Filters.h"

#include <optional>
#include <string>

namespace platform {
class Bitmap;
class List;
} // namespace platform

namespace kivora::lumenfind {

class IGameData;
class ILevelData;
class IScaler;
class LMFLabel;

class LetterPreviewHolder : public BeanGroup {
public:
    static constexpr float WIDTH = 350;
    // The holder's picture, on which the word and the tiles are centred.
    static constexpr float BACKGROUND_WIDTH = 330;
    static constexpr float WORD_HOLDER_WIDTH = 300;
    static constexpr float HOLDER_MAX_HEIGHT = 330;
    static constexpr int WORD_FONT_SIZE = 60;
    static constexpr float MAX_WORD_RATIO = 0.8f;

    LetterPreviewHolder();
    ~LetterPreviewHolder() override;

    void inject(platform::BeanContext& context) override;
    void postConstruct() override;
    // The record being played (else the game data's current one); applied at once when set up.
    void showRecord(std::shared_ptr<ILevelData> record);

    // Position (from 1) of a letter object by its id ("e_4" and "_e_4" give 4); none when unreadable.
    static std::optional<int> positionOf(const std::string& id);

    // The tiles in word order (an empty place where a position is missing).
    const HiddenObjectList& letters() const { return m_letters; }
    const std::string& bonusWord() const { return m_bonusWord; }
    const std::shared_ptr<platform::List>& holder() const { return m_holder; }
    const std::shared_ptr<LMFLabel>& wordPreview() const { return m_wordPreview; }
    const platform::DropShadowFilter& shadow() const { return m_shadow; }

protected:
    void createChildren() override;

private:
    void fillLetters();
    void fitWord();
    void fitTiles();

    std::shared_ptr<IGameData> m_gameData;
    std::shared_ptr<IScaler> m_scaler;
    std::shared_ptr<ILevelData> m_record;
    platform::DropShadowFilter m_shadow;
    HiddenObjectList m_letters;
    std::string m_bonusWord;
    std::shared_ptr<platform::Bitmap> m_background;
    std::shared_ptr<platform::Group> m_holderContainer;
    std::shared_ptr<platform::List> m_holder;
    std::shared_ptr<platform::Group> m_wordPreviewHolder;
    std::shared_ptr<LMFLabel> m_wordPreview;
};

} // namespace kivora::lumenfind
