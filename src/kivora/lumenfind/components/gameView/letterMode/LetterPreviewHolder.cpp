/*
 * Shows a level's bonus word twice, as a line of text and as a three-column grid of letter tiles.
 * fillLetters() takes the objects of the record given to showRecord(), or else of the current
 * level, puts them in order by the number in each id, and passes them to the grid and the word
 * label. fitWord() and fitTiles() then fit both to their room. fitTiles() moves a group made in
 * createChildren(), so that must have run before a record is filled in.
 */
#include "kivora/lumenfind/components/gameView/letterMode/LetterPreviewHolder.h"

#include "kivora/lumenfind/beans/IGameData.h"
#include "kivora/lumenfind/components/LMFLabel.h"
#include "kivora/lumenfind/components/gameView/letterMode/LetterPreview.h"
#include "kivora/lumenfind/level/data/ILevelData.h"
#include "kivora/lumenfind/resources/skin/SkinAssets.h"
#include "kivora/lumenfind/utils/IScaler.h"
#include "platform/display/Bitmap.h"
#include "platform/inject/BeanContext.h"
#include "platform/log/Log.h"
#include "platform/ui/List.h"
#include "platform/ui/TileLayout.h"

#include <cctype>

namespace kivora::lumenfind {

namespace {
// A word of more letters than this is a broken description, not a bonus word.
constexpr int MAX_LETTERS = 64;
} // namespace

LetterPreviewHolder::LetterPreviewHolder() {
    m_holder = std::make_shared<platform::List>();
    m_holder->setName("holder");
    auto layout = std::make_shared<platform::TileLayout>();
    layout->setRequestedColumnCount(3);
    layout->setHorizontalGap(8);
    layout->setVerticalGap(8);
    m_holder->setLayout(layout);
    m_holder->setItemRendererFactory([](const std::any& item) -> std::shared_ptr<platform::DisplayObject> {
        auto preview = std::make_shared<LetterPreview>();
        preview->setData(item);
        return preview;
    });
    m_wordPreview = std::make_shared<LMFLabel>();
    m_wordPreview->setName("wordPreview");
    m_wordPreview->setFontSize(WORD_FONT_SIZE);
}

LetterPreviewHolder::~LetterPreviewHolder() = default;

void LetterPreviewHolder::inject(platform::BeanContext& context) {
    Bean::inject(context);
    m_gameData = context.get<IGameData>();
    m_scaler = context.get<IScaler>();
}

void LetterPreviewHolder::createChildren() {
    m_background = std::make_shared<platform::Bitmap>();
    m_background->setBundleSource(SkinAssets::LETTER_HOLDER_BACKGROUND.bundle(),
                                  SkinAssets::LETTER_HOLDER_BACKGROUND.key());
    m_background->setMouseEnabled(false);
    addChild(m_background);
    m_wordPreviewHolder = std::make_shared<platform::Group>();
    m_wordPreviewHolder->setName("wordPreviewHolder");
    m_wordPreviewHolder->setX((BACKGROUND_WIDTH - WORD_HOLDER_WIDTH) / 2);
    m_wordPreviewHolder->setY(10);
    m_wordPreviewHolder->setWidth(WORD_HOLDER_WIDTH);
    m_wordPreviewHolder->addChild(m_wordPreview);
    addChild(m_wordPreviewHolder);
    m_holderContainer = std::make_shared<platform::Group>();
    m_holderContainer->setName("holderContainer");
    m_holderContainer->setX(16);
    m_holderContainer->setY(110);
    m_holderContainer->addChild(m_holder);
    addChild(m_holderContainer);
}

// Drops one leading underscore and the next two characters, and reads the rest as a position
// counted from 1: _ab12 gives 12, while ab, ab0 and ab1x give nothing.
std::optional<int> LetterPreviewHolder::positionOf(const std::string& id) {
    std::string rest = !id.empty() && id[0] == '_' ? id.substr(1) : id;
    if (rest.size() < 3) return std::nullopt;
    rest = rest.substr(2);
    // At most six digits, so stoi cannot overflow an int.
    if (rest.empty() || rest.size() > 6) return std::nullopt;
    for (char c : rest)
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    const int position = std::stoi(rest);
    if (position < 1 || position > MAX_LETTERS) return std::nullopt;
    return position;
}

void LetterPreviewHolder::postConstruct() {
    // Waits for inject(), which brings the scaler; with none the ratio is 1.
    m_shadow = LetterPreview::makeShadow(m_scaler ? m_scaler->ratioMin() : 1.0);
    m_wordPreview->setFilters({m_shadow});
    fillLetters();
}

void LetterPreviewHolder::showRecord(std::shared_ptr<ILevelData> record) {
    m_record = std::move(record);
    // Before set-up the record is only stored, and postConstruct() shows it. A null record brings
    // back the current level's objects.
    if (isSetUp()) fillLetters();
}

void LetterPreviewHolder::fillLetters() {
    auto record = m_record ? m_record : (m_gameData ? m_gameData->currentLevelData() : nullptr);
    if (!record) return;
    HiddenObjectList letters;
    std::vector<char> word;
    for (const auto& object : record->objects()) {
        if (!object) continue;
        auto position = positionOf(object->id());
        if (!position) {
            platform::Log::warning("letters", "letter id without a position: " + object->id());
            continue;
        }
        // Positions count from 1 and slots from 0. Both vectors grow together to the highest
        // position met, 64 at most, so ids may come in any order; a repeated position replaces the
        // earlier object.
        const auto index = std::size_t(*position - 1);
        if (letters.size() <= index) {
            letters.resize(index + 1);
            word.resize(index + 1, '\0');
        }
        letters[index] = object;
        const std::string& literal = object->literal();
        word[index] = literal.empty() ? '\0' : char(std::toupper(static_cast<unsigned char>(literal[0])));
    }
    m_letters = letters;
    // A zero byte marks a position without a letter, and the word closes up over it: A at 1 and C
    // at 3 read AC.
    m_bonusWord.clear();
    for (char c : word)
        if (c) m_bonusWord += c;
    m_holder->setDataProvider(std::vector<std::any>(m_letters.begin(), m_letters.end()));
    m_wordPreview->setText(m_bonusWord);
    fitWord();
    fitTiles();
}

void LetterPreviewHolder::fitWord() {
    // Measured at the full size, then shrunk to fit the holder: the ratio then stays put.
    m_wordPreview->setFontSize(WORD_FONT_SIZE);
    // Brings the measured width up to date with the new text and size.
    m_wordPreview->validateNow();
    const float width = m_wordPreview->measuredWidth();
    if (width <= 0) return;
    // A word twice as wide as the holder comes out at 0.5 before the cap.
    float r = WORD_HOLDER_WIDTH / width;
    if (r > MAX_WORD_RATIO) r = MAX_WORD_RATIO;
    m_wordPreview->setX((WORD_HOLDER_WIDTH - width * r) / 2);
    m_wordPreview->setFontSize(int(WORD_FONT_SIZE * r));
}

void LetterPreviewHolder::fitTiles() {
    m_holder->validateNow();
    const float height = m_holder->height() * m_holder->scaleY();
    // The height already contains the present scale, so the factor is applied on top of it: a grid
    // twice the allowed height has its scale halved. This must come before the centring below,
    // which uses the scaled width.
    if (height > HOLDER_MAX_HEIGHT) m_holder->setScale(m_holder->scaleX() * HOLDER_MAX_HEIGHT / height);
    // The tiles stand in the middle of the holder's picture, whatever their scale.
    m_holderContainer->setX((BACKGROUND_WIDTH - m_holder->width() * m_holder->scaleX()) / 2);
}

} // namespace kivora::lumenfind
