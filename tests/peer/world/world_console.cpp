// The server console's commands, one table: the war's start and end, a server line or an
// announcement to every player, a player logged out, recalled, sent the debug values or set to a
// level, and the shutdown notice in its two stages.
#include "peer/world/world_console.h"
#include <cstdlib>
#include <functional>
#include <sstream>
#include "peer/world/world.h"

namespace world {
namespace {

struct ConsoleCommand {
    const char* name;
    const char* argument;  // what follows the name (null: nothing)
    bool war;              // for the worlds that keep the war only
    std::function<std::string(World& world, const std::string& argument)> run;
};

const std::vector<ConsoleCommand>& Commands() {
    static const std::vector<ConsoleCommand> commands = {
        {"war start", nullptr, true,
         [](World& w, const std::string&) { return std::string(w.StartWar() ? "the war begins" : "a war runs already"); }},
        {"war end", nullptr, true,
         [](World& w, const std::string&) { return std::string(w.EndWar() ? "the war ends" : "no war runs"); }},
        {"announce", "TEXT", false,
         [](World& w, const std::string& text) {
             if (text.empty()) return std::string("announce what?");
             w.Announce(text);
             return "announced: " + text;
         }},
        {"broadcast", "TEXT", false,
         [](World& w, const std::string& text) {
             if (text.empty()) return std::string("broadcast what?");
             w.Broadcast(text);
             return "broadcast: " + text;
         }},
        {"logout", "NAME", false,
         [](World& w, const std::string& name) {
             return std::string(w.ForceLogout(name) ? "logging out " + name : "no player " + name + " here");
         }},
        {"recall", "NAME", false,
         [](World& w, const std::string& name) {
             return std::string(w.ForceRecall(name) ? name + " is recalled soon" : "no player " + name + " here");
         }},
        {"debug", "NAME", false,
         [](World& w, const std::string& name) {
             return std::string(w.SendDebugValues(name) ? "debug values to " + name : "no player " + name + " here");
         }},
        {"level", "NAME N", false,
         [](World& w, const std::string& argument) {
             std::istringstream in(argument);
             std::string name, number, more;
             in >> name >> number >> more;
             char* end = nullptr;
             const long level = std::strtol(number.c_str(), &end, 10);
             if (number.empty() || *end || !more.empty() || level < 1 || level > Rules().maxLevel)
                 return "level takes a name and a level from 1 to " + std::to_string(Rules().maxLevel);
             return w.SetLevel(name, static_cast<int>(level)) ? name + " is level " + number : "no player " + name + " here";
         }},
        {"shutdown", "1|2", false,
         [](World& w, const std::string& stage) {
             if (stage != "1" && stage != "2") return std::string("shutdown takes the stage 1 or 2");
             w.AnnounceShutdown(std::atoi(stage.c_str()));
             return "shutdown notice, stage " + stage;
         }},
    };
    return commands;
}

std::string Trimmed(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

std::string Usage() {
    std::string text = "commands:";
    for (const ConsoleCommand& c : Commands()) {
        text += std::string(" \"") + c.name + (c.argument ? std::string(" ") + c.argument : "") + "\"";
    }
    return text;
}

}  // namespace

std::string RunConsoleLine(const std::vector<World*>& worlds, const std::string& line) {
    const std::string text = Trimmed(line);
    if (text.empty()) return "";
    for (const ConsoleCommand& c : Commands()) {
        const std::string name = c.name;
        if (text.compare(0, name.size(), name) != 0) continue;
        const std::string rest = text.substr(name.size());
        if (!rest.empty() && rest[0] != ' ' && rest[0] != '\t') continue;
        if (!c.argument && !Trimmed(rest).empty()) continue;
        std::string reply;
        for (World* w : worlds) {
            if (c.war && !w->KeepsWar()) continue;
            const std::string said = c.run(*w, Trimmed(rest));
            if (reply.empty()) reply = said;
        }
        return reply;
    }
    return "unknown command \"" + text + "\"; " + Usage();
}

}  // namespace world
