#include "quest/PumpStep.h"

#include "common/TextExtensions.h"
#include "story/Node.h"
#include "story/NodeTraveller.h"
#include "story/StringsProject.h"

namespace game {

const std::string& PumpRules::ResolveKarmaCheck(std::int32_t karma) const {
    return karma > KarmaThreshold ? GoodKarmaChapter : BadKarmaChapter;
}

std::int32_t PumpStep::WaitSeconds(const Node& node, const StringsProject& strings) {
    if (!NodeKind::IsWaitTag(node.LocalizedTag(strings))) {
        return 0;
    }
    return ExtensionMethods::ParseInt32(ExtensionMethods::TrimBlanks(node.LocalizedExtra(strings)))
        .value_or(0);
}

NpcType PumpStep::SpeakerOf(const std::string& type) {
    const std::string upper = ExtensionMethods::ToUpperAscii(type);
    if (upper == "DICTOPHONE")
        return NpcType::Dictophone;
    if (upper == "CRIPPLE")
        return NpcType::Cripple;
    if (upper == "PLUMPY")
        return NpcType::Plumpy;
    if (upper == "BLONDE")
        return NpcType::Blonde;
    if (upper == "BIKER")
        return NpcType::Biker;
    if (upper == "SOMEBODY")
        return NpcType::Somebody;
    return NpcType::Character;
}

void PumpStep::LeaveMinigame(NodeTraveller& cursor) {
    const Node* minigame = cursor.Current;
    cursor.Next();
    while (cursor.Current == minigame && cursor.MessageIndex > 0) {
        cursor.Next();
    }
}

PumpStep PumpStep::At(const NodeTraveller& cursor, std::int32_t karma, const PumpRules& rules,
                      const StringsProject& strings) {
    PumpStep step;
    if (!cursor.Current) {
        return step;
    }
    const Node& node = *cursor.Current;
    step.kind = NodeKind::Of(node, strings);
    using Role = NodeKind::Role;
    switch (step.kind.role) {
        case Role::Choice:
            if (rules.Bonus && step.kind.karmaCheck) {
                // Karma above the bonus threshold takes the second text's successor.
                step.action = Action::KarmaCheck;
                step.pick = karma > rules.KarmaBonusThreshold ? 1 : 0;
                step.targetNode =
                    node.Messages.size() > step.pick ? node.Messages[step.pick].NextID : -1;
            } else {
                step.action = Action::Choice;
            }
            return step;
        case Role::Ending: {
            step.chapter = step.kind.endingExtra;
            if (step.kind.endingKarmaCheck) {
                step.chapter = rules.ResolveKarmaCheck(karma);
                step.karmaChecked = true;
            }
            const EndingTarget target = NodeKind::EndingTargetOf(step.chapter);
            step.action = target == EndingTarget::Chapter ? Action::NextChapter : Action::GameEnd;
            step.success = target == EndingTarget::Success;
            return step;
        }
        case Role::Wait:
            step.action = Action::Wait;
            step.seconds = WaitSeconds(node, strings);
            return step;
        case Role::Minigame:
            step.action = Action::Minigame;
            return step;
        case Role::SystemLine:
            step.action = Action::SystemLine;
            return step;
        case Role::Line:
            break;
    }
    step.action = Action::Bubble;
    step.music = step.kind.music;
    // Karma is added on the node's first bubble only, and that bubble is the generic speaker's
    // whatever the node's type.
    step.karmaBubble = step.kind.karma && cursor.MessageIndex == 0;
    step.speaker = step.karmaBubble ? NpcType::Character : SpeakerOf(node.Type);
    if (step.karmaBubble) {
        step.karma = ExtensionMethods::ParseInt32(node.LocalizedExtra(strings));
        step.badKarma = !step.karma;
    }
    return step;
}

}  // namespace game
