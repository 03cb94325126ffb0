#include "achievements/EndingsCounterAchievement.h"

#include "achievements/Endings.h"
#include "common/TextExtensions.h"
#include "engine/platform/Log.h"

namespace game {

void EndingsCounterAchievement::CountEnding(const Endings& catalogue, const std::string& chapter) {
    if (!State.value) {
        return;
    }
    const std::optional<int> counter =
        State.value->CustomState
            ? ExtensionMethods::ParseInt32(ExtensionMethods::TrimBlanks(*State.value->CustomState))
            : std::nullopt;
    if (!counter) {
        // A damaged counter stops here, unchanged, rather than restarting the count from zero.
        engine::Log::Error("Achievement " + ID.value_or("(no id)") +
                           ": the endings counter is not a number: \"" +
                           State.value->CustomState.value_or("null") + "\"");
        return;
    }
    // The quest reports every ending of a catalogued chapter once, listed or not.
    if (!catalogue.HasEndingForChapter(chapter)) {
        return;
    }
    const int found = *counter + 1;
    State.value->CustomState = std::to_string(found);
    OnStateUpdated();
    if (found >= catalogue.GetTotalBadEndings() + catalogue.GetTotalGoodEndings()) {
        Complete();
    }
}

}  // namespace game
