#pragma once
// A plain screen showing the game's name, standing in for a screen class not built yet.

#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace platform {
class Label;
}

namespace kivora::lumenfind {

class PlaceholderView : public platform::View {
public:
    explicit PlaceholderView(std::string title);

    const std::string& title() const { return m_titleText; }

protected:
    void createChildren() override;
    void updateDisplayList(float width, float height) override;

private:
    std::string m_titleText;
    std::shared_ptr<platform::Label> m_title;
};

} // namespace kivora::lumenfind
