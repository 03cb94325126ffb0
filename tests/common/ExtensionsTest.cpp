#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/CollectionsExtensions.h"
#include "common/NumericExtensions.h"
#include "common/TextExtensions.h"
#include "common/VectorsExtensions.h"

namespace em = game::ExtensionMethods;
using engine::Vec2;
using engine::Vec3;

TEST(VectorsExtensionsTest, EachHelperReturnsANewVector) {
    const Vec2 v{-3, 2};
    const Vec3 w{1, -2, 3};
    EXPECT_EQ(em::Abs(v), (Vec2{3, 2}));
    EXPECT_EQ(em::Abs(w), (Vec3{1, 2, 3}));
    EXPECT_EQ(em::Max(v), 2);
    EXPECT_EQ(em::Min(v), -3);
    EXPECT_EQ(em::WithX(v, 9), (Vec2{9, 2}));
    EXPECT_EQ(em::WithY(w, 9), (Vec3{1, 9, 3}));
    EXPECT_EQ(em::WithZ(w, 9), (Vec3{1, -2, 9}));
    EXPECT_EQ(em::AddX(v, 1), (Vec2{-2, 2}));
    EXPECT_EQ(em::AddY(w, 1), (Vec3{1, -1, 3}));
    EXPECT_EQ(em::AddZ(w, 1), (Vec3{1, -2, 4}));
    EXPECT_EQ(em::AsVector3(v, 5), (Vec3{-3, 2, 5}));
    EXPECT_EQ(em::AsVector2(w), (Vec2{1, -2}));
}

TEST(NumericExtensionsTest, ClampAndAbs) {
    EXPECT_EQ(em::Abs(-1.5f), 1.5f);
    EXPECT_EQ(em::Clamp(5, 0, 3), 3);
    EXPECT_EQ(em::Clamp(-5, 0, 3), 0);
    EXPECT_EQ(em::Clamp(2, 0, 3), 2);
    // The lower bound is tested first: 2 is below 3, so 3 is returned and the upper bound 0 plays
    // no part.
    EXPECT_EQ(em::Clamp(2, 3, 0), 3) << "a reversed range: below 'from' gives 'from'";
}

// At 0.5 about 10000 hits are expected with a standard deviation near 71, so the limits of 9000
// and 11000 practically never fail by chance.
TEST(NumericExtensionsTest, RollTheDiceZeroNeverOneAlways) {
    int hits = 0;
    for (int i = 0; i < 20000; ++i) {
        EXPECT_FALSE(em::RollTheDice(0.0f));
        EXPECT_TRUE(em::RollTheDice(1.0f));
        hits += em::RollTheDice(0.5f) ? 1 : 0;
    }
    // Calls in one clock tick must not all draw the same number.
    EXPECT_GT(hits, 9000);
    EXPECT_LT(hits, 11000);
}

TEST(CollectionsExtensionsTest, GetOrElseAndGetOrNullOnListsAndMaps) {
    const std::vector<std::string> list{"a", "b"};
    EXPECT_EQ(em::GetOrElse(list, 1, std::string("x")), "b");
    EXPECT_EQ(em::GetOrElse(list, -1, std::string("x")), "x") << "negative index";
    EXPECT_EQ(em::GetOrElse(list, 2, std::string("x")), "x");
    EXPECT_EQ(em::GetOrElse(list, std::size_t{5}, std::string("x")), "x");
    // The result points at the element itself, not at a copy.
    EXPECT_EQ(em::GetOrNull(list, 0), &list[0]);
    EXPECT_EQ(em::GetOrNull(list, -1), nullptr);

    std::array<int, 3> arr{1, 2, 3};
    *em::GetOrNull(arr, 2) = 30;
    EXPECT_EQ(arr[2], 30);

    // An int-keyed map is looked up by key, never by position.
    const std::map<int, std::string> byKey{{5, "five"}};
    EXPECT_EQ(em::GetOrElse(byKey, 5, std::string("none")), "five");
    // Position 0 holds an element but key 0 does not exist, so the fallback is returned.
    EXPECT_EQ(em::GetOrElse(byKey, 0, std::string("none")), "none");
    std::unordered_map<std::string, int> counts{{"a", 1}};
    EXPECT_EQ(em::GetOrNull(counts, "b"), nullptr);
    // This one is an ASSERT because the next line dereferences the pointer.
    ASSERT_NE(em::GetOrNull(counts, "a"), nullptr);
    EXPECT_EQ(*em::GetOrNull(counts, "a"), 1);
}

TEST(CollectionsExtensionsTest, ForEachInOrderAndModifyChains) {
    std::vector<int> v{1, 2, 3};
    std::string order;
    em::ForEach(v, [&](int x) { order += std::to_string(x); });
    EXPECT_EQ(order, "123");
    // Modify changes the elements in place and returns the same container, which is what lets
    // calls be chained.
    std::vector<int>& same = em::Modify(v, [](int& x) { x *= 10; });
    EXPECT_EQ(&same, &v);
    EXPECT_EQ(v, (std::vector<int>{10, 20, 30}));
}

TEST(TextExtensionsTest, ParseInt32TakesOneSignedWholeNumberAndNothingElse) {
    const std::pair<const char*, std::optional<std::int32_t>> cases[] = {
        {"12", 12},
        {"-7", -7},
        {"+3", 3},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"+-3", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"5s", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(em::ParseInt32(text), expected) << '"' << text << '"';
    }
    EXPECT_EQ(em::TrimBlanks(" \t\r\n 42 \n"), "42");
    EXPECT_EQ(em::TrimBlanks("   "), "");
    EXPECT_EQ(em::ToUpperAscii("karma_check ё"), "KARMA_CHECK ё") << "non-ASCII bytes stay";
}
