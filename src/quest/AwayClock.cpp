#include "quest/AwayClock.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "engine/platform/Preferences.h"

namespace game {

namespace {

std::int64_t SecondsSinceEpoch(const engine::LocalDateTime& t) {
    using namespace std::chrono;
    const sys_days day = year{t.year} / month{static_cast<unsigned>(t.month)} /
                         std::chrono::day{static_cast<unsigned>(t.day)};
    return duration_cast<seconds>(day.time_since_epoch()).count() + t.hour * 3600LL +
           t.minute * 60LL + t.second;
}

std::optional<engine::LocalDateTime> ParseMoment(const std::string& text) {
    engine::LocalDateTime t;
    char tail = 0;
    if (text.size() != 19 ||
        std::sscanf(text.c_str(), "%4d/%2d/%2d %2d:%2d:%2d%c", &t.year, &t.month, &t.day, &t.hour,
                    &t.minute, &t.second, &tail) != 6) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year{t.year},
                                           std::chrono::month{static_cast<unsigned>(t.month)},
                                           std::chrono::day{static_cast<unsigned>(t.day)}};
    if (!date.ok() || t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 ||
        t.second > 59) {
        return std::nullopt;
    }
    return t;
}

}  // namespace

void AwayClock::Store() {
    engine::Preferences::SetString(UNFOCUS_TIME, Format(engine::Device::LocalNow()));
    engine::Preferences::Flush();
}

float AwayClock::TakeAwaySeconds(engine::LocalDateTime* leftAt) {
    const engine::LocalDateTime now = engine::Device::LocalNow();
    if (leftAt)
        *leftAt = now;
    if (!engine::Preferences::HasKey(UNFOCUS_TIME))
        return 0.0f;
    const std::string stored = engine::Preferences::GetString(UNFOCUS_TIME);
    const float seconds = AwaySeconds(stored, now);
    if (leftAt)
        *leftAt = ParseMoment(stored).value_or(now);
    Forget();
    return seconds;
}

void AwayClock::Forget() {
    if (!engine::Preferences::HasKey(UNFOCUS_TIME))
        return;
    engine::Preferences::DeleteKey(UNFOCUS_TIME);
    engine::Preferences::Flush();
}

engine::LocalDateTime AwayClock::Before(const engine::LocalDateTime& moment, double seconds) {
    using namespace std::chrono;
    const std::int64_t at = SecondsSinceEpoch(moment) - static_cast<std::int64_t>(seconds);
    const sys_days day{days{at >= 0 ? at / 86400 : (at - 86399) / 86400}};
    const std::int64_t inDay = at - day.time_since_epoch().count() * 86400LL;
    const year_month_day date{day};
    engine::LocalDateTime t;
    t.year = static_cast<int>(date.year());
    t.month = static_cast<int>(static_cast<unsigned>(date.month()));
    t.day = static_cast<int>(static_cast<unsigned>(date.day()));
    t.hour = static_cast<int>(inDay / 3600);
    t.minute = static_cast<int>(inDay / 60 % 60);
    t.second = static_cast<int>(inDay % 60);
    return t;
}

std::string AwayClock::Format(const engine::LocalDateTime& t) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}

float AwayClock::AwaySeconds(const std::string& stored, const engine::LocalDateTime& now) {
    std::optional<engine::LocalDateTime> then = ParseMoment(stored);
    if (!then)
        return MAX_AWAY_SECONDS;
    const auto seconds = static_cast<float>(SecondsSinceEpoch(now) - SecondsSinceEpoch(*then));
    return std::clamp(seconds, 0.0f, MAX_AWAY_SECONDS);
}

}  // namespace game
