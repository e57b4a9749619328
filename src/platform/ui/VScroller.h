#pragma once
// A scroller along the vertical: a column taller than its frame.

#include "platform/ui/Scroller.h"

namespace platform {

class VScroller : public Scroller {
public:
    VScroller() : Scroller(ScrollDirection::Vertical) {}

    float verticalScrollPosition() const { return scrollPosition(); }
    void setVerticalScrollPosition(float position) { setScrollPosition(position); }
    float contentHeight() const { return contentLength(); }
    float visibleHeight() const { return visibleLength(); }
};

} // namespace platform
