/*
 * Holds a sheet's bitmap and its atlas, and derives the frame list and name table from that atlas.
 * Text and file input go through parseAtlas, and every accepted atlas ends in storeAtlas, which
 * rebuilds both tables. Bitmap and atlas change independently, each with its own event, so views
 * must cope with having one without the other.
 */
#include "kivora/mobile/components/spriteSheet/SpriteSheetData.h"

#include "kivora/mobile/components/spriteSheet/AtlasParser.h"
#include "platform/log/Log.h"

namespace kivora::mobile {

SpriteSheetData::SpriteSheetData(EmbeddedAsset source, EmbeddedAsset atlas, bool disposableData)
    : m_disposableData(disposableData) {
    if (!source.empty()) setSource(source);
    if (!atlas.empty()) setAtlasFile(atlas);
}

SpriteSheetData::~SpriteSheetData() = default;

void SpriteSheetData::setSource(const EmbeddedAsset& source) {
    if (source == m_source) return;
    m_source = source;
    // The replaced bitmap is let go here, so that it is freed unless another holder shares it.
    m_bitmapData = source.empty() ? nullptr : source.instantiateTexture();
    platform::Event e(SOURCE_CHANGE);
    dispatchEvent(e);
}

void SpriteSheetData::setAtlas(const std::string& xmlText) {
    storeAtlas(parseAtlas(xmlText));
}

void SpriteSheetData::setAtlasFile(const EmbeddedAsset& file) {
    auto text = file.readText();
    // An unreadable file stores a null atlas, which also drops the frames of the atlas held
    // before.
    storeAtlas(text ? parseAtlas(*text) : nullptr);
}

void SpriteSheetData::setAtlas(AtlasXml xml) {
    if (xml == m_atlas) return;
    storeAtlas(std::move(xml));
}

void SpriteSheetData::storeAtlas(AtlasXml xml) {
    m_atlas = std::move(xml);
    // Rebuilt before the event goes out, so listeners already see the new frames.
    rebuildFrames();
    platform::Event e(ATLAS_CHANGE);
    dispatchEvent(e);
}

AtlasXml SpriteSheetData::parseAtlas(const std::string& xmlText) const {
    auto doc = std::make_shared<pugi::xml_document>();
    pugi::xml_parse_result result = doc->load_string(xmlText.c_str());
    if (!result) {
        platform::Log::warning("spriteSheet",
                               std::string("broken atlas XML, no frames taken: ") + result.description());
        return nullptr;
    }
    return doc;
}

std::string SpriteSheetData::readNodeName(const pugi::xml_node& node) const {
    return node.attribute("name").value();
}

void SpriteSheetData::rebuildFrames() {
    m_frames.clear();
    m_names.clear();
    if (!m_atlas) return;
    auto parsed = AtlasParser::parse(*m_atlas, m_rememberNames,
                                     [this](const pugi::xml_node& node) { return readNodeName(node); });
    m_frames = std::move(parsed.frames);
    m_names = std::move(parsed.names);
}

SheetFramePtr SpriteSheetData::frameAt(unsigned index) const {
    // With 3 frames, index 2 is the last one and index 3 gives null.
    return index < m_frames.size() ? m_frames[index] : nullptr;
}

bool SpriteSheetData::firstReportOfMissingFrame(const std::string& name) const {
    // insert reports true only for a name not yet in the set. Nothing empties the set, so a name
    // stays reported across atlas changes.
    return m_reportedMissing.insert(name).second;
}

SheetFramePtr SpriteSheetData::frameByName(const std::string& name) const {
    if (!m_rememberNames) return nullptr;
    auto it = m_names.find(name);
    return it == m_names.end() ? nullptr : it->second;
}

void SpriteSheetData::setRememberNames(bool remember) {
    m_rememberNames = remember;
    if (!remember) m_names.clear();
}

void SpriteSheetData::dispose() {
    if (m_disposed) return;
    m_disposed = true;
    // Gives up this sheet's hold only; the texture lives on while others share it. Atlas and
    // frames stay, so views must check the bitmap before drawing.
    m_bitmapData.reset();
}

std::shared_ptr<SpriteSheetData> SpriteSheetData::clone() const {
    auto copy = std::make_shared<SpriteSheetData>();
    copyInto(*copy);
    return copy;
}

void SpriteSheetData::copyInto(SpriteSheetData& other) const {
    other.m_disposableData = m_disposableData;
    // Must come before the atlas is set, because names are collected only while parsing.
    other.setRememberNames(true);
    other.setSource(m_source);
    // Shares the parsed document but builds new frames, reading names through the other sheet's
    // own readNodeName.
    other.setAtlas(m_atlas);
}

std::vector<pugi::xml_node> SpriteSheetData::layoutChildren() const {
    if (!m_atlas) return {};
    return AtlasParser::subTextures(*m_atlas);
}

} // namespace kivora::mobile
