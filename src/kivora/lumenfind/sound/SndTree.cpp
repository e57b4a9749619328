/*
 * Keeps a tree of dotted ids and answers lookups, pattern matches and inherited settings on it.
 * Ids and patterns are first split and checked by the static parsers, and the walks then take the
 * component lists as given. Parents own their children while the link upwards is weak, so a caller
 * must hold a node that may be cut from the tree. Nodes made by findOrCreate() stay until clean()
 * runs on a node above and finds them empty.
 */
#include "kivora/lumenfind/sound/SndTree.h"

#include "kivora/lumenfind/sound/MalformedSndIdError.h"

#include <algorithm>

namespace kivora::lumenfind {

namespace {
bool isWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool isComponent(const std::string& c) {
    return !c.empty() && std::all_of(c.begin(), c.end(), isWordChar);
}

// Empty parts are kept: "a..b" gives "a", "" and "b", and "" gives one empty part, so that
// isComponent() can reject them.
std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        auto dot = text.find('.', start);
        parts.push_back(text.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts;
}
} // namespace

std::shared_ptr<SndTree> SndTree::createRoot() {
    auto root = std::make_shared<SndTree>("", std::weak_ptr<SndTree>());
    root->settings = ChannelSettings{false, 1.0};
    return root;
}

SndTree::SndTree(std::string component, std::weak_ptr<SndTree> parent)
    : component(std::move(component)), parent(std::move(parent)) {}

std::vector<std::string> SndTree::parseId(const std::string& id) {
    auto parts = split(id);
    for (const auto& p : parts)
        if (!isComponent(p)) throw MalformedSndIdError("Malformed SndID: " + id);
    return parts;
}

std::vector<std::string> SndTree::parsePattern(const std::string& pattern) {
    auto parts = split(pattern);
    for (const auto& p : parts)
        if (p != "*" && p != "**" && !isComponent(p))
            throw MalformedSndIdError("Malformed SndID pattern: " + pattern);
    return parts;
}

std::string SndTree::id() const {
    std::vector<const SndTree*> chain;
    for (const SndTree* n = this; n;) {
        auto up = n->parent.lock();
        if (!up) break; // the root itself adds nothing
        chain.push_back(n);
        n = up.get();
    }
    std::string out;
    // The chain was gathered from the node upwards, so it is joined in reverse.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!out.empty()) out += '.';
        out += (*it)->component;
    }
    return out;
}

std::shared_ptr<SndTree> SndTree::child(const std::string& name) const {
    for (const auto& c : children)
        if (c->component == name) return c;
    return nullptr;
}

std::shared_ptr<SndTree> SndTree::findOrCreate(const std::vector<std::string>& components) {
    auto node = shared_from_this();
    for (const auto& c : components) {
        auto next = node->child(c);
        if (!next) {
            next = std::make_shared<SndTree>(c, node);
            node->children.push_back(next);
        }
        node = next;
    }
    return node;
}

// Creates nothing, so a query for an unknown id leaves the tree unchanged.
std::shared_ptr<SndTree> SndTree::deepest(const std::vector<std::string>& components) {
    auto node = shared_from_this();
    for (const auto& c : components) {
        auto next = node->child(c);
        if (!next) break;
        node = next;
    }
    return node;
}

// "**" stands for one or more components, so "fx.**" gives every node below fx but not fx itself.
void SndTree::matchFrom(const std::vector<std::string>& pattern, std::size_t at,
                        std::vector<std::shared_ptr<SndTree>>& out) {
    if (at == pattern.size()) {
        auto self = shared_from_this();
        // "**" can reach one node along several roads; it is still one match.
        if (std::find(out.begin(), out.end(), self) == out.end()) out.push_back(self);
        return;
    }
    const std::string& p = pattern[at];
    bool any = p == "*" || p == "**";
    auto snapshot = children;
    for (const auto& c : snapshot) {
        if (!any && c->component != p) continue;
        c->matchFrom(pattern, at + 1, out);
        // Staying at the same pattern position lets "**" take in another level.
        if (p == "**") c->matchFrom(pattern, at, out);
    }
}

std::vector<std::shared_ptr<SndTree>> SndTree::match(const std::vector<std::string>& pattern) {
    std::vector<std::shared_ptr<SndTree>> out;
    matchFrom(pattern, 0, out);
    return out;
}

std::vector<std::shared_ptr<SndTree>> SndTree::subtree() {
    std::vector<std::shared_ptr<SndTree>> out{shared_from_this()};
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Depth first: a node's children follow it before its next sibling.
        auto kids = out[i]->children;
        // From [root, a, b], visiting a with the child a1 gives [root, a, a1, b].
        out.insert(out.begin() + static_cast<std::ptrdiff_t>(i) + 1, kids.begin(), kids.end());
    }
    return out;
}

ChannelSettings SndTree::effective() const {
    ChannelSettings out;
    // Each field is taken from the nearest node that sets it, and volumes are not multiplied. With
    // fx muted at 0.5 and fx.click at 0.8, the click is muted and its volume is 0.8.
    for (const SndTree* n = this; n && (!out.mute || !out.volume);) {
        if (n->settings) {
            if (!out.mute) out.mute = n->settings->mute;
            if (!out.volume) out.volume = n->settings->volume;
        }
        auto up = n->parent.lock();
        n = up.get();
    }
    // A node cut from the tree has nothing above it: the root's own settings.
    if (!out.mute) out.mute = false;
    if (!out.volume) out.volume = 1.0;
    return out;
}

double SndTree::playVolume() const {
    auto e = effective();
    return *e.mute ? 0.0 : *e.volume;
}

void SndTree::clean() {
    for (const auto& c : children)
        c->clean();
    // The children have cleaned themselves by now, so a node whose settings were just dropped, or
    // whose last child went, counts as empty here.
    std::erase_if(children, [](const std::shared_ptr<SndTree>& c) {
        return !c->channel && !c->settings && c->children.empty();
    });
    // The node itself is not removed, whatever it holds; that is up to its parent.
    if (settings && settings->empty()) settings.reset();
}

} // namespace kivora::lumenfind
