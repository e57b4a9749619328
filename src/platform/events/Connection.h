#pragma once
// A subscription handle: resetting or destroying it unsubscribes the listener it names.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

class Connection {
public:
    Connection() = default;
    explicit Connection(std::function<void()> disconnect) : m_disconnect(std::move(disconnect)) {}
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& other) noexcept : m_disconnect(std::exchange(other.m_disconnect, nullptr)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            reset();
            m_disconnect = std::exchange(other.m_disconnect, nullptr);
        }
        return *this;
    }
    ~Connection() { reset(); }

    void reset() {
        if (auto d = std::exchange(m_disconnect, nullptr)) d();
    }
    // Keeps the listener for the dispatcher's lifetime (or its owner's); the handle forgets it.
    void release() { m_disconnect = nullptr; }
    bool connected() const { return static_cast<bool>(m_disconnect); }

private:
    std::function<void()> m_disconnect;
};

// Holds many connections and drops them together (a bean's or view's subscriptions).
class ConnectionBag {
public:
    void add(Connection c) { m_items.push_back(std::move(c)); }
    ConnectionBag& operator+=(Connection c) {
        add(std::move(c));
        return *this;
    }
    void clear() {
        auto items = std::move(m_items);
        m_items.clear();
        items.clear();
    }
    bool empty() const { return m_items.empty(); }

private:
    std::vector<Connection> m_items;
};

} // namespace platform
