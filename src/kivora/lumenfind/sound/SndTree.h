#pragma once
// The tree of sound ids, one node per dotted component: where held sounds sit and where mute and
// volume are set for everything below.

#include "kivora/lumenfind/sound/ChannelInfo.h"
#include "kivora/lumenfind/sound/ChannelSettings.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kivora::lumenfind {

class SndTree : public std::enable_shared_from_this<SndTree> {
public:
    // The root: component "", mute false, volume 1.
    static std::shared_ptr<SndTree> createRoot();
    SndTree(std::string component, std::weak_ptr<SndTree> parent);

    // "fx.click" → {"fx", "click"}; raises MalformedSndIdError ("Malformed SndID: " + id).
    static std::vector<std::string> parseId(const std::string& id);
    // Also allows "*" and "**" as whole components ("Malformed SndID pattern: " + pattern).
    static std::vector<std::string> parsePattern(const std::string& pattern);

    std::string component;
    std::weak_ptr<SndTree> parent;
    std::optional<ChannelSettings> settings;
    std::shared_ptr<ChannelInfo> channel;
    std::vector<std::shared_ptr<SndTree>> children; // in creation order

    // The components from below the root down to this node, joined by ".".
    std::string id() const;

    std::shared_ptr<SndTree> child(const std::string& name) const;
    std::shared_ptr<SndTree> findOrCreate(const std::vector<std::string>& components);
    // The deepest existing node along the components (this node when not even the first exists).
    std::shared_ptr<SndTree> deepest(const std::vector<std::string>& components);
    // Matching nodes, depth first in creation order, each once.
    std::vector<std::shared_ptr<SndTree>> match(const std::vector<std::string>& pattern);
    // This node and everything below, depth first in creation order.
    std::vector<std::shared_ptr<SndTree>> subtree();

    // Mute and volume with the unset ones taken from above; both are always set.
    ChannelSettings effective() const;
    // The volume a sound here sounds at: 0 when muted.
    double playVolume() const;

    // Children before their parent: drops children that hold nothing, then settings left all unset.
    void clean();

private:
    void matchFrom(const std::vector<std::string>& pattern, std::size_t at,
                   std::vector<std::shared_ptr<SndTree>>& out);
};

} // namespace kivora::lumenfind
