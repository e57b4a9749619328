#pragma once
// Base of the play screen: takes up the skin's side-panel and dialogue slots and fills them with the
// elements the screen gave, and picks the skin state from the level's look.

#include "kivora/lumenfind/views/base/BeanView.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class DisplayObject;
class Group;
} // namespace platform

namespace kivora::lumenfind {

class BaseGameView : public BeanView {
public:
    static constexpr const char* LEFT_GROUP = "leftGroup";
    static constexpr const char* DIALOGUE_GROUP = "dialogueGroup";
    static constexpr const char* CONTENT_GROUP = "contentGroup";
    static constexpr const char* LEFT_ELEMENTS_CHANGE = "leftElementsChange";
    static constexpr const char* DIALOGUE_ELEMENTS_CHANGE = "dialogueElementsChange";

    using Elements = std::vector<std::shared_ptr<platform::DisplayObject>>;

    BaseGameView();
    ~BaseGameView() override;

    // Elements waiting for their slot; none once the skin's slot has taken them.
    const std::optional<Elements>& leftElements() const { return m_leftElements; }
    void setLeftElements(std::optional<Elements> elements);
    const std::optional<Elements>& dialogueElements() const { return m_dialogueElements; }
    void setDialogueElements(std::optional<Elements> elements);

    const std::shared_ptr<platform::Group>& leftGroup() const { return m_leftGroup; }
    const std::shared_ptr<platform::Group>& dialogueGroup() const { return m_dialogueGroup; }
    const std::shared_ptr<platform::Group>& contentGroup() const { return m_contentGroup; }

protected:
    std::string getCurrentSkinState() const override;
    void partAdded(const std::string& name,
                   const std::shared_ptr<platform::DisplayObject>& instance) override;
    void partRemoved(const std::string& name,
                     const std::shared_ptr<platform::DisplayObject>& instance) override;

private:
    static void moveInto(const std::shared_ptr<platform::Group>& group, std::optional<Elements>& elements);

    std::optional<Elements> m_leftElements;
    std::optional<Elements> m_dialogueElements;
    std::shared_ptr<platform::Group> m_leftGroup;
    std::shared_ptr<platform::Group> m_dialogueGroup;
    std::shared_ptr<platform::Group> m_contentGroup;
};

} // namespace kivora::lumenfind
