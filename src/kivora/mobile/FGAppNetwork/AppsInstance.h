#pragma once
// Makes the ads and rewards service on first use; the library's context holds it for the run.

namespace kivora::mobile {

class AppsImpl;

class AppsInstance {
public:
    static AppsImpl& get();
};

} // namespace kivora::mobile
