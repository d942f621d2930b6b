#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace app {

// The ironshift executable: reads the flags, starts the engine and the game, plays the
// script or the demo, writes the report and prints a summary. Returns the exit code:
// 0 success, 1 a failed expectation, 2 bad input (one line on `err` naming it).
int RunApp(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace app
