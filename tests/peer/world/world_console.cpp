// The server console's commands, one table: the war's start and end, a server line or an
// announcement to every player, a player logged out, recalled, sent the debug values or set to a
// level, and the shutdown notice in its two stages.
#include "peer/world/world_console.h"
#include <cstdlib>
#include <functional>
#include <optional>
#include <sstream>
#include "peer/world/world.h"

namespace world {
namespace {

// What a command did in one world, and the line it answers with.
struct Reply {
    bool done;
    std::string text;
};
Reply Done(std::string text) { return {true, std::move(text)}; }
// A player command in a world the player is not in (they may be in another).
Reply NotHere(const std::string& name) { return {false, "no player " + name + " here"}; }

struct ConsoleCommand {
    const char* name;
    const char* argument;  // what follows the name (null: nothing)
    bool war;              // for the worlds that keep the war only
    std::function<Reply(World& world, const std::string& argument)> run;
};

const std::vector<ConsoleCommand>& Commands() {
    static const std::vector<ConsoleCommand> commands = {
        {"war start", nullptr, true,
         [](World& w, const std::string&) { return Done(w.StartWar() ? "the war begins" : "a war runs already"); }},
        {"war end", nullptr, true,
         [](World& w, const std::string&) { return Done(w.EndWar() ? "the war ends" : "no war runs"); }},
        {"announce", "TEXT", false,
         [](World& w, const std::string& text) {
             if (text.empty()) return Done("announce what?");
             w.Announce(text);
             return Done("announced: " + text);
         }},
        {"broadcast", "TEXT", false,
         [](World& w, const std::string& text) {
             if (text.empty()) return Done("broadcast what?");
             w.Broadcast(text);
             return Done("broadcast: " + text);
         }},
        {"logout", "NAME", false,
         [](World& w, const std::string& name) {
             return w.ForceLogout(name) ? Done("logging out " + name) : NotHere(name);
         }},
        {"recall", "NAME", false,
         [](World& w, const std::string& name) {
             return w.ForceRecall(name) ? Done(name + " is recalled soon") : NotHere(name);
         }},
        {"debug", "NAME", false,
         [](World& w, const std::string& name) {
             return w.SendDebugValues(name) ? Done("debug values to " + name) : NotHere(name);
         }},
        {"level", "NAME N", false,
         [](World& w, const std::string& argument) {
             std::istringstream in(argument);
             std::string name, number, more;
             in >> name >> number >> more;
             char* end = nullptr;
             const long level = std::strtol(number.c_str(), &end, 10);
             if (number.empty() || *end || !more.empty() || level < 1 || level > Rules().maxLevel)
                 return Done("level takes a name and a level from 1 to " + std::to_string(Rules().maxLevel));
             return w.SetLevel(name, static_cast<int>(level)) ? Done(name + " is level " + number) : NotHere(name);
         }},
        {"shutdown", "1|2", false,
         [](World& w, const std::string& stage) {
             if (stage != "1" && stage != "2") return Done("shutdown takes the stage 1 or 2");
             w.AnnounceShutdown(std::atoi(stage.c_str()));
             return Done("shutdown notice, stage " + stage);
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
        // The answer of the first world where the command was carried out (a player is in one
        // world only), else the first world's.
        std::optional<Reply> reply;
        for (World* w : worlds) {
            if (c.war && !w->KeepsWar()) continue;
            Reply said = c.run(*w, Trimmed(rest));
            if (!reply || (said.done && !reply->done)) reply = std::move(said);
        }
        return reply ? reply->text : "";
    }
    return "unknown command \"" + text + "\"; " + Usage();
}

}  // namespace world
