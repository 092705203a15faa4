// Registry.cpp: values under HKEY_CURRENT_USER, through the wide calls.
#include <vector>

#include "platform/win32/Win32Convert.h"

namespace plat {
namespace {

// Closes the key when it goes.
class Key {
public:
    Key() = default;
    ~Key() {
        // Still null if the open call failed, so there is nothing to close.
        if (h_ != nullptr) RegCloseKey(h_);
    }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    // Where an open call stores its handle. Use it once per Key, since a second handle would
    // overwrite the first without closing it.
    HKEY* Out() { return &h_; }
    HKEY Get() const { return h_; }

private:
    HKEY h_ = nullptr;
};

// The registry gives ERROR_FILE_NOT_FOUND for an absent key and an absent value alike, so
// kNotFound does not tell which.
RegStatus Status(LSTATUS result) {
    if (result == ERROR_SUCCESS) return RegStatus::kOk;
    return result == ERROR_FILE_NOT_FOUND ? RegStatus::kNotFound : RegStatus::kFailed;
}

// Creates the subkey and any missing parents, then writes the value. An error at either step is
// kFailed. The size is in bytes, for text as well.
RegStatus SetValue(std::string_view subKeyUtf8, std::string_view nameUtf8, DWORD type, const void* data,
                   std::size_t size) {
    Key key;
    const LSTATUS opened = RegCreateKeyExW(HKEY_CURRENT_USER, win32::Widen(subKeyUtf8).c_str(), 0, nullptr, 0,
                                           KEY_SET_VALUE, nullptr, key.Out(), nullptr);
    if (opened != ERROR_SUCCESS) return RegStatus::kFailed;
    const LSTATUS set = RegSetValueExW(key.Get(), win32::Widen(nameUtf8).c_str(), 0, type,
                                       static_cast<const BYTE*>(data), static_cast<DWORD>(size));
    return set == ERROR_SUCCESS ? RegStatus::kOk : RegStatus::kFailed;
}

}  // namespace

// The first pass has no buffer and only learns the size; the next one reads. For a 10-byte value
// the buffer grows to 12, and the second pass reads and trims it to 10. *out changes only on kOk.
RegStatus RegGetUserValue(std::string_view subKeyUtf8, std::string_view nameUtf8, RegValue* out) {
    Key key;
    const LSTATUS opened =
        RegOpenKeyExW(HKEY_CURRENT_USER, win32::Widen(subKeyUtf8).c_str(), 0, KEY_QUERY_VALUE, key.Out());
    if (opened != ERROR_SUCCESS) return Status(opened);
    const std::wstring name = win32::Widen(nameUtf8);
    // The value may change between asking its size and reading it: ask again.
    std::vector<BYTE> data;
    DWORD type = 0;
    // The limit ends the loop if the value keeps growing between passes; the answer is then
    // kFailed.
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD size = static_cast<DWORD>(data.size());
        const LSTATUS read = RegQueryValueExW(key.Get(), name.c_str(), nullptr, &type,
                                              data.empty() ? nullptr : data.data(), &size);
        // Success without a buffer only told the size, so it counts as read just when the value is
        // empty.
        if (read == ERROR_SUCCESS && (!data.empty() || size == 0)) {
            data.resize(size);
            RegValue value;
            value.type = type;
            // Text becomes UTF-8, with variables such as %PATH% left unexpanded. Other types are
            // handed over as raw bytes.
            if (type == REG_SZ || type == REG_EXPAND_SZ) {
                // Counts whole characters, so an odd last byte is dropped: 7 bytes give 3
                // characters.
                std::wstring text(reinterpret_cast<const wchar_t*>(data.data()), data.size() / sizeof(wchar_t));
                // Stored with its ending zero, or (written carelessly) without.
                while (!text.empty() && text.back() == L'\0') text.pop_back();
                value.data = win32::Narrow(text);
            } else {
                value.data.assign(reinterpret_cast<const char*>(data.data()), data.size());
            }
            *out = std::move(value);
            return RegStatus::kOk;
        }
        // ERROR_MORE_DATA means the value has grown since the last pass; size then holds what it
        // needs now.
        if (read != ERROR_SUCCESS && read != ERROR_MORE_DATA) return Status(read);
        // The two spare bytes let the value grow by one character without costing another pass.
        data.resize(size + sizeof(wchar_t));
    }
    return RegStatus::kFailed;
}

RegStatus RegSetUserString(std::string_view subKeyUtf8, std::string_view nameUtf8, std::string_view textUtf8) {
    const std::wstring text = win32::Widen(textUtf8);
    // The size of a REG_SZ value includes its ending zero: "abc" is stored as 4 characters, 8
    // bytes.
    return SetValue(subKeyUtf8, nameUtf8, REG_SZ, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
}

RegStatus RegSetUserBinary(std::string_view subKeyUtf8, std::string_view nameUtf8, std::string_view bytes) {
    return SetValue(subKeyUtf8, nameUtf8, REG_BINARY, bytes.data(), bytes.size());
}

// Opens the key instead of creating it, so deleting never leaves a new key behind. An absent key
// or value gives kNotFound.
RegStatus RegDeleteUserValue(std::string_view subKeyUtf8, std::string_view nameUtf8) {
    Key key;
    const LSTATUS opened =
        RegOpenKeyExW(HKEY_CURRENT_USER, win32::Widen(subKeyUtf8).c_str(), 0, KEY_SET_VALUE, key.Out());
    if (opened != ERROR_SUCCESS) return Status(opened);
    return Status(RegDeleteValueW(key.Get(), win32::Widen(nameUtf8).c_str()));
}

}  // namespace plat
