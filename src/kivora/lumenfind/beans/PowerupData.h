#pragma once
// The three power-up counts, stored together in the local store at every change.

#include "platform/events/EventDispatcher.h"
#include "platform/inject/Bean.h"

namespace kivora::lumenfind {

class PowerupData : public platform::EventDispatcher, public platform::Bean {
public:
    static constexpr const char* FREEZE_AMOUNT_CHANGE = "freezeAmountChange";
    static constexpr const char* INSTA_HINT_AMOUNT_CHANGE = "instaHintAmountChange";
    static constexpr const char* OBJECT_LOCATOR_AMOUNT_CHANGE = "objectLocatorAmountChange";
    static constexpr const char* STORE_KEY = "powerupData";

    // Reads the stored counts.
    void postConstruct() override;

    int freezeAmount() const { return m_freezeAmount; }
    void setFreezeAmount(int amount) { change(m_freezeAmount, amount, FREEZE_AMOUNT_CHANGE); }
    int instaHintAmount() const { return m_instaHintAmount; }
    void setInstaHintAmount(int amount) { change(m_instaHintAmount, amount, INSTA_HINT_AMOUNT_CHANGE); }
    int objectLocatorAmount() const { return m_objectLocatorAmount; }
    void setObjectLocatorAmount(int amount) {
        change(m_objectLocatorAmount, amount, OBJECT_LOCATOR_AMOUNT_CHANGE);
    }

    // Stores all three counts and flushes the store.
    void saveValues();

private:
    void change(int& count, int amount, const char* notice);

    int m_freezeAmount = 1;
    int m_instaHintAmount = 1;
    int m_objectLocatorAmount = 1;
};

} // namespace kivora::lumenfind
