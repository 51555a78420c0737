// The state hash: order- and bit-exact, contributors in order, and the printed line's form.

#include <gtest/gtest.h>

#include <regex>

#include "engine/runtime/StateHash.h"

using namespace Engine;

namespace {

// Checks that the state hash depends on exact bits and order, and that contributors feed it in the
// order they were added. HashOf puts its arguments, left to right, into a fresh hasher, so two
// calls differ only by their values. Contributors are shared static state, so the test that adds
// them also removes them.
template <class... Values>
std::uint64_t HashOf(const Values&... values) {
    StateHasher h;
    (h.Add(values), ...);
    return h.Value();
}

TEST(StateHashTest, TheHashSeesOrderBitsAndBoundaries) {
    // The published FNV-1a 64 values, so runs can be checked with other tools.
    StateHasher empty;
    EXPECT_EQ(empty.Value(), 0xcbf29ce484222325ull);
    StateHasher a;
    a.AddBytes("a", 1);
    EXPECT_EQ(a.Value(), 0xaf63dc4c8601ec8cull);

    EXPECT_EQ(HashOf(1.5f, 2.0f), HashOf(1.5f, 2.0f));
    EXPECT_NE(HashOf(1.5f, 2.0f), HashOf(2.0f, 1.5f));
    // The two zeros compare equal with == but differ in the sign bit.
    EXPECT_NE(HashOf(0.0f), HashOf(-0.0f));  // exact bits, not equal values
    EXPECT_NE(HashOf(1.0f), HashOf(std::nextafter(1.0f, 2.0f)));
    // Both pairs join to "abc", so the hash has to take in where one string ends and the next
    // begins.
    EXPECT_NE(HashOf(std::string_view("ab"), std::string_view("c")),
              HashOf(std::string_view("a"), std::string_view("bc")));
    EXPECT_NE(HashOf(glm::vec3(1, 2, 3)), HashOf(glm::vec3(1, 2, 4)));
    EXPECT_NE(HashOf(glm::quat(1, 0, 0, 0)), HashOf(glm::quat(0, 1, 0, 0)));
}

TEST(StateHashTest, ContributorsRunInOrderUntilRemoved) {
    float score = 3.0f;
    std::vector<std::string> ran;
    // The baseline is measured, not assumed, so the last check can show that removing the
    // contributors brings it back.
    const std::uint64_t none = StateHash::Compute();
    const int first = StateHash::AddContributor("score", [&](StateHasher& h) {
        ran.push_back("score");
        h.Add(score);
    });
    // Declared before the call because the lambda reads the id later, once AddContributor has
    // returned it. It then removes itself in the middle of Compute, which must not upset the pass
    // over the list.
    int second = 0;
    second = StateHash::AddContributor("level", [&](StateHasher& h) {
        ran.push_back("level");
        h.Add(2);
        StateHash::RemoveContributor(second);  // a contributor may remove itself
    });
    EXPECT_EQ(StateHash::ContributorNames(), (std::vector<std::string>{"score", "level"}));

    const std::uint64_t both = StateHash::Compute();
    EXPECT_EQ(ran, (std::vector<std::string>{"score", "level"}));
    EXPECT_NE(both, none);
    // "level" took part in the previous pass and is gone from this one, so the hash changes
    // although the score did not.
    const std::uint64_t scoreOnly = StateHash::Compute();
    EXPECT_NE(scoreOnly, both);
    score = 4.0f;
    EXPECT_NE(StateHash::Compute(), scoreOnly);  // the contributor reads the state as it is now
    StateHash::RemoveContributor(first);
    EXPECT_EQ(StateHash::Compute(), none);
}

TEST(StateHashTest, TheLineIsSixteenLowerCaseHexDigits) {
    const struct {
        std::uint64_t hash;
        const char* line;
    } cases[] = {
        {0, "state hash: 0000000000000000"},
        {0xabcdef0123456789ull, "state hash: abcdef0123456789"},
        {~0ull, "state hash: ffffffffffffffff"},
    };
    for (const auto& c : cases) EXPECT_EQ(StateHash::FormatLine(c.hash), c.line);
}

}  // namespace
