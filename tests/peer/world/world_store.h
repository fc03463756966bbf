// The demo's save file: the accounts of the login server (each password as a salted, stretched
// hash, never in the clear), their characters and every character's state in the world (map and
// cell, numbers, bag, warehouse, spells). Written whole to a temporary file that is renamed over
// the old one, so a crash leaves either the old file or the new. A damaged record (an account with
// its listed characters, or a character's state) is left out alone, never the whole file; a file
// that cannot be read at all is set aside under another name with a message, and the servers
// start afresh.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>
#include "peer/world/world.h"

namespace world {

// One account as the file keeps it.
struct SavedAccount {
    std::string name;
    std::string salt;  // hex
    std::string hash;  // hex of the stretched hash of salt and password
    std::string email;
    struct Entry {
        std::string name;
        Looks looks;
        std::array<int, 6> stats{10, 10, 10, 10, 10, 10};
        int level = 1;
        std::string mapName = "default";
    };
    std::vector<Entry> characters;
};

struct SaveData {
    std::vector<SavedAccount> accounts;
    std::map<std::string, Character> characters;  // by name
};

// The salted, stretched hash of a password (hex), and a fresh salt.
std::string PasswordHash(const std::string& salt, const std::string& password);
std::string NewSalt();
bool PasswordMatches(const SavedAccount& account, const std::string& password);

// The file's text and its reader. Read returns false (with the line at fault) for a text that is
// not a save file at all, out then left empty; otherwise true with every whole record, and error
// naming the records left out (empty when none was).
std::string SaveText(const SaveData& data);
bool ReadSaveText(const std::string& text, SaveData* out, std::string* error);

// Loads the file at path: true with the data, true with nothing when there is no file; false when
// records were left out (the data holds the rest, a copy of the file is kept aside) or the file
// could not be read at all (set aside, no data); message says what and where.
bool LoadSaveFile(const std::string& path, SaveData* out, std::string* message);
// Writes the file safely: a temporary file beside it, flushed, then renamed over it.
bool WriteSaveFile(const std::string& path, const SaveData& data, std::string* error);

}  // namespace world
