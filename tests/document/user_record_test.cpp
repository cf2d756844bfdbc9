#include "document/user_record.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kavel
