#pragma once
// A sprite sheet: one bitmap of many pictures and the parsed atlas that names and places them.

#include "kivora/mobile/components/spriteSheet/EmbeddedAsset.h"
#include "kivora/mobile/components/spriteSheet/SheetFrameData.h"
#include "platform/events/EventDispatcher.h"

#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kivora::mobile {

using AtlasXml = std::shared_ptr<const pugi::xml_document>;

class SpriteSheetData : public platform::EventDispatcher {
public:
    static constexpr const char* SOURCE_CHANGE = "sourceChange";
    static constexpr const char* ATLAS_CHANGE = "atlasChange";

    // Sets the source (when given), then the atlas file (when given).
    explicit SpriteSheetData(EmbeddedAsset source = {}, EmbeddedAsset atlas = {}, bool disposableData = true);
    ~SpriteSheetData() override;

    const EmbeddedAsset& source() const { return m_source; }
    // A new source replaces the bitmap and lets go of the one it held; an empty one frees it.
    void setSource(const EmbeddedAsset& source);
    const std::shared_ptr<platform::Texture>& bitmapData() const { return m_bitmapData; }

    // The atlas as XML text (parsed again at each call), as a packaged file, or as a parsed document
    // (setting the very document held does nothing). Broken XML is logged and leaves no atlas.
    void setAtlas(const std::string& xmlText);
    void setAtlasFile(const EmbeddedAsset& file);
    void setAtlas(AtlasXml xml);
    void clearAtlas() { setAtlas(AtlasXml{}); }
    const AtlasXml& atlas() const { return m_atlas; }

    // Atlas order; empty while there is no atlas.
    const std::vector<SheetFramePtr>& frames() const { return m_frames; }
    // Nothing for an index past the end.
    SheetFramePtr frameAt(unsigned index) const;
    // Nothing for an unknown name or while names are not remembered.
    SheetFramePtr frameByName(const std::string& name) const;
    unsigned totalFrames() const { return static_cast<unsigned>(m_frames.size()); }
    // True the first time a view asks about that name: each name missing from this sheet is reported
    // once, not at every layout of every view that shows it.
    bool firstReportOfMissingFrame(const std::string& name) const;

    bool rememberNames() const { return m_rememberNames; }
    // Off drops the names at once; on takes effect at the next parse.
    void setRememberNames(bool remember);
    // Whether the views holding this sheet may free its bitmap (the sheet never reads it).
    bool disposableData() const { return m_disposableData; }

    // The first call frees the bitmap; later calls do nothing.
    void dispose();
    bool disposed() const { return m_disposed; }

    // Same class, source, atlas and disposability; its own bitmap hold and frame list.
    virtual std::shared_ptr<SpriteSheetData> clone() const;

    // The "SubTexture" elements the views read (empty without an atlas).
    virtual std::vector<pugi::xml_node> layoutChildren() const;

protected:
    // Override points for another atlas dialect (a subclass sets its atlas after construction, so
    // that its own reading is used).
    virtual AtlasXml parseAtlas(const std::string& xmlText) const;
    virtual std::string readNodeName(const pugi::xml_node& node) const;
    // For clones of subclasses: copies the source, atlas and disposability into a new sheet.
    void copyInto(SpriteSheetData& other) const;

private:
    void storeAtlas(AtlasXml xml);
    void rebuildFrames();

    EmbeddedAsset m_source;
    std::shared_ptr<platform::Texture> m_bitmapData;
    AtlasXml m_atlas;
    std::vector<SheetFramePtr> m_frames;
    std::unordered_map<std::string, SheetFramePtr> m_names;
    mutable std::unordered_set<std::string> m_reportedMissing;
    bool m_rememberNames = true;
    bool m_disposableData = true;
    bool m_disposed = false;
};

// A "sheet class": makes a new sheet each time it is called (the buttons' "sheetData" style).
using SheetClass = std::function<std::shared_ptr<SpriteSheetData>()>;

} // namespace kivora::mobile
