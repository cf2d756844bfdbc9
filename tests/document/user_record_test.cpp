/*
 * Checks UserRecord, which holds a person's twelve texts and a sex, either packed in storage of
 * its own or borrowed from a block that Pack filled. The packed layout is the zigzagged sex as a
 * base-128 number, then one base-128 length per text, then the texts back to back. A borrowed
 * record reads the block in place. Changing a borrowed record or copying it leaves the block
 * untouched, and the result no longer depends on the block. Moving a record out leaves an empty
 * one with sex 0.
 */
#include "document/user_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace kavel {
namespace {

TEST(UserRecord, KeepsEveryTextApartAndChangesOneInPlace)
{
    // The fourth text is read back as the blood type, the eighth as the address and the twelfth as
    // the reading; the second argument is the sex.
    UserRecord user({"code", "name", "group", "A", "m@x.jp", "", "", "addr", "", "", "", "spare"}, 2);
    EXPECT_EQ(user.code(), "code");
    EXPECT_EQ(user.bloodType(), "A");
    EXPECT_EQ(user.url(), "");
    EXPECT_EQ(user.reading(), "spare");
    EXPECT_EQ(user.sex(), 2);

    // Growing one text, emptying the first and shortening the last check that the texts around
    // each change keep their bytes.
    user.setText(UserText::Mail, "longer.address@example.jp");
    user.setText(UserText::Code, "");
    user.setText(UserText::Reading, "s");
    EXPECT_EQ(user.code(), "");
    EXPECT_EQ(user.name(), "name");
    EXPECT_EQ(user.mail(), "longer.address@example.jp");
    EXPECT_EQ(user.address(), "addr");
    EXPECT_EQ(user.reading(), "s");
}

TEST(UserRecord, TextsOfEveryLengthComeBackWhole)
{
    // Lengths around the steps at which a length takes another byte.
    for (const std::size_t length : {0u, 1u, 127u, 128u, 129u, 16383u, 16384u, 2100000u}) {
        SCOPED_TRACE(length);
        const std::string text(length, '\x82');
        // The long text sits in two places with short texts around it, so a wrongly stored length
        // would shift every text after it.
        UserRecord user({"c", text, "g", "", "", "", "", text, "", "", "", "z"}, 7);
        EXPECT_EQ(user.code(), "c");
        EXPECT_EQ(user.name(), text);
        EXPECT_EQ(user.groupCode(), "g");
        EXPECT_EQ(user.address(), text);
        EXPECT_EQ(user.reading(), "z");
        // Shrinking the name must leave the address, which comes after it, whole.
        user.setText(UserText::Name, "n");
        EXPECT_EQ(user.name(), "n");
        EXPECT_EQ(user.address(), text);
    }
}

TEST(UserRecord, ABorrowedBlockIsReadInPlaceAndNeverWrittenTo)
{
    const UserTexts texts{"code", "name", "group", "A", "", "", "", "addr", "", "", "", ""};
    // PackedSize gives exactly the bytes Pack writes, so the block has no spare room.
    std::vector<char> block(UserRecord::PackedSize(texts, 2));
    UserRecord::Pack(texts, 2, block.data());
    // A copy of the packed bytes, compared with the block after every change below.
    const std::vector<char> packed = block;

    UserRecord borrowed = UserRecord::Borrowing(block.data());
    EXPECT_EQ(borrowed.texts(), texts);
    EXPECT_EQ(borrowed.sex(), 2);

    const UserRecord copy = borrowed;
    UserRecord assigned;
    assigned = borrowed;
    UserRecord resexed = UserRecord::Borrowing(block.data());
    resexed.setSex(-3);
    // The name is set from another text of the same borrowed record.
    borrowed.setText(UserText::Name, borrowed.address());
    EXPECT_EQ(borrowed.name(), "addr");
    EXPECT_EQ(borrowed.code(), "code");
    EXPECT_EQ(borrowed.sex(), 2);
    // Neither setSex nor setText wrote into the block.
    EXPECT_EQ(block, packed);

    // Copies and changed people keep their texts and sex when the block
    // changes or goes.
    std::fill(block.begin(), block.end(), '\0');
    block.clear();
    // Shrinking frees the vector's storage, so the checks below pass only if these records no
    // longer read the block.
    block.shrink_to_fit();
    EXPECT_EQ(copy.texts(), texts);
    EXPECT_EQ(copy.sex(), 2);
    EXPECT_EQ(assigned.texts(), texts);
    EXPECT_EQ(assigned.sex(), 2);
    EXPECT_EQ(borrowed.address(), "addr");
    EXPECT_EQ(borrowed.sex(), 2);
    EXPECT_EQ(resexed.texts(), texts);
    EXPECT_EQ(resexed.sex(), -3);
}

TEST(UserRecord, ABlockAtAnOddAddressIsCopied)
{
    const UserTexts texts{"code", "name", "", "", "", "", "", "", "", "", "", ""};
    std::vector<char> buffer(UserRecord::PackedSize(texts, 1) + 1);
    // Picks whichever of the first two bytes has an odd address.
    char* odd = buffer.data() + (reinterpret_cast<std::uintptr_t>(buffer.data()) % 2 == 0 ? 1 : 0);
    UserRecord::Pack(texts, 1, odd);
    const UserRecord person = UserRecord::Borrowing(odd);
    // Zeroing the buffer after Borrowing shows that the record kept bytes of its own.
    std::fill(buffer.begin(), buffer.end(), '\0');
    EXPECT_EQ(person.texts(), texts);
    EXPECT_EQ(person.sex(), 1);
}

TEST(UserRecord, PackWritesTheSexThenTheLengthsThenTheTexts)
{
    // The sex zigzagged: 0, -1, 1, -2, ... become 0, 1, 2, 3, ...
    const struct {
        int sex;
        std::string sexBytes;
    } cases[] = {
        {0, std::string(1, '\0')},
        {1, "\x02"},
        {2, "\x04"},
        {-1, "\x01"},
        {-7, "\x0d"},
        {64, std::string("\x80\x01", 2)},
        {INT_MAX, "\xfe\xff\xff\xff\x0f"},
        {INT_MIN, "\xff\xff\xff\xff\x0f"},
    };
    const UserTexts texts{"ab", "", "", "", "", "", "", "", "", "", "", "c"};
    for (const auto& [sex, sexBytes] : cases) {
        SCOPED_TRACE(sex);
        // After the sex come the length 2 of "ab", ten zero lengths and the length 1 of "c", then
        // the texts with no separator.
        const std::string expected = sexBytes + "\x02" + std::string(10, '\0') + "\x01" + "abc";
        ASSERT_EQ(UserRecord::PackedSize(texts, sex), expected.size());
        // Filled with '?' so that any byte Pack leaves unwritten shows in the comparison.
        std::string block(expected.size(), '?');
        UserRecord::Pack(texts, sex, block.data());
        EXPECT_EQ(block, expected);
    }
}

TEST(UserRecord, EverySexComesBackExactlyAsStored)
{
    const UserTexts texts{"code", "name", "group", "", "", "", "", "", "", "", "", "spare"};
    // 31, 32, -32 and -33 zigzag to 62, 64, 63 and 65.
    for (const int sex : {0, 1, 2, 7, -1, -7, 31, 32, -32, -33, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(sex);
        UserRecord made(texts, sex);
        EXPECT_EQ(made.sex(), sex);
        EXPECT_EQ(made.texts(), texts);

        std::vector<char> block(UserRecord::PackedSize(texts, sex));
        UserRecord::Pack(texts, sex, block.data());
        const std::vector<char> packed = block;
        UserRecord borrowed = UserRecord::Borrowing(block.data());
        EXPECT_EQ(borrowed.sex(), sex);
        EXPECT_EQ(borrowed.texts(), texts);

        UserRecord copy = borrowed;
        UserRecord assigned;
        assigned = made;
        EXPECT_EQ(copy.sex(), sex);
        EXPECT_EQ(assigned.sex(), sex);

        UserRecord moved = std::move(copy);
        EXPECT_EQ(moved.sex(), sex);
        // A moved-from record is left with sex 0 and every text empty.
        EXPECT_EQ(copy.sex(), 0);
        EXPECT_EQ(copy.texts(), UserTexts{});

        made.setText(UserText::Name, "other name");
        borrowed.setText(UserText::Reading, "");
        EXPECT_EQ(made.sex(), sex);
        EXPECT_EQ(made.name(), "other name");
        EXPECT_EQ(borrowed.sex(), sex);
        EXPECT_EQ(borrowed.reading(), "");
        // Changing the borrowed record did not touch its block.
        EXPECT_EQ(block, packed);

        // A person with no text at all keeps a sex other than 0 too.
        UserRecord nameless(UserTexts{}, sex);
        const UserRecord namelessCopy = nameless;
        EXPECT_EQ(nameless.sex(), sex);
        EXPECT_EQ(namelessCopy.sex(), sex);
        EXPECT_EQ(namelessCopy.texts(), UserTexts{});
        nameless.setText(UserText::Memo1, "memo");
        EXPECT_EQ(nameless.sex(), sex);
        nameless.setText(UserText::Memo1, "");
        EXPECT_EQ(nameless.sex(), sex);
        EXPECT_EQ(nameless.texts(), UserTexts{});
    }
}

TEST(UserRecord, SetSexChangesOnlyTheSex)
{
    const UserTexts texts{"code", "name", "", "", "", "", "", "", "", "", "", ""};
    for (const int sex : {0, 1, 2, -1, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(sex);
        // Each record starts with sex 5, so a setSex that did nothing would show.
        UserRecord person(texts, 5);
        person.setSex(sex);
        EXPECT_EQ(person.sex(), sex);
        EXPECT_EQ(person.texts(), texts);

        UserRecord nameless(UserTexts{}, 5);
        nameless.setSex(sex);
        EXPECT_EQ(nameless.sex(), sex);
        EXPECT_EQ(nameless.texts(), UserTexts{});
        nameless.setSex(0);
        EXPECT_EQ(nameless.sex(), 0);
    }
}

TEST(UserRecord, MovedRecordsKeepTheirTextsAndLeaveEmptyOnes)
{
    // Only the first two texts are given.
    UserRecord user({"c", "n"}, 1);
    UserRecord moved = std::move(user);
    EXPECT_EQ(moved.name(), "n");
    EXPECT_EQ(moved.sex(), 1);
    EXPECT_EQ(user.sex(), 0);
    // Move assignment back empties the source in the same way as move construction.
    user = std::move(moved);
    EXPECT_EQ(user.name(), "n");
    EXPECT_EQ(user.sex(), 1);
    EXPECT_EQ(moved.name(), "");
    EXPECT_EQ(moved.sex(), 0);
    EXPECT_EQ(UserRecord().texts(), UserTexts{});
    EXPECT_EQ(UserRecord().sex(), 0);
}

}  // namespace
}  // namespace kavel
