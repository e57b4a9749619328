#pragma once
// An assets folder of its own for the catalogues: small sheets, their atlases and the bundles
// "button_assets", "level_assets" and "level_preview"; the theme is written per test.

#include "kivora/mobile/components/SheetTestSupport.h"

#include "kivora/lumenfind/resources/LevelAssets.h"

namespace kivora::lumenfind::test {

inline const char* SHEET_ATLAS =
    R"(<TextureAtlas><SubTexture name="play0001" x="0" y="0" width="40" height="20"/>
    <SubTexture name="play0002" x="0" y="20" width="40" height="20"/></TextureAtlas>)";

class CatalogueFixture : public kivora::mobile::test::SheetFixture {
protected:
    void SetUp() override {
        kivora::mobile::test::SheetFixture::SetUp();
        kivora::mobile::test::writeFile(dir / "atlas.xml", SHEET_ATLAS);
        writeBundle("button_assets",
                    R"({"BUTTONS_PNG": {"file": "sheet.png"}, "BUTTONS_XML": {"file": "atlas.xml"}})");
        writeBundle("level_assets",
                    R"({"HINT_SOURCE": {"file": "sheet.png"}, "HINT_XML": {"file": "atlas.xml"},
                                        "FOUND_SOURCE": {"file": "other.png"}, "FOUND_XML": {"file": "atlas.xml"}})");
        writeBundle("level_preview", R"({"level_1": {"file": "other.png"}})");
        LevelAssets::clearClassCache();
    }
    void setSkin(const char* json) { writeBundle("assets", json); }
};

} // namespace kivora::lumenfind::test
