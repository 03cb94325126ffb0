/*
 * Answers counting questions over two tables that a derived class fills, each mapping a chapter id
 * to its node ids. Totals are summed from the tables on each call, while per-chapter counts look
 * the chapter up by its VideID. A null chapter or one in neither table gives 0.
 */
#include "achievements/Endings.h"

#include <algorithm>

#include "save/GameStatusSave.h"

namespace game {

namespace {

int CountAll(const Endings::Table& table) {
    int total = 0;
    for (const auto& [chapter, ids] : table) {
        total += static_cast<int>(ids.size());
    }
    return total;
}

const std::vector<int>* Find(const Endings::Table& table, const std::string& chapter) {
    const auto found = table.find(chapter);
    return found == table.end() ? nullptr : &found->second;
}

// Walks the listed ids rather than the found ones, so a repeated found id counts once: listed
// {262, 264, 263} with found {264, 264, 9} gives 1.
int CountFound(const std::vector<int>* listed, const std::vector<int>& found) {
    if (listed == nullptr) {
        return 0;
    }
    return static_cast<int>(std::count_if(listed->begin(), listed->end(), [&](int id) {
        return std::find(found.begin(), found.end(), id) != found.end();
    }));
}

}  // namespace

int Endings::GetTotalBadEndings() const {
    return CountAll(badEndings);
}

int Endings::GetTotalGoodEndings() const {
    return CountAll(goodEndings);
}

int Endings::GetTotalEndingsCount() const {
    return GetTotalBadEndings() + GetTotalGoodEndings();
}

int Endings::GetTotalEndingsCountForChapter(const ChapterFiguresState* chapter) const {
    if (chapter == nullptr) {
        return 0;
    }
    // The bad table is asked first and its size returned alone, which is the full count only while
    // no chapter is a key of both tables.
    if (const auto* bad = Find(badEndings, chapter->VideID)) {
        return static_cast<int>(bad->size());
    }
    if (const auto* good = Find(goodEndings, chapter->VideID)) {
        return static_cast<int>(good->size());
    }
    return 0;
}

int Endings::GetFoundEndingsCountForChapter(const ChapterFiguresState* chapter) const {
    if (chapter == nullptr) {
        return 0;
    }
    return CountFound(Find(badEndings, chapter->VideID), chapter->FoundEndings) +
           CountFound(Find(goodEndings, chapter->VideID), chapter->FoundEndings);
}

bool Endings::HasEndingForChapter(const std::string& chapter) const {
    return goodEndings.contains(chapter) || badEndings.contains(chapter);
}

}  // namespace game
