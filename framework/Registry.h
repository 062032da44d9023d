// Registry: keys and values of the system registry.
#pragma once
#include <windows.h>
#include "Classes.h"

DECLARE_EXCEPTION(ERegistryException, Exception);

enum TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

// One open key at a time under a root key (HKEY_CURRENT_USER unless set).
// Key paths are relative to the open key, or to the root when they start
// with "\" or no key is open. The open key is closed by CloseKey, by opening
// another, by changing the root and by the destructor.
class TRegistry : public TObject {
public:
    DECLARE_CLASSNAME(TRegistry)
    // Access is the rights asked for when keys are opened (KEY_ALL_ACCESS
    // unless given).
    TRegistry();
    explicit TRegistry(REGSAM AAccess);
    ~TRegistry() override;

    HKEY RootKey() const { return rootKey_; }
    void SetRootKey(HKEY Value);
    REGSAM Access() const { return access_; }
    void SetAccess(REGSAM Value) { access_ = Value; }
    HKEY CurrentKey() const { return currentKey_; }
    // The path of the open key below the root, without a leading "\".
    const String &CurrentPath() const { return currentPath_; }

    // Opens Key, creating it and its missing parents when CanCreate.
    bool OpenKey(const String &Key, bool CanCreate);
    // Opens Key for reading only (when the rights to change it are missing).
    bool OpenKeyReadOnly(const String &Key);
    void CloseKey();
    // Creates Key (relative like OpenKey) without opening it.
    bool CreateKey(const String &Key);
    // Deletes Key with every key below it.
    bool DeleteKey(const String &Key);
    bool KeyExists(const String &Key);
    bool HasSubKeys();
    // The names below the open key, cleared first.
    void GetKeyNames(TStrings *Strings);
    void GetValueNames(TStrings *Strings);

    bool ValueExists(const String &Name);
    bool DeleteValue(const String &Name);
    TRegDataType GetDataType(const String &Name);
    // The size of the value's data in bytes, or -1 when it is missing.
    int GetDataSize(const String &Name);

    // A missing value reads as ""; a value that is not text raises
    // ERegistryException "Invalid data type for 'Name'".
    String ReadString(const String &Name);
    // REG_SZ; ERegistryException "Failed to set data for 'Name'" on failure.
    void WriteString(const String &Name, const String &Value);
    void WriteExpandString(const String &Name, const String &Value);
    // A REG_DWORD; a missing value or another type raises
    // ERegistryException "Invalid data type for 'Name'".
    int ReadInteger(const String &Name);
    void WriteInteger(const String &Name, int Value);
    bool ReadBool(const String &Name) { return ReadInteger(Name) != 0; }
    void WriteBool(const String &Name, bool Value) { WriteInteger(Name, Value ? 1 : 0); }
    // The value's bytes (any type); raises when it is missing.
    std::vector<unsigned char> ReadBinaryData(const String &Name);
    void WriteBinaryData(const String &Name, const void *Buffer, int BufSize);

private:
    // The key a path is relative to, and the path's full form from the root.
    HKEY BaseKey(const String &Key, String &Relative, String &FullPath) const;
    void ChangeKey(HKEY Key, const String &Path);
    bool QueryValue(const String &Name, DWORD &Type, std::vector<unsigned char> &Data);
    void SetValue(const String &Name, DWORD Type, const void *Data, DWORD Size);

    HKEY rootKey_ = HKEY_CURRENT_USER;
    HKEY currentKey_ = nullptr;
    String currentPath_;
    REGSAM access_ = KEY_ALL_ACCESS;
};
