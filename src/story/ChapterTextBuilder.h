#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "story/ChapterText.h"
#include "story/ChapterTextWritten.h"

namespace game::chapter_text {

// Builds the script and the strings of a chapter read without errors: gives ids to the nodes
// and texts that carry none, resolves the labels and moves karma written on replies onto the
// nodes they lead to.
class Builder {
public:
    Builder(WrittenChapter& chapter, const ChapterScript* previous, const StringTable& table,
            Diagnostics& diagnostics, ChapterText::Result& result);

    void Build();

private:
    void GiveNodeIds();
    std::unordered_map<std::size_t, const Reply*> KarmaFromReplies();
    ChapterScript::Node BuildNode(std::size_t n,
                                  const std::unordered_map<std::size_t, const Reply*>& karmaFrom,
                                  std::size_t& nextIndex);
    std::optional<std::int32_t> Resolve(const Tok& target, Place at);
    std::string Nearest(const std::string& word) const;
    std::string TextOf(const WrittenText& text, const char* what);

    // String ids, in the order they are planned.
    void PlanStringIds();
    void CollectTexts(std::vector<WrittenText*>& texts, std::vector<std::string>& previousText);
    void CheckGivenIds(const std::vector<WrittenText*>& texts);
    bool GiveStringIds(const std::vector<WrittenText*>& texts,
                       const std::vector<std::string>& previousText);
    void CollectStrings(const std::vector<WrittenText*>& texts);
    void Stamp(const WrittenText& text);
    std::optional<std::int32_t> Block() const;

    WrittenChapter& chapter;
    const ChapterScript* previous;
    const StringTable& table;
    Diagnostics& diagnostics;
    ChapterText::Result& result;
    std::set<std::int32_t> claimed;
};

}  // namespace game::chapter_text
