/*
 * Keeps a running count of endings as text in the achievement's custom state. CountEnding parses
 * that text, checks that the chapter belongs to the given catalogue, writes back the count plus
 * one and completes the achievement at the catalogue total.
 */
#include "achievements/EndingsCounterAchievement.h"

#include <charconv>

#include "achievements/Endings.h"
#include "engine/platform/Log.h"

namespace game {

namespace {

// Allows spaces or tabs around the number and a leading plus, which from_chars does not accept
// itself: " +7 " gives 7, while "7a", blank text and a value too large for int give nullopt.
std::optional<int> ParseCounter(const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    const std::size_t first = text->find_first_not_of(" \t");
    const std::size_t last = text->find_last_not_of(" \t");
    if (first == std::string::npos) {
        return std::nullopt;
    }
    const char* begin = text->data() + first;
    const char* end = text->data() + last + 1;
    if (*begin == '+') {
        ++begin;
    }
    int value = 0;
    const auto [ptr, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

void EndingsCounterAchievement::CountEnding(const Endings& catalogue, const std::string& chapter) {
    if (!State) {
        return;
    }
    const std::optional<int> counter = ParseCounter(State->CustomState);
    if (!counter) {
        // A damaged counter stops here, unchanged, rather than restarting the count from zero.
        engine::Log::Error("Achievement " + ID.value_or("(no id)") +
                           ": the endings counter is not a number: \"" +
                           State->CustomState.value_or("null") + "\"");
        return;
    }
    // The quest reports every ending of a catalogued chapter once, listed or not.
    if (!catalogue.HasEndingForChapter(chapter)) {
        return;
    }
    const int found = *counter + 1;
    State->CustomState = std::to_string(found);
    // Called after the new text is stored, so whatever reacts to the update reads the new count.
    OnStateUpdated();
    // With the main catalogue, 23 bad and 3 good, the count must reach 26.
    if (found >= catalogue.GetTotalBadEndings() + catalogue.GetTotalGoodEndings()) {
        Complete();
    }
}

}  // namespace game
