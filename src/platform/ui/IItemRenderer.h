#pragma once
// What a list asks of the objects it makes for its items: take the item and its position.

#include <any>

namespace platform {

class IItemRenderer {
public:
    virtual ~IItemRenderer() = default;
    virtual void setData(const std::any& data) = 0;
    virtual void setItemIndex(int index) { (void)index; }
};

} // namespace platform
