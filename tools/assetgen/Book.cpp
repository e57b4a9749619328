/*
 * Draws the story as a PDF: a cover, one page for each story level and a closing page. Titles come
 * from the level recipes, the text from the level descriptions and the pictures from the previews
 * folder under outDir, which has to be filled beforehand for the pictures to appear. All pages are
 * drawn through one cairo context, and cairo_show_page ends each of them.
 */
#include "Book.h"
#include "Catalogue.h"

#include "Canvas.h"

#include <cairo-pdf.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <stdexcept>

namespace assetgen {

void generateBook(const std::string& sourceDir, const std::string& outDir) {
    const std::string path = outDir + "/book/Book.pdf";
    ensureParent(path);
    const auto recipes = readLevelRecipes(sourceDir);
    const double W = 420, H = 595; // A5 in points
    cairo_surface_t* pdf = cairo_pdf_surface_create(path.c_str(), W, H);
    // Fixed dates keep the file identical from build to build.
    cairo_pdf_surface_set_metadata(pdf, CAIRO_PDF_METADATA_TITLE, "Lumenfind: The Fifteen Sparks");
    cairo_pdf_surface_set_metadata(pdf, CAIRO_PDF_METADATA_CREATE_DATE, "2026-01-01T00:00:00Z");
    cairo_pdf_surface_set_metadata(pdf, CAIRO_PDF_METADATA_MOD_DATE, "2026-01-01T00:00:00Z");
    cairo_pdf_surface_set_metadata(pdf, CAIRO_PDF_METADATA_CREATOR, "Lumenfind");
    cairo_t* cr = cairo_create(pdf);

    // Has to come first on a page, since it paints over the whole of it. The line width of 2 it
    // leaves behind also serves the border round the chapter picture.
    auto paper = [&] {
        cairo_rectangle(cr, 0, 0, W, H);
        setSource(cr, parseColour("#f6eedc"));
        cairo_fill(cr);
        setSource(cr, parseColour("#8a6a3a"));
        cairo_set_line_width(cr, 2);
        cairo_rectangle(cr, 18, 18, W - 36, H - 36);
        cairo_stroke(cr);
    };
    TextStyle title;
    title.face = FontFace::SerifBold;
    title.size = 30;
    title.fill = parseColour("#3a2410");
    TextStyle body;
    body.face = FontFace::Serif;
    body.size = 13;
    body.fill = parseColour("#2a1a0a");

    paper();
    drawText(cr, "Lumenfind", W / 2, 150, title);
    TextStyle sub = title;
    sub.size = 18;
    drawText(cr, "The Fifteen Sparks", W / 2, 190, sub);
    drawEmoji(cr, 0x1F3EE, W / 2, 330, 150, 150);
    body.size = 12;
    drawText(cr, "A story of Lowmere and its lighthouse", W / 2, 470, body);
    cairo_show_page(cr);

    std::string outro;
    // One chapter per story level; the promotional levels are not part of the story.
    const int chapters = readLevelCounts(sourceDir + "/levels").story;
    for (int n = 1; n <= chapters; ++n) {
        pugi::xml_document doc;
        std::string xml = sourceDir + "/levels/level_" + std::to_string(n) + ".xml";
        if (!doc.load_file(xml.c_str())) throw std::runtime_error("cannot read " + xml);
        // pugixml answers a missing element with an empty node, so a level without these parts
        // yields no text instead of an error.
        auto regular = doc.child("level").child("regular");
        paper();
        TextStyle chapter = title;
        chapter.size = 20;
        drawText(cr, "Chapter " + std::to_string(n), W / 2, 52, chapter);
        // Levels count from 1 and recipes from 0; at() throws if there are fewer recipes than
        // story levels.
        std::string name = recipes.at(std::size_t(n - 1)).at("title");
        TextStyle small = chapter;
        small.size = 15;
        small.face = FontFace::Serif;
        drawText(cr, name, W / 2, 80, small);
        std::string png = outDir + "/previews/level_" + std::to_string(n) + ".png";
        cairo_surface_t* img = cairo_image_surface_create_from_png(png.c_str());
        // For an unreadable file cairo returns a surface in an error state, not null. The chapter
        // then goes without its picture, and the surface can still be destroyed.
        if (cairo_surface_status(img) == CAIRO_STATUS_SUCCESS) {
            double iw = cairo_image_surface_get_width(img), ih = cairo_image_surface_get_height(img);
            // Every picture becomes 230 points high and is centred: 320x200 gives k 1.15, a width
            // of 368 and a left edge at 26.
            double k = 230 / ih;
            cairo_save(cr);
            cairo_translate(cr, (W - iw * k) / 2, 104);
            cairo_scale(cr, k, k);
            cairo_set_source_surface(cr, img, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
            cairo_paint(cr);
            cairo_restore(cr);
            setSource(cr, parseColour("#8a6a3a"));
            cairo_rectangle(cr, (W - iw * k) / 2, 104, iw * k, 230);
            cairo_stroke(cr);
        }
        cairo_surface_destroy(img);
        body.size = 13;
        double y = 356;
        // Each paragraph moves y down by its drawn height plus a gap of 10. Three lines of size 13
        // take 56.55, so the next paragraph starts 66.55 lower.
        for (auto page : regular.child("intro").children("n"))
            y += drawWrapped(cr, page.text().get(), 48, y, W - 96, body, 1.45) + 10;
        // Each outro replaces the one before, so the closing page shows that of the last level
        // that has one.
        if (auto o = regular.child("outro")) outro = o.child("n").text().get();
        TextStyle folio = body;
        folio.size = 10;
        // The cover is page 1, which puts chapter n on page n + 1.
        drawText(cr, std::to_string(n + 1), W / 2, H - 30, folio);
        cairo_show_page(cr);
    }
    paper();
    drawText(cr, "The End", W / 2, 120, title);
    drawEmoji(cr, 0x2728, W / 2, 230, 100, 100);
    drawWrapped(cr, outro, 60, 320, W - 120, body, 1.45);
    cairo_show_page(cr);
    cairo_destroy(cr);
    // Finishing writes out the rest of the PDF, so the status is read after it to catch a failed
    // write, and before the surface is destroyed.
    cairo_surface_finish(pdf);
    if (cairo_surface_status(pdf) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + path);
    cairo_surface_destroy(pdf);
}

} // namespace assetgen
