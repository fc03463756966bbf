// The server console: one command a line, as an operator types them into the demo servers.
#pragma once
#include <string>
#include <vector>

namespace world {

class World;

// Runs one console line (the caller holds the worlds) and gives the line to print. The war's
// commands go to the worlds that hold the battle field, the others to every world.
std::string RunConsoleLine(const std::vector<World*>& worlds, const std::string& line);

}  // namespace world
