#include "document/user_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kavel {
namespace {

TEST(UserRecord, KeepsEveryTextApartAndChangesOneInPlace)
{
    UserRecord user({"code", "name", "group", "A", "m@x.jp", "", "", "addr", "", "", "", "spare"}, 2);
    EXPECT_EQ(user.code(), "code");
    EXPECT_EQ(user.bloodType(), "A");
    EXPECT_EQ(user.url(), "");
    EXPECT_EQ(user.spare(), "spare");
    EXPECT_EQ(user.sex(), 2);

    user.setText(UserText::Mail, "longer.address@example.jp");
    user.setText(UserText::Code, "");
    user.setText(UserText::Spare, "s");
    EXPECT_EQ(user.code(), "");
    EXPECT_EQ(user.name(), "name");
    EXPECT_EQ(user.mail(), "longer.address@example.jp");
    EXPECT_EQ(user.address(), "addr");
    EXPECT_EQ(user.spare(), "s");
}

TEST(UserRecord, TextsOfEveryLengthComeBackWhole)
{
    // Lengths around the steps at which a length takes another byte.
    for (const std::size_t length : {0u, 1u, 127u, 128u, 129u, 16383u, 16384u, 2100000u}) {
        SCOPED_TRACE(length);
        const std::string text(length, '\x82');
        UserRecord user({"c", text, "g", "", "", "", "", text, "", "", "", "z"}, 7);
        EXPECT_EQ(user.code(), "c");
        EXPECT_EQ(user.name(), text);
        EXPECT_EQ(user.groupCode(), "g");
        EXPECT_EQ(user.address(), text);
        EXPECT_EQ(user.spare(), "z");
        user.setText(UserText::Name, "n");
        EXPECT_EQ(user.name(), "n");
        EXPECT_EQ(user.address(), text);
    }
}

TEST(UserRecord, ABorrowedBlockIsReadInPlaceAndNeverWrittenTo)
{
    const UserTexts texts{"code", "name", "group", "A", "", "", "", "addr", "", "", "", ""};
    std::vector<char> block(UserRecord::PackedSize(texts));
    UserRecord::Pack(texts, block.data());
    const std::vector<char> packed = block;

    UserRecord borrowed = UserRecord::Borrowing(block.data(), 2);
    EXPECT_EQ(borrowed.texts(), texts);
    EXPECT_EQ(borrowed.sex(), 2);

    const UserRecord copy = borrowed;
    UserRecord assigned;
    assigned = borrowed;
    borrowed.setText(UserText::Name, borrowed.address());
    EXPECT_EQ(borrowed.name(), "addr");
    EXPECT_EQ(borrowed.code(), "code");
    EXPECT_EQ(block, packed);

    // Copies keep their texts when the block changes or goes.
    std::fill(block.begin(), block.end(), '\0');
    block.clear();
    block.shrink_to_fit();
    EXPECT_EQ(copy.texts(), texts);
    EXPECT_EQ(assigned.texts(), texts);
    EXPECT_EQ(borrowed.address(), "addr");
}

TEST(UserRecord, MovedRecordsKeepTheirTextsAndLeaveEmptyOnes)
{
    UserRecord user({"c", "n"}, 1);
    UserRecord moved = std::move(user);
    EXPECT_EQ(moved.name(), "n");
    user = std::move(moved);
    EXPECT_EQ(user.name(), "n");
    EXPECT_EQ(moved.name(), "");
    EXPECT_EQ(UserRecord().texts(), UserTexts{});
}

}  // namespace
}  // namespace kavel
