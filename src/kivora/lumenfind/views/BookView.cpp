/*
 * Runs the book screen: a centred row of two buttons, an open-file wrapper looked up on the first
 * press of the read button, and a frame state that the skin follows. A press calls openFile():
 * true leaves the frame "normal", false puts it in "loading" until a status notice arrives. A
 * notice ends the loading, and one with code READY and level OK also opens the book again through
 * callLater(). Callbacks that may run late hold m_alive weakly, so they can tell that the view is
 * gone before touching it.
 */
#include "kivora/lumenfind/views/BookView.h"

#include "kivora/lumenfind/events/ActionEvent.h"
#include "kivora/lumenfind/views/skins/BookViewSkin.h"
#include "kivora/lumenfind/views/skins/ButtonWiring.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "kivora/openfile/OpenFileLibrary.h"
#include "platform/log/Log.h"
#include "platform/system/ExtensionStatusEvent.h"
#include "platform/timing/Clock.h"
#include "platform/ui/Group.h"

#include <cmath>
#include <exception>

namespace kivora::lumenfind {

namespace {
constexpr float BUTTONS_Y = 120;
constexpr float BUTTONS_GAP = 60;

std::shared_ptr<openfile::OpenFileLibrary> builtInLookup(const std::string& className) {
    // The wrapper is linked into the game, so its class is always found under its full name.
    if (className == BookView::LIBRARY_CLASS) return std::make_shared<openfile::OpenFileLibrary>();
    return nullptr;
}

BookView::LibraryLookup& lookup() {
    // Built on the first call, so a replacement can be set before any view exists. All views share
    // it, but a view that already holds a wrapper does not look again.
    static BookView::LibraryLookup current = builtInLookup;
    return current;
}
} // namespace

void BookView::setLibraryLookup(LibraryLookup l) {
    lookup() = l ? std::move(l) : builtInLookup;
}

BookView::BookView()
    : readBookButton(ButtonWiring::sheetButton("read_book")),
      buyBookButton(ButtonWiring::sheetButton("buy_book")) {
    setSkinFactory([] { return std::make_shared<BookViewSkin>(); });
    ButtonWiring::wireClick(m_listeners, *readBookButton, *this, [this] { onReadBook(); });
    ButtonWiring::wireClick(m_listeners, *buyBookButton, *this, [this] { onBuyBook(); });
    m_listeners += addEventListener(CREATION_COMPLETE, [this](platform::Event& e) {
        // Only this view's own completion counts; the same event with another object as its target
        // must not enable the frame early.
        if (e.target() == this) onViewCreated();
    });
}

BookView::~BookView() = default;

void BookView::fillContent(platform::Group& content) {
    // A parent on the first button shows that the content was filled before, so a repeated call
    // adds nothing twice.
    if (readBookButton->parent()) return;
    content.addChild(readBookButton);
    content.addChild(buyBookButton);
}

void BookView::updateDisplayList(float width, float height) {
    MenuScreenView::updateDisplayList(width, height);
    const float total = readBookButton->preferredWidth() + BUTTONS_GAP + buyBookButton->preferredWidth();
    // The row is centred as a whole. With buttons 200 wide, total is 460; in a frame 1000 wide the
    // first would start at 270 and the second at 530.
    float x = std::floor((MenuFrameSkin::DESIGN_WIDTH - total) / 2);
    for (const auto& b : {readBookButton, buyBookButton}) {
        b->setActualSize(b->preferredWidth(), b->preferredHeight());
        b->setPosition(x, BUTTONS_Y);
        x += b->preferredWidth() + BUTTONS_GAP;
    }
}

void BookView::setFrameState(const std::string& state) {
    if (m_frameState == state) return;
    m_frameState = state;
    invalidateSkinState();
}

void BookView::onViewCreated() {
    setFrameState("normal");
}

void BookView::onReadBook() {
    if (!m_lib) {
        // Only a successful lookup is kept, so after a failed one the next press tries again. The
        // status listener is added in this same branch, which gives each view one listener however
        // often the button is pressed.
        m_lib = lookup()(LIBRARY_CLASS);
        if (!m_lib) {
            setFrameState("normal");
            return;
        }
        // Held weakly: the notices never keep the screen alive.
        std::weak_ptr<int> alive = m_alive;
        m_status = m_lib->addEventListener(
            platform::ExtensionStatusEvent::STATUS, [this, alive](platform::Event& e) {
                if (alive.expired()) return;
                if (auto* status = dynamic_cast<platform::ExtensionStatusEvent*>(&e))
                    onBookStatus(status->code, status->level);
            });
    }
    const std::optional<bool> opened = tryOpenBook();
    if (!opened) {
        // No notice follows a failure inside the extension: "loading" would never end.
        setFrameState("normal");
        return;
    }
    // False means the answer is still to come as a status notice. READ_BOOK is dispatched for true
    // and false alike, but not after a failed lookup or an exception, which return earlier.
    setFrameState(*opened ? "normal" : "loading");
    ActionEvent e(ActionEvent::READ_BOOK);
    dispatch(e);
}

bool BookView::openBook() {
    return tryOpenBook().value_or(false);
}

std::optional<bool> BookView::tryOpenBook() {
    // Without a wrapper the answer is false, not nullopt: nullopt is kept for an exception, which
    // onReadBook() must tell apart from a plain false.
    if (!m_lib) return false;
    try {
        return m_lib->openFile("openFile", "android.intent.action.VIEW", "android.intent.category.DEFAULT",
                               BOOK_FILE, "application/pdf", "");
    } catch (const std::exception& error) {
        // A failure inside the extension ends here: the book stays unopened.
        platform::Log::error("book", std::string("opening the book failed: ") + error.what());
        return std::nullopt;
    }
}

void BookView::onBookStatus(const std::string& code, const std::string& level) {
    // The state is reset before the code is looked at, so a notice that reports anything other
    // than success ends the loading as well.
    setFrameState("normal");
    if (code != "READY" || level != "OK") return;
    std::weak_ptr<int> alive = m_alive;
    // The document is ready now: open it on the next frame; that answer changes nothing.
    platform::Clock::current().callLater([this, alive] {
        if (!alive.expired()) openBook();
    });
}

void BookView::onBuyBook() {
    ActionEvent e(ActionEvent::BUY_BOOK);
    dispatch(e);
}

} // namespace kivora::lumenfind
