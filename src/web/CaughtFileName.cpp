#include "web/CaughtFileName.h"

#include "engine/NntpSegmentDecoder.h"
#include "model/WholeCharacters.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <QTextCodec>

namespace {

// Header values are bytes: UTF-8 when they are valid UTF-8, Latin-1 otherwise.
QString headerText(const QByteArray &bytes)
{
    QTextCodec::ConverterState state;
    const QString text = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    return state.invalidChars == 0 ? text : QString::fromLatin1(bytes);
}

// The value at `position`: a quoted string (with its backslash escapes) or a token up to ';'.
QByteArray parameterValue(const QByteArray &header, int position)
{
    while (position < header.size() && (header.at(position) == ' ' || header.at(position) == '\t'))
        ++position;
    if (position < header.size() && header.at(position) == '"') {
        QByteArray value;
        for (int i = position + 1; i < header.size(); ++i) {
            const char c = header.at(i);
            if (c == '"')
                break;
            if (c == '\\' && i + 1 < header.size())
                value += header.at(++i);
            else
                value += c;
        }
        return value;
    }
    const int end = header.indexOf(';', position);
    return header.mid(position, end < 0 ? -1 : end - position).trimmed();
}

// The value of parameter `name` (lower case), its name in any letter case; `found` says
// whether the parameter was there at all.
QByteArray parameter(const QByteArray &header, const QByteArray &name, bool *found)
{
    const QByteArray lower = header.toLower();
    for (int at = lower.indexOf(name); at >= 0; at = lower.indexOf(name, at + 1)) {
        // A parameter name starts the value or follows a ';' (blanks between).
        int before = at - 1;
        while (before >= 0 && (lower.at(before) == ' ' || lower.at(before) == '\t'))
            --before;
        if (before >= 0 && lower.at(before) != ';')
            continue;
        int equals = at + name.size();
        while (equals < lower.size() && (lower.at(equals) == ' ' || lower.at(equals) == '\t'))
            ++equals;
        if (equals >= lower.size() || lower.at(equals) != '=')
            continue;
        *found = true;
        return parameterValue(header, equals + 1);
    }
    *found = false;
    return QByteArray();
}

// "charset'language'percent-encoded" of the extended form; empty for a charset we cannot read.
QString extendedValue(const QByteArray &value)
{
    const int first = value.indexOf('\'');
    const int second = first < 0 ? -1 : value.indexOf('\'', first + 1);
    if (second < 0)
        return QString();
    const QByteArray charset = value.left(first).trimmed().toLower();
    const QByteArray bytes = QByteArray::fromPercentEncoding(value.mid(second + 1));
    if (charset == "utf-8")
        return QString::fromUtf8(bytes);
    if (charset == "iso-8859-1")
        return QString::fromLatin1(bytes);
    return QString();
}

QString withoutUnsafeCharacters(const QString &name)
{
    QString safe = NntpSegmentDecoder::sanitizeFileName(name);
    for (int i = safe.size() - 1; i >= 0; --i) {
        if (safe.at(i).category() == QChar::Other_Control)
            safe.remove(i, 1);
    }
    if (safe == QLatin1String(".") || safe == QLatin1String(".."))
        return QString();
    return safe;
}

// A parameter of a link, decoded: "key=value", or a lone value (its key empty).
struct LinkParameter {
    QString key;
    QString value;
};

QString percentDecoded(const QString &encoded)
{
    return QUrl::fromPercentEncoding(encoded.toUtf8());
}

// The parameters of an encoded text, separated by '&' or ';' (servers take either between the
// parameters of a query, and both follow a name of a path: "x.nzb&r=...", "get;jsessionid=...").
QList<LinkParameter> parametersOf(const QString &encoded)
{
    static const QRegularExpression separator(QStringLiteral("[&;]"));
    QList<LinkParameter> parameters;
    for (const QString &piece : encoded.split(separator, Qt::SkipEmptyParts)) {
        const int equals = piece.indexOf(QLatin1Char('='));
        if (equals < 0)
            parameters.append({QString(), percentDecoded(piece)});
        else
            parameters.append({percentDecoded(piece.left(equals)), percentDecoded(piece.mid(equals + 1))});
    }
    return parameters;
}

// A parameter's name in lower-case letters and digits alone: "API_KEY", "api-key" and "ApiKey"
// are one name.
QString plainName(const QString &key)
{
    QString plain;
    for (const QChar c : key) {
        if (c.isLetterOrNumber())
            plain += c.toLower();
    }
    return plain;
}

// Parameters that name the content (an indexer's id of the NZB, its title): their values stay,
// random as an id may look.
bool namesTheContent(const QString &plainKey)
{
    static const QStringList names{QStringLiteral("id"),       QStringLiteral("guid"),    QStringLiteral("nzb"),
                                   QStringLiteral("nzbid"),    QStringLiteral("title"),   QStringLiteral("name"),
                                   QStringLiteral("file"),     QStringLiteral("filename"), QStringLiteral("release"),
                                   QStringLiteral("author")};
    return names.contains(plainKey);
}

// Parameters that hold a key, a log-in or something of the user's, in any spelling: an indexer's
// "apikey", "i" and "r", a site's "passkey" or "rsstoken", a session's "PHPSESSID", a signed
// link's "X-Amz-Signature"...
bool namesAKey(const QString &plainKey)
{
    static const QStringList names{QStringLiteral("i"),  QStringLiteral("r"),   QStringLiteral("u"),
                                   QStringLiteral("p"),  QStringLiteral("k"),   QStringLiteral("h"),
                                   QStringLiteral("ip"), QStringLiteral("pw"),  QStringLiteral("uid"),
                                   QStringLiteral("sid"), QStringLiteral("code"), QStringLiteral("ticket")};
    static const QStringList parts{QStringLiteral("key"),     QStringLiteral("token"),      QStringLiteral("pass"),
                                   QStringLiteral("pwd"),     QStringLiteral("secret"),     QStringLiteral("session"),
                                   QStringLiteral("sessid"),  QStringLiteral("sig"),        QStringLiteral("auth"),
                                   QStringLiteral("cookie"),  QStringLiteral("credential"), QStringLiteral("login"),
                                   QStringLiteral("user"),    QStringLiteral("mail"),       QStringLiteral("hash"),
                                   QStringLiteral("account"), QStringLiteral("member"),     QStringLiteral("nonce")};
    if (names.contains(plainKey))
        return true;
    for (const QString &part : parts) {
        if (plainKey.contains(part))
            return true;
    }
    return false;
}

// Whether a run of letters and digits is one that words and numbers do not make: 32 or more of
// them, 12 or more mixing letters and digits, or 16 or more letters of both cases with more
// capitals inside than a few words written together have ("TheBigBangTheory" stays).
bool isRandomLooking(const QString &run)
{
    constexpr int kLongest = 32;
    constexpr int kLongestMixed = 12;
    constexpr int kLongestOfBothCases = 16;
    constexpr int kMostCapitalsInside = 3;
    if (run.size() >= kLongest)
        return true;
    bool digit = false;
    bool letter = false;
    bool lower = false;
    int capitalsInside = 0;
    for (int i = 0; i < run.size(); ++i) {
        const QChar c = run.at(i);
        digit = digit || c.isDigit();
        letter = letter || c.isLetter();
        lower = lower || c.isLower();
        if (c.isUpper() && i > 0 && run.at(i - 1).isLetter())
            ++capitalsInside;
    }
    return (run.size() >= kLongestMixed && digit && letter)
           || (run.size() >= kLongestOfBothCases && lower && capitalsInside > kMostCapitalsInside);
}

// Whether a value may be a key or name the user: an address, a UUID, or a random-looking run of
// the signs keys are written with (letters, digits, and base64's '+', '/' and '=').
bool mayBeAKey(const QString &value)
{
    static const QRegularExpression uuid(QStringLiteral("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression run(QStringLiteral("[A-Za-z0-9+/=]+"));
    if (value.contains(QLatin1Char('@')) || uuid.match(value).hasMatch())
        return true;
    for (QRegularExpressionMatchIterator runs = run.globalMatch(value); runs.hasNext();) {
        if (isRandomLooking(runs.next().captured()))
            return true;
    }
    return false;
}

// Parameters that stay out of a name that becomes a folder's: a key, a log-in, the user's address.
bool isLeftOut(const LinkParameter &parameter)
{
    const QString key = plainName(parameter.key);
    if (namesTheContent(key))
        return parameter.value.contains(QLatin1Char('@'));
    return namesAKey(key) || mayBeAKey(parameter.key) || mayBeAKey(parameter.value);
}

// A name of a link's path, decoded, and the parameters that follow it inside that name: from the
// first '&' or ';' that starts a "key=value" ("x.nzb&i=1&r=...", "get;jsessionid=...").
struct PathName {
    QString name;
    QList<LinkParameter> parameters;
};

PathName pathName(const QString &encoded)
{
    static const QRegularExpression parametersStart(QStringLiteral("[&;][^&;=]*="));
    const QRegularExpressionMatch start = parametersStart.match(encoded);
    if (!start.hasMatch())
        return {percentDecoded(encoded), {}};
    return {percentDecoded(encoded.left(start.capturedStart())), parametersOf(encoded.mid(start.capturedStart()))};
}

bool isNzbFileName(const QString &name)
{
    return name.endsWith(QLatin1String(".nzb"), Qt::CaseInsensitive);
}

// The name of the link's path that the file is named after: its last name, the parameters after
// it going to `parameters`. A last name that may be a key ("/download/12345/<passkey>") gives way
// to the nearest name before it that may not be one; a name ending in ".nzb" is the file's own
// ("/getnzb/<id>.nzb"). Empty when the path ends in '/' or holds no such name.
QString nameInPath(const QUrl &address, QList<LinkParameter> *parameters)
{
    QStringList names = address.path(QUrl::FullyEncoded).split(QLatin1Char('/'));
    const PathName last = pathName(names.takeLast());
    *parameters = last.parameters;
    const QString name = withoutUnsafeCharacters(last.name);
    const bool isTheFilesOwn = isNzbFileName(name) && !name.contains(QLatin1Char('@'));
    if (name.isEmpty() || isTheFilesOwn || !mayBeAKey(name))
        return name;
    while (!names.isEmpty()) {
        const QString before = withoutUnsafeCharacters(pathName(names.takeLast()).name);
        if (!before.isEmpty() && !mayBeAKey(before))
            return before;
    }
    return QString();
}

// What tells two links of one path apart ("/get?id=5", "/get?id=6"): their parameters, decoded,
// as "key=value" joined by '_', without those that may be the user's, cut short; empty when none.
QString parametersInName(const QList<LinkParameter> &parameters)
{
    constexpr int kLongest = 64;
    QStringList parts;
    for (const LinkParameter &parameter : parameters) {
        if (isLeftOut(parameter))
            continue;
        if (parameter.key.isEmpty())
            parts << parameter.value;
        else
            parts << (parameter.value.isEmpty() ? parameter.key : parameter.key + QLatin1Char('=') + parameter.value);
    }
    return WholeCharacters::left(withoutUnsafeCharacters(parts.join(QLatin1Char('_'))), kLongest);
}

} // namespace

QString CaughtFileName::fileNameParameter(const QByteArray &headerValue)
{
    const int nul = headerValue.indexOf('\0');
    const QByteArray header = nul < 0 ? headerValue : headerValue.left(nul);
    bool found = false;
    const QByteArray extended = parameter(header, "filename*", &found);
    if (found) {
        const QString name = extendedValue(extended);
        if (!name.isEmpty())
            return name;
    }
    return headerText(parameter(header, "filename", &found));
}

QString CaughtFileName::forUnnamedNzb(const QByteArray &contentType, const QUrl &address)
{
    const QByteArray type = contentType.split(';').first().trimmed().toLower();
    if (type != "application/x-nzb" && type != "application/nzb")
        return QString();
    QList<LinkParameter> parameters;
    QString name = nameInPath(address, &parameters);
    if (name.isEmpty())
        name = withoutUnsafeCharacters(address.host());
    QString suffix = QStringLiteral(".nzb");
    if (isNzbFileName(name)) {
        suffix = name.right(suffix.size());
        name.chop(suffix.size());
    }
    parameters += parametersOf(address.query(QUrl::FullyEncoded));
    const QString inName = parametersInName(parameters);
    return (inName.isEmpty() ? name : name + QLatin1Char('_') + inName) + suffix;
}

QString CaughtFileName::fromHeaders(const QByteArray &contentType, const QByteArray &contentDisposition)
{
    QString name = fileNameParameter(contentType);
    if (name.isEmpty())
        name = fileNameParameter(contentDisposition);
    if (name.isEmpty() && contentType.toLower().contains("application/octet-stream"))
        name = QStringLiteral("tmp.exe");
    return withoutUnsafeCharacters(name);
}
