/*
 * Turns accounts and characters into a text of one record per line and back, and makes and checks
 * the salted password hashes that accounts carry. Saving goes from SaveText through WriteSaveFile
 * to a temporary file that then replaces the old one; loading goes from LoadSaveFile through
 * ReadSaveText, which drops a damaged record but keeps the others. Writer and reader share one
 * field order and one escaping, so a change to a line's layout must be made on both sides. Detail
 * lines carry no owner: they belong to the latest account or character line above them, which
 * makes line order part of the format.
 */
#include "peer/world/world_store.h"
#include <cctype>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <unistd.h>

namespace world {
namespace {

// The first line must equal this exactly. Changing it makes every existing save unreadable, so
// LoadSaveFile would move it aside and start afresh.
constexpr const char* kMagic = "qv-demo-save 1";
// The round count is not stored with the account, so a different value here makes every saved hash
// stop matching its password.
constexpr int kStretchRounds = 4096;

// SHA-256 of a byte string.
std::array<uint8_t, 32> Sha256(const std::string& data) {
    static const uint32_t k[64] = {
        0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5, 0xd807aa98,
        0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786,
        0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8,
        0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13,
        0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819,
        0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a,
        0x5b9cca4f, 0x682e6ff3, 0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7,
        0xc67178f2};
    uint32_t h[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::string m = data;
    // The length is taken from the data before padding and counted in bits: 3 bytes give 24.
    const uint64_t bits = static_cast<uint64_t>(data.size()) * 8;
    // Padding is one 0x80 byte, then zeros until 8 bytes are left in the block for the length. A
    // 3-byte input becomes 3 + 1 + 52 + 8 = 64 bytes; a 56-byte input no longer fits one block and
    // grows to 128.
    m.push_back(static_cast<char>(0x80));
    while (m.size() % 64 != 56) m.push_back(0);
    for (int i = 7; i >= 0; --i) m.push_back(static_cast<char>(bits >> (8 * i)));
    // n must lie between 1 and 31, since n = 0 would shift a 32-bit value by 32, which is
    // undefined. The calls below all pass fixed amounts within that range.
    auto rotr = [](uint32_t x, int n) { return (x >> n) | (x << (32 - n)); };
    for (size_t chunk = 0; chunk < m.size(); chunk += 64) {
        uint32_t w[64];
        for (int i = 0; i < 16; ++i) {
            // Read as unsigned bytes, because a plain char of 0x80 or more could be sign-extended
            // and spoil the upper bits of the word. The first byte is the highest.
            const auto* p = reinterpret_cast<const uint8_t*>(m.data() + chunk + 4 * i);
            w[i] = static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
        }
        // Each further word mixes four earlier ones, the oldest 16 places back, so the first 16
        // must be filled before this loop starts.
        for (int i = 16; i < 64; ++i) {
            const uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], hh = h[7];
        for (int i = 0; i < 64; ++i) {
            const uint32_t t1 = hh + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + k[i] + w[i];
            const uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            // The order matters: each variable takes its neighbour's old value before that
            // neighbour is overwritten, and e needs d before d becomes c. t1 and t2 were computed
            // above from the values of the round before.
            hh = g, g = f, f = e, e = d + t1, d = c, c = b, b = a, a = t1 + t2;
        }
        // The block's result is added to the running state instead of replacing it, so each block
        // depends on those before it. Overflow wraps modulo 2^32, as the algorithm requires.
        h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e, h[5] += f, h[6] += g, h[7] += hh;
    }
    std::array<uint8_t, 32> out{};
    // Writes each state word highest byte first, whatever the machine's byte order: byte 5 comes
    // from h[1] shifted right by 16.
    for (int i = 0; i < 32; ++i) out[static_cast<size_t>(i)] = static_cast<uint8_t>(h[i / 4] >> (24 - 8 * (i % 4)));
    return out;
}

// Gives two lower-case digits per byte, high half first, so 0x3F becomes "3f". PasswordMatches
// compares such text directly, so the letter case must not change.
std::string Hex(const uint8_t* bytes, size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        out.push_back(digits[bytes[i] >> 4]);
        out.push_back(digits[bytes[i] & 15]);
    }
    return out;
}

// Names and texts go into the file with every byte that is not a letter, digit, '_' or '-' as %XX,
// so that a field never holds a blank or a line end.
std::string Escape(const std::string& text) {
    // An empty field would vanish between two blanks and the reader would take the next field in
    // its place. A lone "%" cannot be mistaken for real text, because a percent sign itself is
    // written as %25.
    if (text.empty()) return "%";
    std::string out;
    // Unsigned, so that isalnum gets a value it accepts and a high byte prints as two digits: 0xE9
    // gives %E9, and "a b" gives "a%20b".
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '_' || c == '-') {
            out.push_back(static_cast<char>(c));
        } else {
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", c);
            out += code;
        }
    }
    return out;
}

