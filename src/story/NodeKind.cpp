#include "story/NodeKind.h"

#include "common/TextExtensions.h"
#include "story/Node.h"
#include "story/StringsProject.h"

namespace game {

using ExtensionMethods::ToUpperAscii;
using ExtensionMethods::TrimBlanks;

namespace {

struct TagSpelling {
    TagWord word;
    std::string_view spelling;
};

constexpr TagSpelling TAG_SPELLINGS[] = {
    {TagWord::Wait, "WAIT"},          {TagWord::Karma, "KARMA"},
    {TagWord::Music, "MUSIC"},        {TagWord::KarmaCheck, "KARMA_CHECK"},
    {TagWord::KeyPoint, "KEY_POINT"}, {TagWord::DoNotPrint, "DO_NOT_PRINT"},
};

}  // namespace

TagWord NodeKind::ExactTagWord(std::string_view tag) {
    if (tag.empty())
        return TagWord::None;
    for (const TagSpelling& known : TAG_SPELLINGS) {
        if (tag == known.spelling)
            return known.word;
    }
    if (tag.starts_with(MINIGAME_PREFIX))
        return TagWord::Minigame;
    return TagWord::Unknown;
}

std::string_view NodeKind::Spelling(TagWord word) {
    for (const TagSpelling& known : TAG_SPELLINGS) {
        if (word == known.word)
            return known.spelling;
    }
    return {};
}

EndingTarget NodeKind::EndingTargetOf(std::string_view target) {
    const std::string outcome(TrimBlanks(ToUpperAscii(target)));
    if (outcome == "SUCCESS")
        return EndingTarget::Success;
    if (outcome == "FAIL")
        return EndingTarget::Fail;
    return EndingTarget::Chapter;
}

bool NodeKind::IsExactOutcome(std::string_view extra, EndingTarget outcome) {
    switch (outcome) {
        case EndingTarget::Success:
            return extra == "SUCCESS";
        case EndingTarget::Fail:
            return extra == "FAIL";
        case EndingTarget::Chapter:
            break;
    }
    return false;
}

bool NodeKind::IsKarmaCheckTarget(std::string_view extra) {
    return extra == "KARMA_CHECK";
}

bool NodeKind::IsWaitTag(std::string_view tag) {
    return ToUpperAscii(tag) == "WAIT";
}

bool NodeKind::IsSystemType(std::string_view type) {
    return ToUpperAscii(type) == "SYSTEM";
}

NodeKind NodeKind::Of(const Node& node, const StringsProject& strings) {
    NodeKind kind;
    kind.tag = node.LocalizedTag(strings);
    // Each rule normalises as the quest always has: some words trimmed, the puzzles' prefix not
    // even upper-cased.
    const std::string upper = ToUpperAscii(kind.tag);
    if (node.IsPlayer) {
        kind.role = Role::Choice;
        kind.karmaCheck = TrimBlanks(upper) == "KARMA_CHECK";
        kind.keyPoint = upper == "KEY_POINT";
        kind.print = upper != "DO_NOT_PRINT";
        return kind;
    }
    if (node.IsEnd) {
        kind.role = Role::Ending;
        kind.endingExtra = node.LocalizedExtra(strings);
        kind.endingKarmaCheck = IsKarmaCheckTarget(kind.endingExtra);
        kind.ending = EndingTargetOf(kind.endingExtra);
        return kind;
    }
    if (upper == "WAIT") {
        kind.role = Role::Wait;
    } else if (kind.tag.starts_with(MINIGAME_PREFIX)) {
        kind.role = Role::Minigame;
    } else if (IsSystemType(node.Type)) {
        kind.role = Role::SystemLine;
    } else {
        kind.role = Role::Line;
        kind.karma = upper == "KARMA";
        kind.music = upper == "MUSIC";
    }
    return kind;
}

}  // namespace game
