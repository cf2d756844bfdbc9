/*
 * Tests StableArray: an element's address and value stay the same while hundreds of thousands more
 * are pushed after it, and clear destroys every element and leaves the array usable again.
 */
#include "platform/stable_array.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace kavel {
namespace {

TEST(StableArrayTest, ElementsKeepTheirPlacesAndValuesWhileItGrows)
{
    // Past the first chunks and into those of huge pages.
    StableArray<std::string> texts;
    std::vector<const std::string*> places;
    for (int i = 0; i < 300'000; ++i) {
        texts.push_back("text " + std::to_string(i));
        // Addresses are sampled at every 997th index and at the pairs 1023/1024 and 3071/3072,
        // then compared after all pushes.
        if (i % 997 == 0 || i == 1023 || i == 1024 || i == 3071 || i == 3072)
            places.push_back(&texts[static_cast<std::size_t>(i)]);
    }
    ASSERT_EQ(texts.size(), 300'000u);
    std::size_t checked = 0;
    for (int i = 0; i < 300'000; ++i) {
        ASSERT_EQ(texts[static_cast<std::size_t>(i)], "text " + std::to_string(i));
        if (i % 997 == 0 || i == 1023 || i == 1024 || i == 3071 || i == 3072) {
            EXPECT_EQ(&texts[static_cast<std::size_t>(i)], places[checked++]) << i;
        }
    }
}

TEST(StableArrayTest, ClearDestroysEveryElementAndTheArrayCanGrowAgain)
{
    const auto counter = std::make_shared<int>(0);
    StableArray<std::shared_ptr<int>> owners;
    for (int i = 0; i < 5000; ++i)
        owners.push_back(counter);
    // 5000 copies in the array plus the counter itself make 5001 owners.
    EXPECT_EQ(counter.use_count(), 5001);
    owners.clear();
    EXPECT_EQ(counter.use_count(), 1);
    EXPECT_EQ(owners.size(), 0u);
    owners.push_back(counter);
    EXPECT_EQ(owners[0].get(), counter.get());
    {
        StableArray<std::shared_ptr<int>> dropped;
        dropped.push_back(counter);
    }
    // One copy in owners plus counter itself; dropped's destructor released its copy.
    EXPECT_EQ(counter.use_count(), 2);
}

}  // namespace
}  // namespace kavel
