// The demo's save file: what it keeps survives a write and a read, a password is kept only as a
// salted hash, a damaged file is refused whole and set aside, and writing goes through a
// temporary file.
#include <gtest/gtest.h>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "kit/temp_dir.h"
#include "peer/world/world_protocol.h"
#include "peer/demo_save.h"
#include "peer/world/world_store.h"

namespace {

world::SaveData Sample() {
    world::SaveData data;
    world::SavedAccount a;
    a.name = "demo";
    a.salt = world::NewSalt();
    a.hash = world::PasswordHash(a.salt, "quorvalen");
    a.email = "me@example.org";
    world::SavedAccount::Entry e;
    e.name = "Rowan";
    e.mapName = "torvale";
    e.level = 4;
    a.characters.push_back(e);
    data.accounts.push_back(a);
    world::Character c;
    c.name = "Rowan";
    c.account = "demo";
    c.level = 4;
    c.experience = 321;
    c.str = 13;
    c.map = "huntzone1";
    c.town = "torvale";
    c.quest = 0;
    c.questRemaining = 2;
    c.contribution = 15;
    c.rewardGold = 35;
    c.guild = "Iron_Hand";
    c.guildRank = 0;
    c.x = 44;
    c.y = 61;
    c.hp = 20;
    c.placed = true;
    c.bag[0] = world::Item{"Gold", 777, 1, false};
    c.bag[3] = world::Item{"ShortSword", 1, 512, true, 0xA0830000u, 0x1E05};
    c.bag[3]->bagX = 120;
    c.bag[3]->bagY = -10;
    c.warehouse.push_back({"Bread", 1, 1, false});
    c.warehouse.push_back({"LeatherHelm", 1, 400, false, 0x00002300u, 0});
    // Made by the player: the mark and the purity or the completion's distance from 100.
    c.bag[5] = world::Item{"Dagger", 1, 300, false, world::kMadeByPlayer, 0, -12};
    c.warehouse.push_back({"IronBar", 1, 1, false, world::kMadeByPlayer, 0, 85});
    c.skills[1] = 35;
    c.spells[0] = c.spells[31] = 1;
    c.skills[12] = 27;
    c.skills[13] = 100;
    data.characters["Rowan"] = c;
    return data;
}

// The save text without its skills lines, as files from before skills were kept were written.
std::string WithoutSkillLines(std::string text) {
    for (size_t at = text.find("\nskill "); at != std::string::npos; at = text.find("\nskill "))
        text.erase(at + 1, text.find('\n', at + 1) - at);
    return text;
}

TEST(WorldStore, WhatIsWrittenIsReadBackAndNoPasswordIsInTheText) {
    const world::SaveData data = Sample();
    const std::string text = world::SaveText(data);
    EXPECT_EQ(text.find("quorvalen"), std::string::npos);
    world::SaveData back;
    std::string error;
    ASSERT_TRUE(world::ReadSaveText(text, &back, &error)) << error;
    ASSERT_EQ(back.accounts.size(), 1u);
    EXPECT_EQ(back.accounts[0].email, "me@example.org");
    EXPECT_TRUE(world::PasswordMatches(back.accounts[0], "quorvalen"));
    EXPECT_FALSE(world::PasswordMatches(back.accounts[0], "quorvalem"));
    ASSERT_EQ(back.accounts[0].characters.size(), 1u);
    EXPECT_EQ(back.accounts[0].characters[0].mapName, "torvale");
    const world::Character& c = back.characters.at("Rowan");
    EXPECT_EQ(c.map, "huntzone1");
    EXPECT_EQ(c.town, "torvale");
    EXPECT_EQ(c.quest, 0);
    EXPECT_EQ(c.questRemaining, 2);
    EXPECT_EQ(c.contribution, 15);
    EXPECT_EQ(c.rewardGold, 35);
    EXPECT_EQ(c.guild, "Iron_Hand");
    EXPECT_EQ(c.guildRank, 0);
    EXPECT_EQ(c.x, 44);
    EXPECT_EQ(c.experience, 321);
    EXPECT_EQ(c.str, 13);
    ASSERT_TRUE(c.bag[0] && c.bag[3]);
    EXPECT_EQ(c.bag[0]->count, 777);
    EXPECT_TRUE(c.bag[3]->worn);
    EXPECT_EQ(c.bag[3]->endurance, 512);
    EXPECT_EQ(c.bag[3]->attribute, 0xA0830000u);
    EXPECT_EQ(c.bag[3]->tierProgress, 0x1E05);
    EXPECT_EQ(c.bag[0]->attribute, 0u);
    EXPECT_EQ(c.bag[3]->bagX, 120);
    EXPECT_EQ(c.bag[3]->bagY, -10);
    EXPECT_EQ(c.bag[0]->bagX, -1);  // never placed
    EXPECT_FALSE(c.bag[1]);
    ASSERT_EQ(c.warehouse.size(), 3u);
    EXPECT_EQ(c.warehouse[1].attribute, 0x2300u);
    EXPECT_EQ(c.warehouse[1].specialValue, 0);
    ASSERT_TRUE(c.bag[5]);
    EXPECT_EQ(c.bag[5]->attribute, world::kMadeByPlayer);
    EXPECT_EQ(c.bag[5]->specialValue, -12);
    EXPECT_EQ(c.warehouse[2].attribute, world::kMadeByPlayer);
    EXPECT_EQ(c.warehouse[2].specialValue, 85);
    EXPECT_EQ(c.bag[3]->specialValue, 0);
    EXPECT_EQ(c.skills[1], 35);
    EXPECT_EQ(c.spells[31], 1);
    EXPECT_EQ(c.spells[30], 0);
    EXPECT_EQ(c.skills[12], 27);
    EXPECT_EQ(c.skills[13], 100);
    EXPECT_EQ(c.skills[14], 0);
    // Two salts give two hashes of one password.
    EXPECT_NE(world::PasswordHash(world::NewSalt(), "x"), world::PasswordHash(world::NewSalt(), "x"));
}

// A file as the servers have always written it loads with every field in its place and is written
// back unchanged, so the files of earlier runs keep working.
TEST(WorldStore, AFileOfTheKnownLayoutLoadsAndIsWrittenBackUnchanged) {
    const std::string text =
        "qv-demo-save 1\n"
        "account demo 00ff abcd me%40example%2Eorg\n"
        "listed Rowan 2 3 5 9 4 7 torvale 14 12 11 10 13 10\n"
        "character Rowan demo 2 3 5 9 4 7 321 14 12 11 10 13 10 2 40 30 20 90 1 6 huntzone1 44 61 3 1\n"
        "bag 0 Gold 777 1 0\n"
        "citizen torvale\n"
        "spells 0 31\n"
        "end\n";
    world::SaveData back;
    std::string error;
    ASSERT_TRUE(world::ReadSaveText(text, &back, &error)) << error;
    EXPECT_TRUE(error.empty()) << error;
    ASSERT_EQ(back.accounts.size(), 1u);
    ASSERT_EQ(back.accounts[0].characters.size(), 1u);
    const world::SavedAccount::Entry& listed = back.accounts[0].characters[0];
    EXPECT_EQ(back.accounts[0].email, "me@example.org");
    EXPECT_EQ(listed.looks, (world::Looks{2, 3, 5, 9, 4}));
    EXPECT_EQ(listed.level, 7);
    EXPECT_EQ(listed.stats, (std::array<int, 6>{14, 12, 11, 10, 13, 10}));
    const world::Character& c = back.characters.at("Rowan");
    EXPECT_EQ(c.looks, (world::Looks{2, 3, 5, 9, 4}));
    EXPECT_EQ(c.level, 7);
    EXPECT_EQ(c.experience, 321);
    EXPECT_EQ(c.str, 14);
    EXPECT_EQ(c.mag, 13);
    EXPECT_EQ(c.majesticPoints, 2);
    EXPECT_EQ(c.hunger, 90);
    EXPECT_TRUE(c.poisoned);
    EXPECT_EQ(c.enemyKills, 6);
    EXPECT_EQ(c.y, 61);
    EXPECT_EQ(c.dir, 3);
    // Today's skills line is added for a file from before skills were kept; the rest is as read.
    EXPECT_EQ(WithoutSkillLines(world::SaveText(back)), text);
}

TEST(WorldStore, AFileFromBeforeSkillsWereKeptGivesTheStartingMasteries) {
    const std::string text = WithoutSkillLines(world::SaveText(Sample()));
    world::SaveData back;
    std::string error;
    ASSERT_TRUE(world::ReadSaveText(text, &back, &error)) << error;
    for (const auto& [skill, mastery] : world::DemoCharacterStart().skills)
        EXPECT_EQ(back.characters.at("Rowan").skills[static_cast<size_t>(skill)], mastery);
}

// The sample with a second account and character after Rowan's, to see what a damaged record
// takes with it.
world::SaveData TwoOfEach() {
    world::SaveData data = Sample();
    world::SavedAccount other = data.accounts[0];
    other.name = "other";
    other.characters[0].name = "Ilse";
    data.accounts.push_back(other);
    world::Character ilse = data.characters.at("Rowan");
    ilse.name = "Ilse";
    ilse.account = "other";
    data.characters["Ilse"] = ilse;
    return data;
}

TEST(WorldStore, ATextThatIsNoSaveFileIsRefusedWhole) {
    for (const std::string& text : {std::string(), std::string("garbage\n"), std::string("qv-demo-save 0\nend\n")}) {
        world::SaveData out = Sample();
        std::string error;
        EXPECT_FALSE(world::ReadSaveText(text, &out, &error)) << text;
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(out.accounts.empty() && out.characters.empty());
    }
}

TEST(WorldStore, ADamagedRecordLosesThatRecordOnly) {
    const std::string good = world::SaveText(TwoOfEach());
    // One bad field each in Rowan's lines (the last record: characters are written by name): an
    // unknown item, a bag slot, a spell, tier progress, an attribute word past 32 bits, a skill
    // number, a mastery, a guild rank, a bag place, prize gold, a special value past a signed byte
    // or no number, a count past the range, an unknown line.
    const size_t rowan = good.find("character Rowan");
    ASSERT_NE(rowan, std::string::npos);
    const std::pair<std::string, std::string> edits[] = {
        {"ShortSword", "Excalibur1"}, {"bag 3 ", "bag 50 "}, {"spells 0", "spells 100"},
        {" 2692939776 7685", " 2692939776 -1"}, {" 2692939776 7685", " 4294967296 0"}, {"skill 12 ", "skill 60 "},
        {"skill 13 100", "skill 13 101"}, {"guild Iron_Hand 0", "guild Iron_Hand -1"},
        {"place 3 120 -10", "place 3 171 -10"}, {"place 3 120 -10", "place 3 120"}, {"place 3 120 -10", "place 2 120 -10"},
        {"prize 35", "prize -5"}, {"Dagger 1 300 0 1 0 -12", "Dagger 1 300 0 1 0 -129"},
        {"Dagger 1 300 0 1 0 -12", "Dagger 1 300 0 1 0 x"}, {"bag 0 Gold 777", "bag 0 Gold 100000001"},
        {"citizen ", "dragon "},
    };
    for (const auto& [from, to] : edits) {
        std::string text = good;
        const size_t at = text.find(from, rowan);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        world::SaveData out;
        std::string error;
        ASSERT_TRUE(world::ReadSaveText(text, &out, &error)) << to;
        EXPECT_NE(error.find("character Rowan"), std::string::npos) << to << ": " << error;
        EXPECT_EQ(out.characters.count("Rowan"), 0u) << to;
        ASSERT_EQ(out.characters.count("Ilse"), 1u) << to;
        EXPECT_EQ(out.characters.at("Ilse").bag[0]->count, 777);
        EXPECT_EQ(out.accounts.size(), 2u) << to;
    }
    // A bad listed character loses its account and no other; Ilse's state stays.
    {
        std::string text = good;
        const size_t at = text.find("listed Ilse");
        text.replace(at, 11, "listed ");
        world::SaveData out;
        std::string error;
        ASSERT_TRUE(world::ReadSaveText(text, &out, &error));
        EXPECT_NE(error.find("account other"), std::string::npos) << error;
        ASSERT_EQ(out.accounts.size(), 1u);
        EXPECT_EQ(out.accounts[0].name, "demo");
        EXPECT_EQ(out.characters.size(), 2u);
    }
    // Cut short: the record that was being read is left out, the ones before are whole.
    {
        const std::string cut = good.substr(0, good.find("spells", rowan));
        world::SaveData out;
        std::string error;
        ASSERT_TRUE(world::ReadSaveText(cut, &out, &error));
        EXPECT_NE(error.find("cut short"), std::string::npos);
        EXPECT_EQ(out.characters.count("Rowan"), 0u);
        EXPECT_EQ(out.characters.count("Ilse"), 1u);
        EXPECT_EQ(out.accounts.size(), 2u);
    }
}

// A world whose numbers sit at the ranges' ends is written and read back as it was, and the rules
// that grow a number stop at the range's end.
TEST(WorldStore, NumbersAtTheRangesEndsRoundTripAndGrowNoFurther) {
    world::SaveData data = Sample();
    world::Character& c = data.characters.at("Rowan");
    c.experience = c.rewardGold = c.glory = c.contribution = c.enemyKills = world::kMaxAmount;
    c.bag[0]->count = world::kMaxAmount;
    c.warehouse[0].count = world::kMaxAmount;
    c.questRemaining = world::kMaxAmount;
    world::SaveData back;
    std::string error;
    ASSERT_TRUE(world::ReadSaveText(world::SaveText(data), &back, &error));
    EXPECT_TRUE(error.empty()) << error;
    const world::Character& r = back.characters.at("Rowan");
    for (int v : {r.experience, r.rewardGold, r.glory, r.contribution, r.enemyKills, r.bag[0]->count, r.warehouse[0].count,
                  r.questRemaining})
        EXPECT_EQ(v, world::kMaxAmount);

    // A stack that joins a full one stays at the end of the range.
    world::Bag bag;
    ASSERT_EQ(world::PlaceInBag(bag, {"Gold", world::kMaxAmount - 5, 1, false}), 0);
    ASSERT_EQ(world::PlaceInBag(bag, {"Gold", world::kMaxAmount, 1, false}), 0);
    EXPECT_EQ(bag[0]->count, world::kMaxAmount);
    EXPECT_EQ(world::AddCapped(world::kMaxAmount, world::kMaxAmount), world::kMaxAmount);
    EXPECT_EQ(world::AddCapped(3, -10), 0);
}

using WorldStoreFile = qvtest::TempDirTest;

TEST_F(WorldStoreFile, IsWrittenThroughATemporaryFileAndADamagedOneIsSetAside) {
    const std::string path = Dir() + "/world.save";
    world::SaveData none;
    std::string message;
    EXPECT_TRUE(world::LoadSaveFile(path, &none, &message));  // no file yet
    EXPECT_TRUE(none.accounts.empty());

    std::string error;
    ASSERT_TRUE(world::WriteSaveFile(path, Sample(), &error)) << error;
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    world::SaveData loaded;
    ASSERT_TRUE(world::LoadSaveFile(path, &loaded, &message));
    EXPECT_EQ(loaded.characters.at("Rowan").x, 44);

    // A damaged record on disk: the rest is loaded, a copy of the file is kept aside, the file
    // stays for the next write.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << world::SaveText(Sample()) << "garbage line\n";
    world::SaveData partial;
    EXPECT_FALSE(world::LoadSaveFile(path, &partial, &message));
    EXPECT_NE(message.find("lost records"), std::string::npos) << message;
    EXPECT_EQ(partial.characters.count("Rowan"), 1u);
    EXPECT_TRUE(std::filesystem::exists(path));
    // No save file at all: refused, set aside with a message, nothing loaded.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "qv-demo-save 9\ncharacter Rowan";
    world::SaveData damaged = Sample();
    EXPECT_FALSE(world::LoadSaveFile(path, &damaged, &message));
    EXPECT_NE(message.find("damaged"), std::string::npos);
    EXPECT_TRUE(damaged.characters.empty());
    EXPECT_FALSE(std::filesystem::exists(path));
    int asides = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Dir()))
        if (entry.path().filename().string().rfind("world.save.damaged-", 0) == 0) ++asides;
    EXPECT_GE(asides, 1);
}

