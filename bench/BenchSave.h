// A saved run of the main part for a bench: its journal written into the data folder.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "save/MainPartQuestSave.h"
#include "story/Dialogue.h"
#include "story/Node.h"

namespace benchsave {

inline const char* const kChapters[] = {
    "Chapter1",       "Chapter2.Part1", "Chapter2.Part2", "Chapter2.Part3", "Chapter3.Part1",
    "Chapter3.Part2", "Chapter4.Part1", "Chapter4.Part2", "Chapter5.Part1", "Chapter5.Part2"};

// A journal of `records` lines in finished chapters whose records name their own message nodes,
// so every record comes back as a real bubble and none is refused, then the next chapter just
// entered: a long one across nine chapters, a short one in the first.
inline void WriteSave(int records) {
    game::MainPartQuestSave save;
    const int finished = records >= 100 ? 9 : 1;
    const int perChapter = records / finished;
    for (int c = 0; c <= finished; ++c) {
        const char* chapter = kChapters[c];
        save.BeginChapter(chapter);
        if (c == finished) {
            break;
        }
        std::unique_ptr<game::Dialogue> dialogue = game::Dialogue::Load(chapter);
        std::vector<std::int32_t> ids;
        for (const game::Node& node : dialogue->Nodes) {
            if (!node.IsPlayer && !node.IsEnd && node.Tag.empty() && node.Type != "System" &&
                node.Type != "SYSTEM") {
                ids.push_back(node.ID);
            }
        }
        // Each record is closed by the next one, which names another node.
        for (int i = 0; i <= perChapter; ++i) {
            save.AddNpcMessage(ids[static_cast<std::size_t>(i) % ids.size()],
                               game::NpcType::Character);
        }
    }
    save.Save();
}

}  // namespace benchsave
