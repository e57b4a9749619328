/*
 * Replaces the base label's filters with the word filters LabelAssets gives for the same scale and
 * font size.
 */
#include "kivora/lumenfind/components/WordLabel.h"

#include "kivora/lumenfind/resources/LabelAssets.h"

namespace kivora::lumenfind {

platform::FilterList WordLabel::makeFilters(double scale, int fontSize) const {
    return LabelAssets::getInstance().getWordFilters(scale, fontSize);
}

} // namespace kivora::lumenfind
