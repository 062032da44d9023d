/*
 * Reads, writes, lists and deletes registry keys and values through one current key held open per
 * TRegistry object. Key names pass through BaseKey, which picks the root or the current key as
 * starting point and works out the full path. OpenKey and OpenKeyReadOnly then hand the new handle
 * to ChangeKey, which closes the old one. The value methods and the listings work on that current
 * key, so one of the open calls must succeed first; reads go through QueryValue or ask the API
 * directly, and writes through SetValue. Keys held only for a moment sit in a KeyHandle, which
 * closes them on each way out.
 */
#include "Registry.h"
#include <algorithm>
#include <cstring>
#include "SysUtils.h"

namespace {
// An HKEY closed when it goes out of scope.
class KeyHandle {
public:
    KeyHandle() = default;
    ~KeyHandle()
    {
        if (key_)
            RegCloseKey(key_);
    }
    // A copy would close the same key twice.
    KeyHandle(const KeyHandle &) = delete;
    KeyHandle &operator=(const KeyHandle &) = delete;
    HKEY *Out() { return &key_; }
    HKEY Get() const { return key_; }
    // Gives up ownership: the destructor then finds null and leaves the key open for the caller.
    HKEY Release()
    {
        HKEY k = key_;
        key_ = nullptr;
        return k;
    }

private:
    HKEY key_ = nullptr;
};

// Drops backslashes at both ends and keeps the inner ones: "\A\B\" becomes "A\B". A string of
// nothing but backslashes gives an empty one, as a meets b.
String StripSlashes(const String &Key)
{
    size_t a = 0, b = Key.size();
    while (a < b && Key[a] == '\\')
        ++a;
    while (b > a && Key[b - 1] == '\\')
        --b;
    return Key.substr(a, b - a);
}

// Opening an empty path under a predefined root yields that root's own handle, so the current key
// can be one of these. CloseKey leaves them open.
bool IsPredefined(HKEY Key)
{
    return Key == HKEY_CLASSES_ROOT || Key == HKEY_CURRENT_USER || Key == HKEY_LOCAL_MACHINE ||
           Key == HKEY_USERS || Key == HKEY_CURRENT_CONFIG || Key == HKEY_PERFORMANCE_DATA;
}

// Deletes every key below Key, deepest first (RegDeleteKey only removes a
// key without subkeys).
bool DeleteSubKeys(HKEY Key)
{
    while (true) {
        char name[256]; // key names are at most 255 characters
        DWORD len = sizeof name;
        // The index stays 0 because each pass deletes the key it found, which moves the next one
        // into first place. Any failure must end the loop, or the same key would come up again
        // forever.
        LONG r = RegEnumKeyExA(Key, 0, name, &len, nullptr, nullptr, nullptr, nullptr);
        if (r == ERROR_NO_MORE_ITEMS)
            return true;
        if (r != ERROR_SUCCESS)
            return false;
        {
            // The inner block closes the subkey before it is deleted, since a deleted key lingers
            // until its last handle is closed.
            KeyHandle sub;
            if (RegOpenKeyExA(Key, name, 0, KEY_ALL_ACCESS, sub.Out()) != ERROR_SUCCESS)
                return false;
            if (!DeleteSubKeys(sub.Get()))
                return false;
        }
        if (RegDeleteKeyA(Key, name) != ERROR_SUCCESS)
            return false;
    }
}
} // namespace

TRegistry::TRegistry() = default;
TRegistry::TRegistry(REGSAM AAccess) : access_(AAccess) {}
TRegistry::~TRegistry() { CloseKey(); }

// A real change of root closes the current key, whose path was counted from the old root. Setting
// the same root again leaves the key open.
void TRegistry::SetRootKey(HKEY Value)
{
    if (Value == rootKey_)
        return;
    CloseKey();
    rootKey_ = Value;
}

void TRegistry::CloseKey()
{
    if (currentKey_ && !IsPredefined(currentKey_))
        RegCloseKey(currentKey_);
    currentKey_ = nullptr;
    currentPath_.clear();
}

// Takes ownership of Key. The old key is closed here, so a handle that BaseKey returned earlier
// must not be used afterwards.
void TRegistry::ChangeKey(HKEY Key, const String &Path)
{
    CloseKey();
    currentKey_ = Key;
    currentPath_ = Path;
}

// A leading backslash means "from the root", as does having no current key. With "Software\App"
// open, "Sub" gives the current key and the full path "Software\App\Sub", while "\Sub" gives the
// root key and "Sub". The returned handle stays owned by this object or the system.
HKEY TRegistry::BaseKey(const String &Key, String &Relative, String &FullPath) const
{
    const bool absolute = !Key.empty() && Key[0] == '\\';
    Relative = StripSlashes(Key);
    if (absolute || !currentKey_) {
        FullPath = Relative;
        return rootKey_;
    }
    FullPath = currentPath_.empty() ? Relative
               : Relative.empty()   ? currentPath_
                                    : currentPath_ + "\\" + Relative;
    return currentKey_;
}