// Reverses Escape. On false, out may hold the part decoded so far, so callers must drop it.
bool Unescape(const std::string& field, std::string* out) {
    out->clear();
    if (field == "%") return true;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '%') {
            out->push_back(field[i]);
            continue;
        }
        // Both digits must be there: "ab%4" fails with i = 2 and size 4, while "%41" passes with i
        // = 0 and size 3 and gives "A".
        if (i + 2 >= field.size()) return false;
        const std::string code = field.substr(i + 1, 2);
        if (code.size() != 2 || !std::isxdigit(static_cast<unsigned char>(code[0])) ||
            !std::isxdigit(static_cast<unsigned char>(code[1])))
            return false;
        out->push_back(static_cast<char>(std::stoi(code, nullptr, 16)));
        // Skips the two digits; the loop's own step passes the percent sign.
        i += 2;
    }
    return true;
}

// Reads n whole numbers from the stream, each within [low, high].
bool Numbers(std::istringstream& in, std::initializer_list<int*> fields, long low = -1000000000L, long high = 1000000000L) {
    // Stops at the first missing or out-of-range number, with the fields before it already set. A
    // caller that gets false must therefore throw the record away.
    for (int* f : fields) {
        long v;
        // Checked as long before the narrowing, so a value too large for the field is turned down
        // and not cut to a wrong number. The default limits of one thousand million fit an int.
        if (!(in >> v) || v < low || v > high) return false;
        *f = static_cast<int>(v);
    }
    return true;
}

// The looks as both the listed characters and the characters' lines keep them.
std::string LooksText(const Looks& l) {
    return std::to_string(l.gender) + " " + std::to_string(l.skin) + " " + std::to_string(l.hairStyle) + " " +
           std::to_string(l.hairColour) + " " + std::to_string(l.underwear);
}
// Takes the five numbers in the order LooksText writes them.
bool ReadLooks(std::istringstream& in, Looks* l) {
    return Numbers(in, {&l->gender, &l->skin, &l->hairStyle, &l->hairColour, &l->underwear}, 0, 1000);
}

// An item's attribute word, tier progress and special value, written only when it has any (the
// special value only when it is not 0, so older lines read the same).
std::string ItemStatsText(const Item& item) {
    // The text starts with a blank because it is appended straight to the field before it.
    // Attribute 5 alone gives " 5 0"; special value -3 alone gives " 0 0 -3", since the places
    // before it must be filled.
    if (item.attribute == 0 && item.tierProgress == 0 && item.specialValue == 0) return "";
    std::string text = " " + std::to_string(item.attribute) + " " + std::to_string(item.tierProgress);
    if (item.specialValue != 0) text += " " + std::to_string(item.specialValue);
    return text;
}

// The optional attribute word, tier progress and special value at the end of an item line.
bool ReadItemStats(std::istringstream& in, Item* item) {
    unsigned long attribute = 0;
    // Reaching the end of the line here means that no stats were written, which is valid and
    // leaves the item as it was.
    if (!(in >> attribute)) return in.eof();
    int progress = 0;
    if (attribute > 0xFFFFFFFFul || !Numbers(in, {&progress}, 0, 0xFFFF)) return false;
    item->attribute = static_cast<uint32_t>(attribute);
    item->tierProgress = progress;
    long special = 0;
    if (in >> special) {
        if (special < -128 || special > 127) return false;
        item->specialValue = static_cast<int>(special);
    } else if (!in.eof()) {
        return false;
    }
    // Any text after the third value makes the line bad. When the special value was absent the
    // stream has already failed, so this read fails too and the result is true.
    std::string rest;
    return !(in >> rest);
}

}  // namespace

