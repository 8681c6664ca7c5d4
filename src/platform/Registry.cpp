/*
 * Holds registry values in one in-memory hash table, filled by SetValue and read through an opened
 * Key. Writer and readers put paths and names through the same folding, so lookups ignore case. A
 * key has no entry of its own: Open finds it only through the values stored at or below its path.
 */
#include "platform/Registry.h"

#include <QHash>

namespace Registry {
namespace {

struct Place
{
    Root root;
    QString keyPath;   // folded to lower case
    QString valueName; // folded to lower case
    bool operator==(const Place &) const = default;
};

size_t qHash(const Place &place, size_t seed = 0)
{
    return qHashMulti(seed, place.root, place.keyPath, place.valueName);
}

QHash<Place, Value> &Table()
{
    static QHash<Place, Value> table;
    return table;
}

QString Folded(const QString &text)
{
    return text.toLower();
}

} // namespace

void SetValue(Root root, const QString &keyPath, const QString &valueName, const Value &value)
{
    Table().insert({root, Folded(keyPath), Folded(valueName)}, value);
}

void Clear()
{
    Table().clear();
}

Value StringValue(const QString &text)
{
    QByteArray bytes = text.toLocal8Bit();
    // The zero byte counts towards the size: "abc" is stored as 4 bytes.
    bytes.append('\0');
    return {StringType, bytes};
}

std::optional<Key> Key::Open(Root root, const QString &keyPath)
{
    const QString path = Folded(keyPath);
    // With the backslash, a value under software\foobar does not make software\foo openable, while
    // one under software\foo\bar does.
    const QString below = path + QLatin1Char('\\');
    for (auto it = Table().cbegin(); it != Table().cend(); ++it) {
        const Place &place = it.key();
        if (place.root == root && (place.keyPath == path || place.keyPath.startsWith(below)))
            return Key(root, path);
    }
    return std::nullopt;
}

bool Key::QueryValue(const QString &valueName, quint32 &type, QByteArray &buffer, qsizetype &size) const
{
    const auto it = Table().constFind({m_root, m_keyPath, Folded(valueName)});
    if (it == Table().cend() || it->bytes.size() > size || size > buffer.size())
        return false;
    type = it->type;
    size = it->bytes.size();
    std::copy(it->bytes.cbegin(), it->bytes.cend(), buffer.begin());
    return true;
}

} // namespace Registry
