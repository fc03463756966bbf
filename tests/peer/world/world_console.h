// The server console: one command a line, as an operator types them into the demo servers.
#pragma once
#include <string>

namespace world {

class World;

// Runs one console line on the world (under the caller's lock) and gives the line to print.
std::string RunConsoleLine(World& world, const std::string& line);

}  // namespace world
