#pragma once
// The gate the result screens send their next-level and replay requests through: while a rating
// prompt is due it opens the rating popup instead, and the request is not sent.

#include <functional>
#include <memory>

namespace kivora::lumenfind {

class IRateAppController;

class RatingGate {
public:
    // Sends (by calling send) unless the rating popup opened; answers whether it was sent.
    static bool pass(const std::shared_ptr<IRateAppController>& rateApp, const std::function<void()>& send);
};

} // namespace kivora::lumenfind
