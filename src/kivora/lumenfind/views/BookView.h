#pragma once
// The story's book: the read button hands the packaged document to the system viewer through the
// open-file extension, the buy button opens the book's store page.

#include "kivora/lumenfind/views/MenuScreenView.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kivora::mobile {
class SpriteSheetButton;
}

namespace kivora::openfile {
class OpenFileLibrary;
}

namespace kivora::lumenfind {

class BookView : public MenuScreenView {
public:
    static constexpr const char* LIBRARY_CLASS = "com.kivora.openfile.OpenFileLibrary";
    static constexpr const char* BOOK_FILE = "book/Book.pdf";

    // Looks the open-file wrapper up; null when it cannot be found. Tests replace it; an empty
    // function restores the built-in wrapper.
    using LibraryLookup =
        std::function<std::shared_ptr<openfile::OpenFileLibrary>(const std::string& className)>;
    static void setLibraryLookup(LibraryLookup lookup);

    BookView();
    ~BookView() override;

    void onViewCreated();
    void onReadBook();
    void onBuyBook();
    void onBookStatus(const std::string& code, const std::string& level);

    // The frame's state: "disabled", "normal" or "loading".
    const std::string& frameState() const { return m_frameState; }
    const std::shared_ptr<openfile::OpenFileLibrary>& library() const { return m_lib; }

    std::shared_ptr<mobile::SpriteSheetButton> readBookButton;
    std::shared_ptr<mobile::SpriteSheetButton> buyBookButton;

protected:
    std::string getCurrentSkinState() const override { return m_frameState; }
    void fillContent(platform::Group& content) override;
    void updateDisplayList(float width, float height) override;

private:
    bool openBook();
    // The wrapper's answer, or nothing when the extension failed inside.
    std::optional<bool> tryOpenBook();
    void setFrameState(const std::string& state);

    std::shared_ptr<openfile::OpenFileLibrary> m_lib;
    std::string m_frameState = "disabled";
    platform::Connection m_status;
    platform::ConnectionBag m_listeners;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace kivora::lumenfind
