#pragma once

#include <string>
#include <vector>

namespace kavel::setup {

// The lock that one run of the setup program holds, in every mode.
inline constexpr const char* kSetupLockName = "kavel-setup";

// The whole setup program: `selfPath` is its own executable, `arguments` its
// command-line arguments. Installs with the wizard, asks for removal ("r"),
// or removes ("x" and the installed setup program's path). One run at a
// time: while another holds kSetupLockName, it says so and ends.
int RunSetup(const std::string& selfPath, const std::vector<std::string>& arguments);

}  // namespace kavel::setup
