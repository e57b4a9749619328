#pragma once
// A one-line text entry of the rewards screen's form; a password entry shows dots only.

#include "platform/ui/UIComponent.h"

#include <memory>
#include <string>

namespace platform {
class Label;
}

namespace kivora::mobile {

class TextEntry : public platform::UIComponent {
public:
    static constexpr float DEFAULT_WIDTH = 300;
    static constexpr float DEFAULT_HEIGHT = 44;

    explicit TextEntry(bool displayAsPassword = false);
    ~TextEntry() override;

    const std::string& text() const { return m_text; }
    void setText(const std::string& text);
    bool displayAsPassword() const { return m_password; }
    // What the entry shows.
    const std::string& shownText() const;
    // Sent after the player typed or deleted a character.
    static constexpr const char* CHANGE = "change";
    // Longest text the entry takes, in bytes.
    static constexpr std::size_t MAX_LENGTH = 256;

protected:
    void notifyChange();
    void measure() override;
    void updateDisplayList(float width, float height) override;

private:
    std::string m_text;
    bool m_password;
    std::shared_ptr<platform::Label> m_label;
    platform::ConnectionBag m_listeners;
};

} // namespace kivora::mobile
