// `wobble map LEVEL --out FILE.png [--width PX] [--bot]`: a level seen from straight above, drawn
// by the game's renderer in an offscreen window, with the bot's line when asked.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace app {

/// The command: `args` are what follows "map". Returns 0 when the picture was written, 2 for a
/// bad command line or level, 1 when drawing failed.
int RunMap(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

}  // namespace app