// Hashes salt and password once, then 4095 times more over the previous raw digest followed by
// salt and password, which makes each guess cost 4096 hashes. The result is 64 hex digits and
// depends only on the two arguments.
std::string PasswordHash(const std::string& salt, const std::string& password) {
    std::array<uint8_t, 32> digest = Sha256(salt + password);
    for (int i = 1; i < kStretchRounds; ++i)
        digest = Sha256(std::string(reinterpret_cast<const char*>(digest.data()), digest.size()) + salt + password);
    return Hex(digest.data(), digest.size());
}

// Draws 16 bytes, keeping the low 8 bits of each draw, and returns 32 hex digits. Those pass
// through Escape unchanged.
std::string NewSalt() {
    std::random_device device;
    uint8_t bytes[16];
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(device());
    return Hex(bytes, sizeof bytes);
}

// An account without a hash matches no password, not even an empty one.
bool PasswordMatches(const SavedAccount& account, const std::string& password) {
    return !account.hash.empty() && PasswordHash(account.salt, password) == account.hash;
}

// Accounts come first, each followed by its listed characters, then the characters, each followed
// by its detail lines. ReadSaveText relies on this order to find the owner of a line.
std::string SaveText(const SaveData& data) {
    std::ostringstream out;
    out << kMagic << "\n";
    for (const SavedAccount& a : data.accounts) {
        out << "account " << Escape(a.name) << " " << Escape(a.salt) << " " << Escape(a.hash) << " " << Escape(a.email)
            << "\n";
        for (const SavedAccount::Entry& c : a.characters) {
            out << "listed " << Escape(c.name) << " " << LooksText(c.looks) << " " << c.level << " " << Escape(c.mapName);
            for (int s : c.stats) out << " " << s;
            out << "\n";
        }
    }
    // The map key is not written; the reader builds it again from the character's own name.
    for (const auto& [name, c] : data.characters) {
        out << "character " << Escape(c.name) << " " << Escape(c.account) << " " << LooksText(c.looks) << " " << c.level
            << " " << c.experience << " "
            << c.str << " " << c.vit << " " << c.dex << " " << c.intel << " " << c.mag << " " << c.chr << " "
            << c.majesticPoints << " " << c.hp << " " << c.mp << " " << c.sp << " " << c.hunger << " "
            << (c.poisoned ? 1 : 0) << " " << c.enemyKills << " " << Escape(c.map) << " " << c.x << " " << c.y << " "
            << c.dir << " " << (c.placed ? 1 : 0) << "\n";
        for (size_t k = 0; k < c.bag.size(); ++k) {
            // Empty slots are left out, and the slot number on the line keeps the other items
            // where they were.
            if (!c.bag[k]) continue;
            const Item& i = *c.bag[k];
            out << "bag " << k << " " << Escape(i.name) << " " << i.count << " " << i.endurance << " " << (i.worn ? 1 : 0)
                << ItemStatsText(i) << "\n";
            // Must come after the slot's bag line, because the reader refuses a place for an empty
            // slot. A negative bagX writes no place.
            if (i.bagX >= 0) out << "place " << k << " " << i.bagX << " " << i.bagY << "\n";
        }
        if (!c.town.empty()) out << "citizen " << Escape(c.town) << "\n";
        if (c.rewardGold > 0) out << "prize " << c.rewardGold << "\n";
        if (!c.guild.empty()) out << "guild " << Escape(c.guild) << " " << c.guildRank << "\n";
        if (c.glory > 0) out << "glory " << c.glory << "\n";
        // Contribution can remain without a quest, so the quest number on this line may be
        // negative; the reader accepts -1 for it.
        if (c.quest >= 0 || c.contribution > 0)
            out << "quest " << c.quest << " " << c.questRemaining << " " << c.contribution << "\n";
        for (const Item& i : c.warehouse)
            out << "kept " << Escape(i.name) << " " << i.count << " " << i.endurance << ItemStatsText(i) << "\n";
        for (size_t k = 0; k < c.skills.size(); ++k)
            if (c.skills[k]) out << "skill " << k << " " << static_cast<int>(c.skills[k]) << "\n";
        out << "spells";
        for (size_t k = 0; k < c.spells.size(); ++k)
            if (c.spells[k]) out << " " << k;
        out << "\n";
    }
    // Shows that the text was written to its end. Without this line the reader takes the last
    // record as cut short.
    out << "end\n";
    return out.str();
}

