#pragma once
// The one sound player of the game: sounds held by dotted id, inherited mute and volume, loops
// repeated pass by pass, and announcements of every start, stop and end on the bus.

#include "kivora/lumenfind/sound/ISoundPlayer.h"
#include "kivora/lumenfind/sound/SndTree.h"
#include "platform/audio/AudioBackend.h"
#include "platform/inject/Bean.h"

#include <memory>

namespace kivora::lumenfind {

class SoundPlayer : public platform::Bean, public ISoundPlayer {
public:
    static constexpr int MAX_SOUNDS = 16;

    // On a silent backend until injected with the context's audio backend.
    SoundPlayer();
    explicit SoundPlayer(std::shared_ptr<platform::AudioBackend> backend);
    ~SoundPlayer() override;

    // Takes the context's audio backend, if it has one (before any sound is played).
    void inject(platform::BeanContext& context) override;

    void play(const std::string& id, const SoundRef& snd, int loops) override;
    void stop(const std::string& pattern) override;
    void pause(const std::string& pattern) override;
    void unpause(const std::string& pattern) override;
    void suspend() override;
    void resume() override;
    void setMute(const std::string& id, std::optional<bool> mute) override;
    bool getMute(const std::string& id) override;
    void setVolume(const std::string& id, std::optional<double> volume) override;
    double getVolume(const std::string& id) override;

    int heldCount() const { return m_held; }
    bool suspended() const { return m_suspended; }
    const std::shared_ptr<SndTree>& root() const { return m_root; }
    const std::shared_ptr<platform::AudioBackend>& backend() const { return m_backend; }

private:
    using Held = std::pair<std::shared_ptr<SndTree>, std::shared_ptr<ChannelInfo>>;
    // The sounds held at these nodes now; an operation acts on these even if handlers change the tree.
    static std::vector<Held> heldAt(const std::vector<std::shared_ptr<SndTree>>& nodes);

    void start(const std::shared_ptr<SndTree>& node, bool first);
    void haltKeepingPosition(ChannelInfo& info);
    // By value: callers pass node->channel, which this clears.
    void remove(std::shared_ptr<SndTree> node, std::shared_ptr<ChannelInfo> info);
    void onChannelEnd(const platform::ChannelPlay& play);
    void applyVolumes(const std::shared_ptr<SndTree>& node);
    void closeUnheld(const SoundRef& snd);
    void announce(const char* type, const std::shared_ptr<SndTree>& node);

    std::shared_ptr<platform::AudioBackend> m_backend;
    std::shared_ptr<SndTree> m_root = SndTree::createRoot();
    int m_held = 0;
    bool m_suspended = false;
    platform::Connection m_endConnection;
};

} // namespace kivora::lumenfind
