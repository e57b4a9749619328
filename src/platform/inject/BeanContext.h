#pragma once
// The bean context: builds a list of beans in order, injects them all, then runs their
// after-construction steps in order; finds beans by type and by id; sets up and tears down
// beans made at run time; tells listeners when views are added to or removed from the navigator.

#include "platform/events/Connection.h"
#include "platform/inject/Bean.h"
#include "platform/inject/Bus.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

class BeanContext : public std::enable_shared_from_this<BeanContext> {
public:
    struct Definition {
        std::string id;
        std::function<std::shared_ptr<Bean>()> make;
    };

    BeanContext();
    explicit BeanContext(std::shared_ptr<Bus> bus);

    const std::shared_ptr<Bus>& bus() const { return m_bus; }

    // Build in list order, inject all, after-construction steps in list order.
    void build(const std::vector<Definition>& definitions);

    // A service that is not a bean (the view navigator, a store) handed out by its exact type.
    template <typename T> void registerInstance(std::shared_ptr<T> instance) {
        m_instances[std::type_index(typeid(T))] = std::static_pointer_cast<void>(std::move(instance));
    }

    // The first bean (in list order) that is a T, else a registered instance of type T, else null.
    template <typename T> std::shared_ptr<T> get() const {
        for (const auto& entry : m_beans)
            if (auto p = std::dynamic_pointer_cast<T>(entry.bean)) return p;
        auto it = m_instances.find(std::type_index(typeid(T)));
        if (it != m_instances.end()) return std::static_pointer_cast<T>(it->second);
        return nullptr;
    }

    template <typename T = Bean> std::shared_ptr<T> getById(const std::string& id) const {
        for (const auto& entry : m_beans)
            if (entry.id == id) return std::dynamic_pointer_cast<T>(entry.bean);
        return nullptr;
    }

    // A bean made at run time: inject and after-construction once; repeated calls do nothing.
    void setUp(const std::shared_ptr<Bean>& bean);
    // Before-destruction step and removal of its bus handlers; safe to repeat and on a bean never set up.
    void tearDown(const std::shared_ptr<Bean>& bean);
    // Tears down every built bean in reverse order (end of a test or of the run).
    void tearDownAll();

    // Hooks the view navigator uses to announce screens.
    using ViewHook = std::function<void(const std::shared_ptr<void>& view, const std::string& viewClass)>;
    [[nodiscard]] Connection onViewAdded(ViewHook hook);
    [[nodiscard]] Connection onViewRemoved(ViewHook hook);
    void notifyViewAdded(const std::shared_ptr<void>& view, const std::string& viewClass);
    void notifyViewRemoved(const std::shared_ptr<void>& view, const std::string& viewClass);

private:
    struct BeanEntry {
        std::string id;
        std::shared_ptr<Bean> bean;
    };
    struct Hook {
        std::uint64_t id;
        ViewHook fn;
        bool removed = false;
    };
    Connection addHook(std::vector<std::shared_ptr<Hook>>& list, ViewHook fn);
    static void runHooks(const std::vector<std::shared_ptr<Hook>>& list, const std::shared_ptr<void>& view,
                         const std::string& viewClass);

    std::shared_ptr<Bus> m_bus;
    std::vector<BeanEntry> m_beans;
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_instances;
    std::vector<std::shared_ptr<Hook>> m_addedHooks;
    std::vector<std::shared_ptr<Hook>> m_removedHooks;
    std::uint64_t m_nextHook = 1;
    std::shared_ptr<BeanContext*> m_self;
};

} // namespace platform
