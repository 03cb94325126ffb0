#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

// One entry of a chapter list: a button with the chapter's title at "Point/Header" and its
// endings line at "Point/Header/Endings". Clickable only once the chapter was entered.
class ChapterUI : public engine::ComponentOf<ChapterUI> {
public:
    using OnChapterClickedDelegate = engine::Event<const std::string&>;
    static constexpr int LOCKED_TITLE = 3479;
    static constexpr int LOCKED_STATISTICS = 3480;
    // "Endings found: {0} of {1}", and the line of a chapter that has no ending of its own.
    static constexpr int ENDINGS_FORMAT = 3987;
    static constexpr int NO_ENDINGS = 3988;

    OnChapterClickedDelegate OnChapterClicked;
    std::int32_t Name = 0;
    std::string VideID;
    std::int32_t Number = 0;
    engine::InstanceOnly<bool> IsChapterStarted{false};
    engine::InstanceOnly<int> GetFoundEndings{-1};
    engine::InstanceOnly<int> GetTotalEndings{-1};

    ChapterUI() = default;
    ChapterUI(std::int32_t name, std::string videID, std::int32_t number)
        : Name(name), VideID(std::move(videID)), Number(number) {}

    void UpdateUI();

    // `format` with "{0}" and "{1}" replaced by the two numbers.
    static std::string FormatEndings(const std::string& format, int found, int total);

protected:
    void Awake() override;
    void Start() override;

private:
    void FindParts();

    engine::InstanceOnly<engine::Text*> title{nullptr};
    engine::InstanceOnly<engine::Text*> statistics{nullptr};
    engine::InstanceOnly<engine::Button*> button{nullptr};
};

}  // namespace game
