#include "peer/demo_save.h"
#include <cstdio>

namespace peer {

world::CharacterBase CharacterBaseOf(const LoginCharacter& c, const std::string& account) {
    world::CharacterBase b;
    b.name = c.name;
    b.account = account;
    b.looks = c.looks;
    b.stats = c.stats;
    b.level = c.level;
    b.mapName = c.mapName;
    return b;
}

bool DemoSave::Load(LoginServer& login, std::string* message) {
    world::SaveData data;
    const bool whole = world::LoadSaveFile(path_, &data, message);
    std::vector<LoginAccount> accounts;
    for (const world::SavedAccount& saved : data.accounts) {
        LoginAccount a;
        a.name = saved.name;
        a.passwordSalt = saved.salt;
        a.passwordHash = saved.hash;
        a.email = saved.email;
        for (const world::SavedAccount::Entry& e : saved.characters) {
            LoginCharacter c;
            c.name = e.name;
            c.looks = e.looks;
            c.stats = e.stats;
            c.level = e.level;
            c.mapName = e.mapName;
            a.characters.push_back(c);
        }
        accounts.push_back(a);
    }
    login.RestoreAccounts(accounts);
    // The file's characters replace those of their names; one the world saved since is kept.
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& [name, c] : data.characters) characters_[name] = std::move(c);
    return whole;
}

namespace {
void SayWhyNotSaved(const std::string& error) { std::fprintf(stderr, "qv_test_servers: %s\n", error.c_str()); }
}  // namespace

DemoSave::~DemoSave() {
    if (login_) login_->SetChangeHandler(nullptr);
    for (GameServer* game : games_) game->SetCharacterStore(world::CharacterStore{});
    // What changed since the last write is not lost.
    std::string error;
    if (!WriteIfChanged(&error)) SayWhyNotSaved(error);
}

void DemoSave::Attach(LoginServer& login, GameServer& game) {
    login_ = &login;
    games_.push_back(&game);
    login.SetChangeHandler([this] {
        std::string error;
        if (!Write(&error)) SayWhyNotSaved(error);
    });
    world::CharacterStore store;
    store.base = [&login](const std::string& name, const std::string& account, world::CharacterBase* out) {
        LoginCharacter c;
        if (!login.FindCharacter(account, name, &c)) return false;
        *out = CharacterBaseOf(c, account);
        return true;
    };
    store.load = [this](const std::string& name, world::Character* out) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = characters_.find(name);
        if (it == characters_.end()) return false;
        *out = it->second;
        return true;
    };
    // Called under the world's lock: the state is kept here and written by the next WriteIfChanged
    // (or Write), outside it.
    store.save = [this, &login](const world::Character& c) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            characters_[c.name] = c;
            changed_ = true;
        }
        login.UpdateCharacter(c.account, c.name, c.level, c.map);
    };
    store.left = [&login](const world::Character& c) { login.RecordLogout(c.account, c.name); };
    game.SetCharacterStore(store);
}

bool DemoSave::WriteIfChanged(std::string* error) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!changed_) return true;
    }
    return Write(error);
}

bool DemoSave::Write(std::string* error) {
    if (!login_) return false;
    world::SaveData data;
    // One writer at a time; the characters are copied out so the file is written without mutex_
    // (the world's saves only wait for the copy).
    std::lock_guard<std::mutex> writing(writeMutex_);
    std::map<std::string, world::Character> characters;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        characters = characters_;
        changed_ = false;
    }
    for (const LoginAccount& a : login_->Accounts()) {
        world::SavedAccount saved;
        saved.name = a.name;
        saved.email = a.email;
        // Only the salted hash is saved, made when the password was set.
        saved.salt = a.passwordSalt;
        saved.hash = a.passwordHash;
        for (const LoginCharacter& c : a.characters) {
            world::SavedAccount::Entry e;
            e.name = c.name;
            e.looks = c.looks;
            e.stats = c.stats;
            e.level = c.level;
            e.mapName = c.mapName;
            saved.characters.push_back(e);
        }
        data.accounts.push_back(saved);
    }
    // Only characters that still belong to an account are kept.
    for (const auto& [name, c] : characters) {
        for (const world::SavedAccount& a : data.accounts)
            for (const world::SavedAccount::Entry& e : a.characters)
                if (e.name == name && a.name == c.account) data.characters[name] = c;
    }
    return world::WriteSaveFile(path_, data, error);
}

}  // namespace peer
