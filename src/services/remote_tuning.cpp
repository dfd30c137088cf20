/*
 * Turns the text values of a remote configuration into typed optional fields. One lambda looks up
 * a key, parses its text and either stores the number or records where the reading stopped, and a
 * chain of && calls runs it once per field in a fixed order.
 */
#include "services/remote_tuning.h"

#include "data/game_utils.h"

namespace fw {

RemoteTuning ReadRemoteTuning(const std::function<std::optional<std::string>(std::string_view)>& value) {
    RemoteTuning t;
    // Each step reads one key; false stops the reading at that key.
    auto step = [&](std::string_view key, auto& out, bool wide) {
        const std::optional<std::string> text = value(key);
        if (!text) return true;
        if (wide) {
            const auto v = GameUtils::ParseInteger(*text);
            if (v) {
                // The lambda is compiled for both field types while `wide` is a run-time flag, so
                // this test keeps each branch to its own type. A float field passed with `wide`
                // false would parse but store nothing.
                if constexpr (std::is_same_v<std::decay_t<decltype(out)>, std::optional<float>>)
                    out = static_cast<float>(*v);
                return true;
            }
        } else {
            const auto v = GameUtils::ParseInt32(*text);
            if (v) {
                if constexpr (std::is_same_v<std::decay_t<decltype(out)>, std::optional<std::int32_t>>) out = *v;
                return true;
            }
        }
        t.stoppedAt = std::string(key);
        // Kept short and printable: it goes into the log.
        t.badValue = text->substr(0, 64);
        // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative
        // there, compare below 0x20 and turn into '?'.
        for (char& c : t.badValue)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
        return false;
    };
    step(RemoteConfigKey::GameTimeShowAd, t.timeShowAds, true) &&
        step(RemoteConfigKey::UserRateGameplay, t.rateGameType, false) &&
        step(RemoteConfigKey::GameplayCountShowRate, t.gameplayCountShowRate, false) &&
        step(RemoteConfigKey::ShowIapPackage, t.showIAPPackage, false) &&
        step(RemoteConfigKey::GameMaxEnergy, t.maxEnergy, false) &&
        step(RemoteConfigKey::GameHollidayActive, t.isHollidayActive, false) &&
        step(RemoteConfigKey::GameXmasActive, t.isXmasActive, false) &&
        step(RemoteConfigKey::GameTimeShowAd, t.mediationTimeShowAds, true);
    return t;
}

}  // namespace fw