// An enter-world request as the client sends it, for the world without a socket.
std::vector<uint8_t> EnterWorld(const std::string& name, const std::string& account, uint32_t id) {
    world::MessageBuilder m(id, 0);
    m.Text(name, 10).Text(account, 10).Text("", 10).U8(0);
    for (int i = 0; i < 16; ++i) m.U8(0);
    m.U32(0).U8(0);
    return m.Take();
}

// Looks that differ from the defaults in every field.
const world::Looks kWoman{2, 3, 5, 9, 4};

// A character of the account in the town, as the login server lists it.
bool AddTownCharacter(peer::LoginServer& login, const std::string& account, const std::string& name) {
    peer::LoginCharacter c;
    c.name = name;
    c.mapName = "torvale";
    c.looks = kWoman;
    return login.AddCharacter(account, c);
}

// The character enters the world and its map on the connection.
void EnterOn(world::World& w, int connection, const std::string& name, const std::string& account) {
    w.Connected(connection);
    for (uint32_t id : {0x05040205u, 0x05080404u}) {
        const std::vector<uint8_t> m = EnterWorld(name, account, id);
        w.Handle(connection, m.data(), static_cast<int>(m.size()));
    }
}

TEST_F(WorldStoreFile, TheServersComeBackWithTheirAccountsAndCharacters) {
    const std::string path = Dir() + "/world.save";
    {
        peer::LoginServer login;
        peer::GameServer game;
        login.AddAccount("demo", "quorvalen");
        AddTownCharacter(login, "demo", "Rowan");
        game.EnableWorld(1, false);
        peer::DemoSave save(path);
        std::string message;
        ASSERT_TRUE(save.Load(login, &message));
        save.Attach(login, game);
        peer::LoginCharacter listed;
        ASSERT_TRUE(login.FindCharacter("demo", "Rowan", &listed));
        EXPECT_EQ(listed.logout[0], 0) << "a character that never played lists no last logout";
        // Rowan plays: enters in the town, goes hunting, and the stay ends.
        game.WithWorld([](world::World& w) {
            EnterOn(w, 1, "Rowan", "demo");
            EXPECT_EQ(w.FindSession("Rowan")->character.map, "torvale");
            EXPECT_TRUE(w.MovePlayer("Rowan", "huntzone1", 30, 60));
            w.Disconnected(1);
            return 0;
        });
        // The character list shows when the stay ended.
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        ASSERT_TRUE(login.FindCharacter("demo", "Rowan", &listed));
        EXPECT_EQ(listed.logout[0], local.tm_year + 1900);
        EXPECT_EQ(listed.logout[1], local.tm_mon + 1);
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().find("quorvalen"), std::string::npos);

    peer::LoginServer login;
    peer::GameServer game;
    game.EnableWorld(1, false);
    peer::DemoSave save(path);
    std::string message;
    ASSERT_TRUE(save.Load(login, &message));
    save.Attach(login, game);
    peer::LoginAccount account;
    ASSERT_TRUE(login.FindAccount("demo", &account));
    EXPECT_TRUE(account.password.empty());
    world::SavedAccount saved;
    saved.salt = account.passwordSalt;
    saved.hash = account.passwordHash;
    EXPECT_TRUE(world::PasswordMatches(saved, "quorvalen"));
    ASSERT_EQ(account.characters.size(), 1u);
    EXPECT_EQ(account.characters[0].mapName, "huntzone1");
    EXPECT_EQ(account.characters[0].looks, kWoman);
    // The next stay begins where the last ended, with the same bag and looks.
    game.WithWorld([](world::World& w) {
        EnterOn(w, 2, "Rowan", "demo");
        const world::Session* s = w.FindSession("Rowan");
        if (!s) {
            ADD_FAILURE() << "Rowan did not enter";
            return 0;
        }
        EXPECT_EQ(s->character.map, "huntzone1");
        EXPECT_EQ(w.FindCreature(s->body)->x, 30);
        EXPECT_TRUE(s->character.bag[0].has_value());
        EXPECT_EQ(s->character.looks, kWoman);
        EXPECT_EQ(w.FindCreature(s->body)->type, 6);  // a woman of the third skin
        return 0;
    });
}

}  // namespace

