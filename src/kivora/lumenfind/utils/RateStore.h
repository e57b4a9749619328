#pragma once
// The rating prompt's own small store (bean id "rateStore"), kept apart from "lmfLocal": typed reads
// with defaults, typed writes that reach storage at once (or with the next flush, when asked), and
// clear. A write that changes nothing does not touch storage.

#include "platform/inject/Bean.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class LocalStore;
}

namespace kivora::lumenfind {

class RateStore : public platform::Bean {
public:
    static constexpr const char* BEAN_ID = "rateStore";
    // The store's name on the device.
    static constexpr const char* STORE_NAME = "rateStore";

    // A stored number that is not a whole number of the type's range reads as the fallback.
    int getInt(const std::string& key, int fallback = 0) const;
    std::int64_t getInt64(const std::string& key, std::int64_t fallback = 0) const;
    double getNumber(const std::string& key, double fallback = 0) const;
    std::optional<std::string> getString(const std::string& key) const;
    bool has(const std::string& key) const;

    // When a written value reaches the file: at once, or with the store's next flush (a later write
    // at once, or the application going to the background or quitting).
    enum class Flush { Now, Later };
    void setInt(const std::string& key, int value, Flush flush = Flush::Now);
    void setNumber(const std::string& key, double value);
    void setString(const std::string& key, const std::string& value);
    // Removes every key.
    void clear();

private:
    std::shared_ptr<platform::LocalStore> store() const;
    void set(const std::string& key, nlohmann::json value, Flush flush);
    void write();
};

} // namespace kivora::lumenfind
