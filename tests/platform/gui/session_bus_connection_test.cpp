#include "platform/gui/session_bus_connection.h"

#include "support/scoped_environment.h"
#include "support/temp_folder.h"

#include <QDBusConnection>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

namespace kavel {
namespace {

using test::ScopedEnvironment;
using test::TempFolder;

// An X display to autolaunch for, an empty runtime folder and, first in PATH,
// a dbus-launch that only leaves a mark, so that an autolaunch would show.
class NoSessionBus : public ::testing::Test {
protected:
    NoSessionBus()
    {
        environment.Set("DISPLAY", ":99");
        environment.Set("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
        environment.Set("XDG_RUNTIME_DIR", runtime.path());
        const std::string launcher = programs.File("dbus-launch");
        test::WriteBytes(launcher, "#!/bin/sh\ntouch '" + programs.File("launched") + "'\nexit 1\n");
        ::chmod(launcher.c_str(), 0755);
        environment.Set("PATH", programs.path() + ":" + std::getenv("PATH"));
    }

    bool Launched() const
    {
        struct stat mark {};
        return ::stat(programs.File("launched").c_str(), &mark) == 0;
    }

    TempFolder runtime;
    TempFolder programs;
    ScopedEnvironment environment;
};

TEST_F(NoSessionBus, BusThatCanBeFoundIsLeftToQt)
{
    environment.Set("DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/1000/bus");
    bool asked = false;
    EXPECT_FALSE(ConnectSessionBusWithoutLaunching([&](const std::string&) { return asked = true; }));
    EXPECT_FALSE(asked);
    EXPECT_STREQ(std::getenv("DBUS_SESSION_BUS_ADDRESS"), "unix:path=/run/user/1000/bus");
}

TEST_F(NoSessionBus, WithoutAnyBusQtSettlesOnNoneAndTheEnvironmentStaysAsItWas)
{
    EXPECT_TRUE(ConnectSessionBusWithoutLaunching([](const std::string&) { return false; }));
    EXPECT_EQ(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr);
    // Later askers, such as the menu bar or the tray icon, get the same answer.
    EXPECT_FALSE(QDBusConnection::sessionBus().isConnected());
    EXPECT_FALSE(Launched());
}

TEST_F(NoSessionBus, EmptyAddressCountsAsNoneAndStaysEmpty)
{
    environment.Set("DBUS_SESSION_BUS_ADDRESS", "");
    EXPECT_TRUE(ConnectSessionBusWithoutLaunching([](const std::string&) { return false; }));
    EXPECT_STREQ(std::getenv("DBUS_SESSION_BUS_ADDRESS"), "");
    EXPECT_FALSE(Launched());
}

}  // namespace
}  // namespace kavel
