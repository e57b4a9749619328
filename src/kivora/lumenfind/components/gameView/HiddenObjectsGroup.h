#pragma once
// The objects-to-find panel: the sought set's pictures (image mode) or words (word mode), or every
// letter of the level with its bonus word (letter mode).

#include "kivora/lumenfind/components/BeanGroup.h"
#include "kivora/lumenfind/level/hiddenObject/IHiddenObject.h"

#include <memory>

namespace kivora::lumenfind {

class IGameData;
class ILevelData;
class ImagePreviewHolder;
class WordPreviewHolder;
class LetterPreviewHolder;

class HiddenObjectsGroup : public BeanGroup {
public:
    static constexpr const char* IMAGE_MODE = "imageMode";
    static constexpr const char* WORD_MODE = "wordMode";
    static constexpr const char* LETTER_MODE = "letterMode";
    static constexpr float WIDTH = 350;
    static constexpr float HEIGHT = 475;

    HiddenObjectsGroup();
    ~HiddenObjectsGroup() override;

    void inject(platform::BeanContext& context) override;
    // Chooses the state by the record's mode and, in image and word mode, shows the set.
    void postConstruct() override;
    // The record being played, named by the play screen; until then the game data's current one.
    // Applied at once when the panel is set up, else at its set-up.
    void showRecord(std::shared_ptr<ILevelData> record);
    std::shared_ptr<ILevelData> record() const;

    // The objects shown in image and word mode (a copy of the set).
    const HiddenObjectList& dataProvider() const { return m_dataProvider; }
    const std::shared_ptr<platform::Group>& container() const { return m_container; }
    const std::shared_ptr<ImagePreviewHolder>& imageHolder() const { return m_imageHolder; }
    const std::shared_ptr<WordPreviewHolder>& wordHolder() const { return m_wordHolder; }
    const std::shared_ptr<LetterPreviewHolder>& letterHolder() const { return m_letterHolder; }

protected:
    void createChildren() override;

private:
    void applyRecord();
    void refreshList();
    void showList();
    template <typename H> void addModeState(const char* state, std::shared_ptr<H>& holder);

    std::shared_ptr<IGameData> m_gameData;
    std::shared_ptr<ILevelData> m_record;
    // The record m_dataProvider was taken from: a list of another record is never shown.
    std::shared_ptr<ILevelData> m_listRecord;
    HiddenObjectList m_dataProvider;
    std::shared_ptr<platform::Group> m_container;
    std::shared_ptr<ImagePreviewHolder> m_imageHolder;
    std::shared_ptr<WordPreviewHolder> m_wordHolder;
    std::shared_ptr<LetterPreviewHolder> m_letterHolder;
};

} // namespace kivora::lumenfind
