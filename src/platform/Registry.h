#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The few Windows registry values the program reads, kept in a table of
// (root, key path, value name) to (type, bytes). Nothing is stored on disk:
// the start-up puts in what this machine offers, and tests fill it
// themselves. Key paths and value names match without regard to case, as
// in the Windows registry.
namespace Registry {

using Root = quint32;
inline constexpr Root LocalMachine = 0x80000002u; // HKEY_LOCAL_MACHINE

// Value types as the registry numbers them.
inline constexpr quint32 StringType = 1;     // REG_SZ, with its terminating zero byte
inline constexpr quint32 DoubleWordType = 4; // REG_DWORD, four bytes, lowest first

struct Value
{
    quint32 type = 0;
    QByteArray bytes;
};

void SetValue(Root root, const QString &keyPath, const QString &valueName, const Value &value);
void Clear();

// A string value as the registry stores it: the text in the system's
// 8-bit encoding followed by one zero byte.
Value StringValue(const QString &text);

// An open key, read as the registry's own functions read it.
class Key
{
public:
    // Empty when no value lies at or below the path.
    static std::optional<Key> Open(Root root, const QString &keyPath);

    // Copies the value into `buffer`, which offers `size` bytes, and sets
    // `size` to the number of bytes written. Fails, writing nothing, when
    // the value is missing or longer than the bytes offered.
    bool QueryValue(const QString &valueName, quint32 &type, QByteArray &buffer, qsizetype &size) const;

private:
    Key(Root root, QString keyPath) : m_root(root), m_keyPath(std::move(keyPath)) {}
    Root m_root;
    QString m_keyPath;
};

} // namespace Registry
