#pragma once
// The objects panel's entry in word mode: the object's word, drawn at the level's common word scale.

#include "kivora/lumenfind/components/HiddenObjectPreview.h"

#include <cstdint>
#include <string>

namespace platform {
class Bitmap;
class Shape;
} // namespace platform

namespace kivora::lumenfind {

class IGameData;
class LMFLabel;

class WordPreview : public HiddenObjectPreview {
public:
    static constexpr float WIDTH = 340;
    static constexpr float HEIGHT = 79;
    static constexpr float WORD_WIDTH = 370;
    // A font whose characters stay near the 14 units the word scale allows each.
    static constexpr int FONT_SIZE = 30;
    static constexpr float PADDING = 8;
    // The width a word may take inside its entry.
    static constexpr float ROOM = WIDTH - 2 * PADDING;
    static constexpr std::uint32_t WORD_COLOR = 0x1B3550;
    static constexpr float UNITS_PER_CHARACTER = 14;

    WordPreview();
    ~WordPreview() override;

    void inject(platform::BeanContext& context) override;
    void postConstruct() override;

    // 370 / (14 x the longest word), at most 1.
    static float wordScaleFor(int longestWordLen);
    float wordScale() const { return m_wordScale; }
    // The largest scale at which the level's widest word stays inside its entry (its holder measures
    // every word of the level); 1 until given.
    void setLevelFitScale(float scale);
    // The scale every word of the level is drawn at: the word scale, or the level's fit scale where a
    // font wider than the word scale's allowance would carry the widest word out of its entry.
    float shownScale() const;
    // The width of a word drawn at scale 1 in the previews' font, on one line.
    static float naturalWidth(const std::string& word);
    const std::shared_ptr<LMFLabel>& bitmapText() const { return m_bitmapText; }

protected:
    void createChildren() override;
    void showObject() override;

private:
    void placeWord();
    std::shared_ptr<IGameData> m_gameData;
    float m_wordScale = 1;
    float m_levelFitScale = 1;
    std::shared_ptr<platform::Bitmap> m_background;
    std::shared_ptr<LMFLabel> m_bitmapText;
    std::shared_ptr<platform::Shape> m_frame;
};

} // namespace kivora::lumenfind
