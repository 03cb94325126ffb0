#pragma once

#include <string>

#include "app/BuildSettings.h"
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace game {

class DialogueAnimator;

// The prompt that asks for a store rating when a real-time wait is over: only in a build with a
// store page, at most once per run and once per chapter, never in the first two chapters, never
// again after "Rate" or "No thanks".
// Parts: "BlockingPanel" and a DialogueAnimator on the same object. Bind its buttons to Rate(),
// NoThanks() and RemindMeLater().
class RateMyAppUI : public engine::ComponentOf<RateMyAppUI> {
public:
    static constexpr const char* RMA_SHOW = "rma-show";
    static constexpr const char* RMA_CHAPTER_PREFIX = "rma-chapter-";
    // The game's store page, a setting of the build; empty where the build has no store.
    static inline std::string MarketPageAddress = BuildSettings::StorePage;

    static bool HasStorePage() { return !MarketPageAddress.empty(); }
    // A new run: the prompt may be offered again, and the store page is the build's.
    static void ResetForTests();

    engine::InstanceOnly<bool> IsShown{false};

    RateMyAppUI() = default;

    // True when the prompt was shown.
    bool Show(const std::string& chapter);
    void Rate();
    void NoThanks();
    void RemindMeLater();
    void Cancel();

    static void OpenMarketPage();
    // "rma-chapter-" followed by the chapter id in lower case.
    static std::string ChapterKey(const std::string& chapter);

protected:
    void Awake() override;
    void FixedUpdate() override;
    // Answers keys only.
    double SecondsUntilDue() const override { return engine::kNeverDue; }

private:
    void FindParts();
    void Close();

    engine::InstanceOnly<engine::GameObject*> blockingPanel{nullptr};
    engine::InstanceOnly<DialogueAnimator*> dialogueAnimator{nullptr};
    engine::InstanceOnly<bool> partsFound{false};
    engine::InstanceOnly<engine::Subscription> closing;

    static inline bool offeredThisRun = false;
};

}  // namespace game