// False means nothing could be used: the text is empty or its first line is wrong, and out is
// emptied. True can still come with lost records, listed in error, so a caller must look at both.
bool ReadSaveText(const std::string& text, SaveData* out, std::string* error) {
    SaveData data;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    bool ended = false;
    // At most one of these two is set: the record that detail lines now belong to. They point into
    // data and are cleared before the next record is added or this one is removed.
    Character* character = nullptr;
    SavedAccount* account = nullptr;
    std::string lost;       // the records left out, for the message
    bool skipping = false;  // the rest of a record that was left out
    if (error) error->clear();
    auto refuse = [&](const char* why) {
        if (error) *error = "line " + std::to_string(number) + ": " + why;
        *out = SaveData{};
        return false;
    };
    // Leaves out the record being read (an account with its listed characters, or a character
    // with its lines) and the rest of its lines.
    auto leaveOut = [&](const char* why) {
        // The name is copied before the record is erased, since the pointer is dead afterwards.
        // With no record open, the message says just "a line". Dropping an account leaves the
        // separate character records that name it in place.
        std::string what = "a line";
        if (character) {
            what = "character " + character->name;
            data.characters.erase(character->name);
        } else if (account) {
            what = "account " + account->name;
            data.accounts.pop_back();
        }
        lost += (lost.empty() ? "" : "; ") + what + " (line " + std::to_string(number) + ": " + why + ")";
        character = nullptr;
        account = nullptr;
        skipping = true;
    };
    // Reads one line into the record it belongs to; the reason it cannot, or null.
    auto read = [&](const std::string& kind, std::istringstream& in) -> const char* {
        std::string a, b, c, d;
        if (kind == "end") {
            ended = true;
        } else if (kind == "account") {
            SavedAccount acc;
            if (!(in >> a >> b >> c >> d) || !Unescape(a, &acc.name) || !Unescape(b, &acc.salt) || !Unescape(c, &acc.hash) ||
                !Unescape(d, &acc.email) || acc.name.empty())
                return "bad account";
            data.accounts.push_back(acc);
            // The open account is the last in the list, which is why leaveOut can remove it with
            // pop_back. The pointer is cleared before another account is added, as growth may move
            // the elements.
            account = &data.accounts.back();
        } else if (kind == "listed") {
            if (!account) return "a listed character before its account";
            SavedAccount::Entry e;
            if (!(in >> a) || !Unescape(a, &e.name) || e.name.empty() ||
                !ReadLooks(in, &e.looks) || !Numbers(in, {&e.level}, 0, 1000) ||
                !(in >> b) || !Unescape(b, &e.mapName))
                return "bad listed character";
            for (int& s : e.stats)
                if (!Numbers(in, {&s}, 0, 1000)) return "bad listed character";
            account->characters.push_back(e);
        } else if (kind == "character") {
            Character ch;
            int poisoned = 0, placed = 0;
            if (!(in >> a >> b) || !Unescape(a, &ch.name) || !Unescape(b, &ch.account) || ch.name.empty())
                return "bad character";
            // The fields follow SaveText's order exactly. Position, direction and the placed flag
            // have their own range of -1 to 100000.
            if (!ReadLooks(in, &ch.looks) || !Numbers(in, {&ch.level, &ch.experience,
                              &ch.str, &ch.vit, &ch.dex, &ch.intel, &ch.mag, &ch.chr, &ch.majesticPoints, &ch.hp, &ch.mp,
                              &ch.sp, &ch.hunger, &poisoned, &ch.enemyKills}) ||
                !(in >> c) || !Unescape(c, &ch.map) || !Numbers(in, {&ch.x, &ch.y, &ch.dir, &placed}, -1, 100000))
                return "bad character";
            ch.poisoned = poisoned != 0;
            ch.placed = placed != 0;
            // Files from before skills were kept start with the masteries a new character has.
            for (const auto& [skill, mastery] : DemoCharacterStart().skills)
                if (skill >= 0 && skill < 60) ch.skills[static_cast<size_t>(skill)] = static_cast<uint8_t>(mastery);
            // A second character with the same name replaces the first, and if its later lines are
            // bad the name is removed altogether.
            data.characters[ch.name] = ch;
            character = &data.characters[ch.name];
        } else if (kind == "citizen") {
            if (!character || !(in >> a) || !Unescape(a, &character->town) || character->town.empty())
                return "bad citizenship";
        } else if (kind == "prize") {
            if (!character || !Numbers(in, {&character->rewardGold}, 0, kMaxAmount)) return "bad prize gold";
        } else if (kind == "guild") {
            if (!character || !(in >> a) || !Unescape(a, &character->guild) || character->guild.empty() ||
                character->guild.size() > 20 || !Numbers(in, {&character->guildRank}, 0, 100))
                return "bad guild";
        } else if (kind == "glory") {
            if (!character || !Numbers(in, {&character->glory}, 0, kMaxAmount)) return "bad glory";
        } else if (kind == "quest") {
            // The shared lower limit of -1 is meant for the quest number alone, so the other two
            // are checked again for being negative. "-1 0 5" passes; "-1 -1 5" does not.
            if (!character || !Numbers(in, {&character->quest, &character->questRemaining, &character->contribution}, -1, kMaxAmount) ||
                character->quest >= static_cast<int>(CityHallQuests().size()) || character->questRemaining < 0 ||
                character->contribution < 0)
                return "bad quest";
        } else if (kind == "bag" || kind == "kept") {
            if (!character) return "an item before its character";
            int slot = 0, worn = 0;
            Item item;
            if (kind == "bag" && !Numbers(in, {&slot}, 0, 49)) return "bad bag slot";
            // A name the world's item list does not know costs the whole character, not just the
            // item. Renaming or removing an item there thus affects saves that hold it.
            if (!(in >> a) || !Unescape(a, &item.name) || !FindWorldItem(item.name)) return "unknown item";
            if (!Numbers(in, {&item.count, &item.endurance}, 0, kMaxAmount)) return "bad item numbers";
            if (kind == "bag") {
                if (!Numbers(in, {&worn}, 0, 1)) return "bad worn flag";
                item.worn = worn != 0;
            }
            if (!ReadItemStats(in, &item)) return "bad item stats";
            if (kind == "bag") {
                // A later line for the same slot replaces the earlier item.
                character->bag[static_cast<size_t>(slot)] = item;
            } else {
                if (character->warehouse.size() >= 120) return "too many kept items";
                character->warehouse.push_back(item);
            }
        } else if (kind == "place") {
            // Where the player laid a bag item in the bag window.
            int slot = 0, x = 0, y = 0;
            // The slot must already hold an item, so the bag line has to stand above this one.
            if (!character || !Numbers(in, {&slot}, 0, 49) || !character->bag[static_cast<size_t>(slot)] ||
                !Numbers(in, {&x}, 0, 170) || !Numbers(in, {&y}, -10, 95))
                return "bad bag place";
            character->bag[static_cast<size_t>(slot)]->bagX = x;
            character->bag[static_cast<size_t>(slot)]->bagY = y;
        } else if (kind == "skill") {
            int skill = 0, mastery = 0;
            if (!character || !Numbers(in, {&skill}, 0, 59) || !Numbers(in, {&mastery}, 0, 100)) return "bad skill";
            // Replaces the starting mastery that the character line gave this skill.
            character->skills[static_cast<size_t>(skill)] = static_cast<uint8_t>(mastery);
        } else if (kind == "spells") {
            if (!character) return "spells before their character";
            int spell;
            while (in >> spell) {
                if (spell < 0 || spell >= 100) return "bad spell number";
                character->spells[static_cast<size_t>(spell)] = 1;
            }
            // The loop ends at the end of the line or at something that is not a number; only the
            // first is valid. An empty list is fine.
            if (!in.eof()) return "bad spell list";
        } else if (!kind.empty()) {
            return "unknown line";
        }
        return nullptr;
    };
    while (std::getline(lines, line)) {
        ++number;
        if (number == 1) {
            // The comparison is exact, so even a carriage return before the line end makes the
            // whole text refused.
            if (line != kMagic) return refuse("not a save file of this version");
            continue;
        }
        // Even a blank line after the end counts as extra text. It is reported, but the records
        // read so far stay, because the end line has already closed the last one.
        if (ended) {
            leaveOut("text after the end");
            break;
        }
        std::istringstream in(line);
        std::string kind;
        in >> kind;
        // An account, a character and the end start afresh: the record before is whole.
        if (kind == "account" || kind == "character" || kind == "end") {
            // Done before the line is read, so that a bad account or character line is not blamed
            // on the complete record before it, which leaveOut would then erase.
            character = nullptr;
            account = nullptr;
            skipping = false;
        }
        if (skipping) continue;
        if (const char* why = read(kind, in)) leaveOut(why);
    }
    if (number == 0) return refuse("empty");
    // The record still open may lack some of its lines, so it is dropped; earlier ones were closed
    // by the start of the next.
    if (!ended) leaveOut("cut short");
    if (error) *error = lost;
    *out = std::move(data);
    return true;
}