bool TRegistry::OpenKey(const String &Key, bool CanCreate)
{
    String relative, full;
    HKEY base = BaseKey(Key, relative, full);
    KeyHandle opened;
    LONG r;
    if (CanCreate)
        r = RegCreateKeyExA(base, relative.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access_,
                            nullptr, opened.Out(), nullptr);
    else
        r = RegOpenKeyExA(base, relative.c_str(), 0, access_, opened.Out());
    if (r != ERROR_SUCCESS)
        return false;
    // Reached only on success, so a failed open keeps the former current key and path.
    ChangeKey(opened.Release(), full);
    return true;
}

bool TRegistry::OpenKeyReadOnly(const String &Key)
{
    String relative, full;
    HKEY base = BaseKey(Key, relative, full);
    // Tries ever smaller sets of rights, for keys whose permissions refuse full read access. The
    // set that worked stays in access_, so a later OpenKey asks for the same rights.
    for (REGSAM rights : {REGSAM(KEY_READ), REGSAM(KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS),
                          REGSAM(KEY_QUERY_VALUE)}) {
        KeyHandle opened;
        if (RegOpenKeyExA(base, relative.c_str(), 0, rights, opened.Out()) == ERROR_SUCCESS) {
            access_ = rights;
            ChangeKey(opened.Release(), full);
            return true;
        }
    }
    return false;
}

// Leaves the current key as it is, and also succeeds when the key already exists. Failure throws
// instead of returning false.
bool TRegistry::CreateKey(const String &Key)
{
    String relative, full;
    HKEY base = BaseKey(Key, relative, full);
    KeyHandle created;
    if (RegCreateKeyExA(base, relative.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, created.Out(), nullptr) != ERROR_SUCCESS)
        throw ERegistryException("Failed to create key " + Key);
    return true;
}

// Deletes the key with everything below it. When it returns false partway, some subkeys may
// already be gone.
bool TRegistry::DeleteKey(const String &Key)
{
    String relative, full;
    HKEY base = BaseKey(Key, relative, full);
    if (relative.empty())
        return false; // never the base key itself
    {
        KeyHandle doomed;
        if (RegOpenKeyExA(base, relative.c_str(), 0, KEY_ALL_ACCESS, doomed.Out()) != ERROR_SUCCESS)
            return false;
        if (!DeleteSubKeys(doomed.Get()))
            return false;
    }
    return RegDeleteKeyA(base, relative.c_str()) == ERROR_SUCCESS;
}

bool TRegistry::KeyExists(const String &Key)
{
    String relative, full;
    HKEY base = BaseKey(Key, relative, full);
    KeyHandle probe;
    // The second attempt finds keys that exist but refuse the right to query values.
    return RegOpenKeyExA(base, relative.c_str(), 0, KEY_QUERY_VALUE, probe.Out()) == ERROR_SUCCESS ||
           RegOpenKeyExA(base, relative.c_str(), 0, STANDARD_RIGHTS_READ, probe.Out()) == ERROR_SUCCESS;
}

