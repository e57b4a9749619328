#pragma once
// A scroller along the horizontal: a strip wider than its frame.

#include "platform/ui/Scroller.h"

namespace platform {

class HScroller : public Scroller {
public:
    HScroller() : Scroller(ScrollDirection::Horizontal) {}

    float horizontalScrollPosition() const { return scrollPosition(); }
    void setHorizontalScrollPosition(float position) { setScrollPosition(position); }
    float contentWidth() const { return contentLength(); }
    float visibleWidth() const { return visibleLength(); }
};

} // namespace platform