// True means that all went well or that no file could be opened, which gives empty data. False
// still leaves usable data in out, either the surviving records or an empty start, and message
// tells which.
bool LoadSaveFile(const std::string& path, SaveData* out, std::string* message) {
    *out = SaveData{};
    std::ifstream in(path, std::ios::binary);
    if (!in) return true;
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    const bool readable = ReadSaveText(text.str(), out, &error);
    if (readable && error.empty()) return true;
    in.close();
    // Kept aside, never overwritten: a file that cannot be read at all is moved (the next run
    // starts afresh beside it); one that lost records is copied, and the rest is played on.
    const std::string aside = path + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    // With an error code the file calls report a failure here instead of throwing, so loading goes
    // on and the message says that no copy was kept.
    std::error_code ec;
    if (readable) {
        // The original stays at its path, where the next save will replace it. A second copy
        // within the same second has the same name and overwrites the first.
        std::filesystem::copy_file(path, aside, std::filesystem::copy_options::overwrite_existing, ec);
    } else {
        std::filesystem::rename(path, aside, ec);
    }
    if (message) {
        *message = "the save file " + path + (readable ? " lost records: " + error : " is damaged (" + error + ")") +
                   (ec ? "; it could not be kept aside" : "; kept aside as " + aside) +
                   (readable ? "" : "; starting afresh");
    }
    return false;
}

// Writes a full temporary file beside the target and then renames it, so a failure on the way
// leaves the previous save untouched. Each failing path after the open removes the temporary file.
bool WriteSaveFile(const std::string& path, const SaveData& data, std::string* error) {
    const std::string temporary = path + ".tmp";
    const std::string text = SaveText(data);
    FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f) {
        if (error) *error = "cannot write " + temporary;
        return false;
    }
    // The order is needed: fflush hands the C buffer to the system, and only then can fsync force
    // it to the disk. Renaming before that could put an incomplete file in place of a good one
    // after a power loss.
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0 &&
                         fsync(fileno(f)) == 0;
    // fclose stands first so that the file is closed even when writing failed. Its own failure
    // counts as well.
    if (std::fclose(f) != 0 || !written) {
        std::remove(temporary.c_str());
        if (error) *error = "cannot write " + temporary;
        return false;
    }
    // On POSIX the rename replaces an existing file in one step, so a reader finds either the old
    // save or the new one. Both names share a directory, which keeps the move within one file
    // system.
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        if (error) *error = "cannot rename " + temporary;
        return false;
    }
    return true;
}

}  // namespace world