namespace {

// Saving takes nothing of the world's lock but the hand-over: the world's saves (a stay that ends,
// a save round) keep the characters in memory, and the file is written once for them, outside.
TEST_F(WorldStoreFile, TheWorldsSavesAreWrittenOnceOutsideTheWorld) {
    const std::string path = Dir() + "/world.save";
    peer::LoginServer login;
    peer::GameServer game;
    login.AddAccount("demo", "quorvalen");
    // The password was stretched once, when it was set.
    peer::LoginAccount account;
    ASSERT_TRUE(login.FindAccount("demo", &account));
    ASSERT_FALSE(account.passwordHash.empty());
    EXPECT_EQ(world::PasswordHash(account.passwordSalt, "quorvalen"), account.passwordHash);
    for (const char* name : {"Rowan", "Ilse", "Tam"}) ASSERT_TRUE(AddTownCharacter(login, "demo", name));
    game.EnableWorld(1, false);
    peer::DemoSave save(path);
    std::string message;
    ASSERT_TRUE(save.Load(login, &message));
    save.Attach(login, game);
    game.WithWorld([](world::World& w) {
        int connection = 1;
        for (const char* name : {"Rowan", "Ilse", "Tam"}) EnterOn(w, connection++, name, "demo");
        w.SaveAll();
        w.Disconnected(3);
        return 0;
    });
    EXPECT_FALSE(std::filesystem::exists(path));
    std::string error;
    ASSERT_TRUE(save.WriteIfChanged(&error)) << error;
    world::SaveData loaded;
    ASSERT_TRUE(world::LoadSaveFile(path, &loaded, &message));
    EXPECT_EQ(loaded.characters.size(), 3u);
    ASSERT_EQ(loaded.accounts.size(), 1u);
    EXPECT_EQ(loaded.accounts[0].salt, account.passwordSalt);
    EXPECT_EQ(loaded.accounts[0].hash, account.passwordHash);
    // Nothing changed since: nothing is written.
    std::filesystem::remove(path);
    ASSERT_TRUE(save.WriteIfChanged(&error));
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace

namespace {

// Accounts for the servers out of sight of ps: from text (the environment) and from a file only
// its owner may read.
TEST_F(WorldStoreFile, AccountsComeFromTheEnvironmentOrAPrivateFile) {
    peer::LoginServer login;
    std::string error;
    ASSERT_TRUE(peer::AddAccountsFromText(login, "demo:quorvalen  guest:pw:with:colons\n\n", &error)) << error;
    peer::LoginAccount account;
    ASSERT_TRUE(login.FindAccount("guest", &account));
    EXPECT_EQ(world::PasswordHash(account.passwordSalt, "pw:with:colons"), account.passwordHash);
    EXPECT_TRUE(login.FindAccount("demo", nullptr));
    for (const char* bad : {"nocolon", ":pw", "name:"}) {
        peer::LoginServer none;
        EXPECT_FALSE(peer::AddAccountsFromText(none, std::string("ok:pw ") + bad, &error)) << bad;
        EXPECT_FALSE(none.FindAccount("ok", nullptr)) << bad;
    }

    const std::string path = Dir() + "/accounts";
    std::ofstream(path) << "filed:secret\n";
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                           std::filesystem::perms::others_read);
    peer::LoginServer fromFile;
    EXPECT_FALSE(peer::AddAccountsFromFile(fromFile, path, &error));
    EXPECT_NE(error.find("chmod 600"), std::string::npos) << error;
    EXPECT_FALSE(fromFile.FindAccount("filed", nullptr));
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_TRUE(peer::AddAccountsFromFile(fromFile, path, &error)) << error;
    EXPECT_TRUE(fromFile.FindAccount("filed", nullptr));
    EXPECT_FALSE(peer::AddAccountsFromFile(fromFile, Dir() + "/missing", &error));
}

}  // namespace
