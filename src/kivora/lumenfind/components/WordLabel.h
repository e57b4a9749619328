#pragma once
// The found-word popup's label: an LMFLabel that wears the word filters made for single big words.

#include "kivora/lumenfind/components/LMFLabel.h"

namespace kivora::lumenfind {

class WordLabel : public LMFLabel {
protected:
    platform::FilterList makeFilters(double scale, int fontSize) const override;
};

} // namespace kivora::lumenfind
