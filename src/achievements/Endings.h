#pragma once

#include <map>
#include <string>
#include <vector>

namespace game {

struct ChapterFiguresState;

// Which node ids of which chapters are endings, bad or good. A chapter id is a key of at most
// one of the two maps. A small immutable value: make one when needed.
class Endings {
public:
    using Table = std::map<std::string, std::vector<int>>;

    virtual ~Endings() = default;

    int GetTotalBadEndings() const;
    int GetTotalGoodEndings() const;
    int GetTotalEndingsCount() const;
    // `chapter` may be null (a chapter never entered): 0.
    int GetTotalEndingsCountForChapter(const ChapterFiguresState* chapter) const;
    // Found ids that this catalogue does not list for the chapter are not counted.
    int GetFoundEndingsCountForChapter(const ChapterFiguresState* chapter) const;
    bool HasEndingForChapter(const std::string& chapter) const;

    const Table& BadEndings() const { return badEndings; }
    const Table& GoodEndings() const { return goodEndings; }

protected:
    Endings() = default;

    Table badEndings;
    Table goodEndings;
};

}  // namespace game
