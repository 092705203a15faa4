// Registry.cpp: the user's registry (HKEY_CURRENT_USER) in memory, and the
// test control of it.
//
// Keys and value names are found without case (ASCII letters) and keep the
// spelling they were first written with. Known difference: Windows limits a
// value name to 16383 characters and a key's depth; nothing here comes near.
#include "platform/Platform.h"
#include "platform/sim/State.h"

namespace sim {
namespace {

// Gives the form under which keys and value names are stored and looked up, so every access to the
// map has to pass through it. "Software\App\" and "SOFTWARE\app" both become "software\app". Bytes
// of multi-byte UTF-8 characters lie outside A-Z and stay as they are.
std::string Key(std::string_view path) {
    std::string key(path);
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    while (!key.empty() && key.back() == '\\') key.pop_back();
    return key;
}

// Call it once per write attempt, since Hit() counts down: with n = 2 the first attempt passes,
// the second fails and later ones pass again. The countdown comes first, so attempts on denied
// keys use it up too.
bool Denied(State& s, const std::string& key) {
    if (s.failRegistryWrite.Hit()) return true;
    for (const std::string& denied : s.deniedRegistryKeys) {
        // The added backslash limits the match to real subkeys: denying "software\app" covers
        // "software\app\x" but not "software\apple".
        if (key == denied || key.starts_with(denied + "\\")) return true;
    }
    return false;
}

// A refused write returns before operator[] could create the key, so it leaves no trace in the map
// or the count.
plat::RegStatus Set(std::string_view subKey, std::string_view name, plat::RegValue value) {
    auto& s = S();
    const std::string key = Key(subKey);
    if (Denied(s, key)) return plat::RegStatus::kFailed;
    ++s.registryWrites;
    s.registry[key][Key(name)] = std::move(value);
    return plat::RegStatus::kOk;
}

}  // namespace

// Goes straight to the map, so denials, injected failures and the write count don't apply to a
// test's own setup.
void Desktop::SetRegistryValue(const std::string& subKeyUtf8, const std::string& nameUtf8, plat::RegValue value) {
    state_->registry[Key(subKeyUtf8)][Key(nameUtf8)] = std::move(value);
}

bool Desktop::DeleteRegistryValue(const std::string& subKeyUtf8, const std::string& nameUtf8) {
    const auto key = state_->registry.find(Key(subKeyUtf8));
    return key != state_->registry.end() && key->second.erase(Key(nameUtf8)) == 1;
}

std::optional<plat::RegValue> Desktop::RegistryValue(const std::string& subKeyUtf8, const std::string& nameUtf8) const {
    const auto key = state_->registry.find(Key(subKeyUtf8));
    if (key == state_->registry.end()) return std::nullopt;
    const auto value = key->second.find(Key(nameUtf8));
    if (value == key->second.end()) return std::nullopt;
    return value->second;
}

// Lifting removes just this exact entry; a denial on a parent key still covers it.
void Desktop::DenyRegistryWrites(const std::string& subKeyUtf8, bool deny) {
    const std::string key = Key(subKeyUtf8);
    if (deny) {
        state_->deniedRegistryKeys.insert(key);
    } else {
        state_->deniedRegistryKeys.erase(key);
    }
}

void Desktop::FailRegistryWriteAt(int n) { state_->failRegistryWrite.n = n; }
int Desktop::RegistryWrites() const { return state_->registryWrites; }

}  // namespace sim

namespace plat {

// `out` must not be null and is left untouched unless the value is found.
RegStatus RegGetUserValue(std::string_view subKeyUtf8, std::string_view nameUtf8, RegValue* out) {
    auto& s = sim::S();
    const auto key = s.registry.find(sim::Key(subKeyUtf8));
    if (key == s.registry.end()) return RegStatus::kNotFound;
    const auto value = key->second.find(sim::Key(nameUtf8));
    if (value == key->second.end()) return RegStatus::kNotFound;
    *out = value->second;
    return RegStatus::kOk;
}

RegStatus RegSetUserString(std::string_view subKeyUtf8, std::string_view nameUtf8, std::string_view textUtf8) {
    return sim::Set(subKeyUtf8, nameUtf8, RegValue{kRegSz, std::string(textUtf8)});
}

RegStatus RegSetUserBinary(std::string_view subKeyUtf8, std::string_view nameUtf8, std::string_view bytes) {
    return sim::Set(subKeyUtf8, nameUtf8, RegValue{kRegBinary, std::string(bytes)});
}

// A missing key returns before Denied and leaves the failure countdown alone; a missing value in
// an existing key still uses up one step.
RegStatus RegDeleteUserValue(std::string_view subKeyUtf8, std::string_view nameUtf8) {
    auto& s = sim::S();
    const std::string keyName = sim::Key(subKeyUtf8);
    const auto key = s.registry.find(keyName);
    if (key == s.registry.end()) return RegStatus::kNotFound;
    // The key is opened for writing before the value is looked for, as on Windows.
    if (sim::Denied(s, keyName)) return RegStatus::kFailed;
    if (!key->second.contains(sim::Key(nameUtf8))) return RegStatus::kNotFound;
    ++s.registryWrites;
    key->second.erase(sim::Key(nameUtf8));
    return RegStatus::kOk;
}

}  // namespace plat