bool TRegistry::HasSubKeys()
{
    DWORD count = 0;
    return currentKey_ &&
           RegQueryInfoKeyA(currentKey_, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
           count > 0;
}

void TRegistry::GetKeyNames(TStrings *Strings)
{
    Strings->Clear();
    if (!currentKey_)
        return;
    for (DWORD i = 0;; ++i) {
        char name[256];
        DWORD len = sizeof name;
        if (RegEnumKeyExA(currentKey_, i, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        // On return len holds the length without the closing zero.
        Strings->Add(String(name, len));
    }
}

void TRegistry::GetValueNames(TStrings *Strings)
{
    Strings->Clear();
    if (!currentKey_)
        return;
    DWORD longest = 0;
    if (RegQueryInfoKeyA(currentKey_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         &longest, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        return;
    // The reported longest name leaves out the closing zero, which the buffer must hold too.
    std::vector<char> name(longest + 2);
    for (DWORD i = 0;; ++i) {
        DWORD len = static_cast<DWORD>(name.size());
        LONG r = RegEnumValueA(currentKey_, i, name.data(), &len, nullptr, nullptr, nullptr, nullptr);
        if (r == ERROR_MORE_DATA) { // a longer name arrived meanwhile
            name.resize(name.size() * 2 + 256);
            // Repeats the same index with the larger buffer. At index 0 the unsigned counter wraps
            // around and the loop's ++i brings it back to 0.
            --i;
            continue;
        }
        if (r != ERROR_SUCCESS)
            break;
        Strings->Add(String(name.data(), len));
    }
}

// Returns false when no key is open, the value is missing or eight attempts fail. The first call
// only asks for the size; the loop then fetches the bytes.
bool TRegistry::QueryValue(const String &Name, DWORD &Type, std::vector<unsigned char> &Data)
{
    if (!currentKey_)
        return false;
    DWORD size = 0;
    LONG r = RegQueryValueExA(currentKey_, Name.c_str(), nullptr, &Type, nullptr, &size);
    // The value may grow between the two calls: ask again with its new size.
    for (int attempt = 0; r == ERROR_SUCCESS && attempt < 8; ++attempt) {
        Data.assign(size, 0);
        DWORD got = size;
        r = RegQueryValueExA(currentKey_, Name.c_str(), nullptr, &Type, Data.empty() ? nullptr : Data.data(), &got);
        if (r == ERROR_SUCCESS) {
            // Trims Data if the value shrank in between, and never stretches it past the bytes
            // asked for.
            Data.resize(std::min(got, size));
            return true;
        }
        if (r == ERROR_MORE_DATA) {
            size = got;
            // Only a size that was too small earns another attempt; any other error ends the loop.
            r = ERROR_SUCCESS;
        }
    }
    return false;
}

// Having no open key throws just like a failed write.
void TRegistry::SetValue(const String &Name, DWORD Type, const void *Data, DWORD Size)
{
    if (!currentKey_ ||
        RegSetValueExA(currentKey_, Name.c_str(), 0, Type, static_cast<const BYTE *>(Data), Size) != ERROR_SUCCESS)
        throw ERegistryException("Failed to set data for '" + Name + "'");
}

bool TRegistry::ValueExists(const String &Name)
{
    return currentKey_ &&
           RegQueryValueExA(currentKey_, Name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

bool TRegistry::DeleteValue(const String &Name)
{
    return currentKey_ && RegDeleteValueA(currentKey_, Name.c_str()) == ERROR_SUCCESS;
}

// A missing value and a type outside the four listed both give rdUnknown.
TRegDataType TRegistry::GetDataType(const String &Name)
{
    DWORD type = REG_NONE;
    if (!currentKey_ ||
        RegQueryValueExA(currentKey_, Name.c_str(), nullptr, &type, nullptr, nullptr) != ERROR_SUCCESS)
        return rdUnknown;
    switch (type) {
    case REG_SZ: return rdString;
    case REG_EXPAND_SZ: return rdExpandString;
    case REG_DWORD: return rdInteger;
    case REG_BINARY: return rdBinary;
    default: return rdUnknown;
    }
}

// Returns -1 for a missing value, 0 for an empty one. For text the stored zero byte counts: "abc"
// written by WriteString gives 4.
int TRegistry::GetDataSize(const String &Name)
{
    DWORD size = 0;
    if (!currentKey_ ||
        RegQueryValueExA(currentKey_, Name.c_str(), nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS)
        return -1;
    return static_cast<int>(size);
}

// A missing value reads as an empty string, but one of another type throws. Variables in an
// expandable string come back unexpanded.
String TRegistry::ReadString(const String &Name)
{
    DWORD type = REG_NONE;
    std::vector<unsigned char> data;
    if (!QueryValue(Name, type, data))
        return String();
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        throw ERegistryException("Invalid data type for '" + Name + "'");
    // The stored text may or may not end in a zero byte (or several): it
    // ends at the first one, and never beyond the data.
    String text(data.begin(), data.end());
    size_t zero = text.find('\0');
    if (zero != String::npos)
        text.resize(zero);
    return text;
}

void TRegistry::WriteString(const String &Name, const String &Value)
{
    // The extra byte stores the closing zero with the text.
    SetValue(Name, REG_SZ, Value.c_str(), static_cast<DWORD>(Value.size() + 1));
}

void TRegistry::WriteExpandString(const String &Name, const String &Value)
{
    SetValue(Name, REG_EXPAND_SZ, Value.c_str(), static_cast<DWORD>(Value.size() + 1));
}

int TRegistry::ReadInteger(const String &Name)
{
    DWORD type = REG_NONE;
    std::vector<unsigned char> data;
    // Unlike in ReadString, a missing value throws. The size check keeps the copy below within the
    // data.
    if (!QueryValue(Name, type, data) || type != REG_DWORD || data.size() != sizeof(DWORD))
        throw ERegistryException("Invalid data type for '" + Name + "'");
    DWORD v;
    std::memcpy(&v, data.data(), sizeof v);
    return static_cast<int>(v);
}

void TRegistry::WriteInteger(const String &Name, int Value)
{
    // The bits survive the round trip: -1 is stored as 0xFFFFFFFF and ReadInteger returns -1.
    DWORD v = static_cast<DWORD>(Value);
    SetValue(Name, REG_DWORD, &v, sizeof v);
}

// Accepts a value of any type and returns its raw bytes.
std::vector<unsigned char> TRegistry::ReadBinaryData(const String &Name)
{
    DWORD type = REG_NONE;
    std::vector<unsigned char> data;
    if (!QueryValue(Name, type, data))
        throw ERegistryException("Failed to get data for '" + Name + "'");
    return data;
}

void TRegistry::WriteBinaryData(const String &Name, const void *Buffer, int BufSize)
{
    // Cast to DWORD, a size of -1 would become 4294967295 bytes.
    if (BufSize < 0)
        throw ERegistryException("Failed to set data for '" + Name + "'");
    SetValue(Name, REG_BINARY, Buffer, static_cast<DWORD>(BufSize));
}
