#pragma once

#include <string>
#include <vector>

namespace kavel::setup {

// The whole setup program: `selfPath` is its own executable, `arguments` its
// command-line arguments. Installs with the wizard, asks for removal ("r"),
// or removes ("x" and the installed setup program's path).
int RunSetup(const std::string& selfPath, const std::vector<std::string>& arguments);

}  // namespace kavel::setup
