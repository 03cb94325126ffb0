#pragma once

#include <string>
#include <string_view>

namespace game {

struct Node;
class StringsProject;

// The tag words of a chapter script, as written: the linter holds the content to this exact
// spelling, while the chat reads tags more leniently (NodeKind::Of).
enum class TagWord {
    None,  // no tag
    Wait,
    Karma,
    Music,
    KarmaCheck,
    KeyPoint,
    DoNotPrint,
    Minigame,  // any tag beginning with "M."
    Unknown,
};

// What an ending's extra value leads to.
enum class EndingTarget { Success, Fail, Chapter };

// What a node is in the chat, read from its flags, type, tag and extra by the quest's rules. This
// is the one place where the script's tag words are compared: the quest, the story tool's
// commands and the cheats all ask it. Tags and extras are resolved in the current language when
// the node is read, as the texts of a node are.
struct NodeKind {
    enum class Role {
        Choice,      // a player node
        Ending,      // an ending node
        Wait,        // a real-time wait: tag "WAIT", upper-cased
        Minigame,    // a puzzle: tag beginning with "M." (case-sensitive)
        SystemLine,  // type "SYSTEM", upper-cased
        Line,        // a character's bubble
    };

    Role role = Role::Line;
    // The node's tag, resolved.
    std::string tag;

    // Choice: decided by karma in the bonus part (tag "KARMA_CHECK", trimmed and upper-cased).
    bool karmaCheck = false;
    // Choice: a point a failed game rewinds to (tag "KEY_POINT", upper-cased).
    bool keyPoint = false;
    // Choice: the reply is echoed unless the tag, upper-cased, is "DO_NOT_PRINT".
    bool print = true;

    // Line: the first bubble adds the extra to the karma (tag "KARMA", upper-cased).
    bool karma = false;
    // Line: the bubble switches the music (tag "MUSIC", upper-cased).
    bool music = false;

    // Ending: the extra, as resolved, and what it leads to. `endingKarmaCheck` when the extra is
    // exactly "KARMA_CHECK": the karma picks the next chapter.
    std::string endingExtra;
    bool endingKarmaCheck = false;
    EndingTarget ending = EndingTarget::Chapter;

    bool IsBubble() const { return role == Role::Line; }

    static NodeKind Of(const Node& node, const StringsProject& strings);

    // The exact spelling of a tag word.
    static TagWord ExactTagWord(std::string_view tag);
    // How a tag word is written: empty for None, Minigame and Unknown, which have no one spelling.
    static std::string_view Spelling(TagWord word);
    // What every puzzle's tag begins with.
    static constexpr std::string_view MINIGAME_PREFIX = "M.";
    // An ending's target as the quest reads it: "SUCCESS" or "FAIL" trimmed and upper-cased,
    // anything else a chapter id.
    static EndingTarget EndingTargetOf(std::string_view target);
    // The ending words written exactly ("SUCCESS", "FAIL"); none for anything else.
    static bool IsExactOutcome(std::string_view extra, EndingTarget outcome);
    // The extra of an ending that lets the karma pick the next chapter, written exactly.
    static bool IsKarmaCheckTarget(std::string_view extra);
    // A wait's tag: "WAIT", upper-cased, on any node.
    static bool IsWaitTag(std::string_view tag);
    static bool IsSystemType(std::string_view type);
};

}  // namespace game
