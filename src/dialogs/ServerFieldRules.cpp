/*
 * Helpers shared by the server dialogs for bounded fields, free nicknames, default ports,
 * splitting a port off an address, and the blank-password question. splitAddress handles bracketed
 * and plain addresses and passes any port text to withPortText, which checks it.
 */
#include "dialogs/ServerFieldRules.h"

#include "widgets/AppVersion.h"
#include "widgets/FrontMessageBox.h"

#include <QLineEdit>
#include <QMessageBox>

void ServerFieldRules::setBoundedText(QLineEdit *field, const QString &text, int bound)
{
    // With a bound of 256 and a stored text of 300 characters, the field takes 300, so nothing is
    // cut.
    field->setMaxLength(qMax(bound, text.size()));
    field->setText(text);
}

QString ServerFieldRules::freeNickname(const QString &address, const QStringList &taken)
{
    QStringList trimmed;
    for (const QString &nickname : taken)
        trimmed << nickname.trimmed();
    const QString base = address.trimmed();
    QString nickname = base.left(MaxNicknameLength);
    // Nicknames are compared trimmed. If "news" is taken, the result is "news (2)"; the address is
    // cut to 256 minus the suffix's length so the whole nickname stays within the bound.
    for (int number = 2; trimmed.contains(nickname); ++number) {
        const QString suffix = QStringLiteral(" (%1)").arg(number);
        nickname = base.left(MaxNicknameLength - suffix.size()) + suffix;
    }
    return nickname;
}

QString ServerFieldRules::defaultPort(bool ssl)
{
    return ssl ? QStringLiteral("563") : QStringLiteral("119");
}

namespace {

ServerFieldRules::SplitAddress withPortText(const QString &host, const QString &portText)
{
    ServerFieldRules::SplitAddress split;
    split.host = host.trimmed();
    split.portText = portText;
    // Only ASCII digits are accepted, so a sign, a blank or an empty text gives BadPort; "70000"
    // does too, being above 65535.
    bool digits = !portText.isEmpty();
    for (const QChar c : portText)
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    const uint port = digits ? portText.toUInt(&digits, 10) : 0;
    if (!digits || port < uint(ServerFieldRules::LowestPort) || port > uint(ServerFieldRules::HighestPort)) {
        split.kind = ServerFieldRules::BadPort;
        return split;
    }
    split.kind = ServerFieldRules::WithPort;
    split.port = int(port);
    return split;
}

} // namespace

ServerFieldRules::SplitAddress ServerFieldRules::splitAddress(const QString &text)
{
    const QString address = text.trimmed();
    SplitAddress split;
    split.host = address;
    if (address.startsWith(QLatin1Char('['))) {
        const int close = address.indexOf(QLatin1Char(']'));
        // With no closing bracket the whole text is the host and no port is read.
        if (close < 0)
            return split;
        const QString rest = address.mid(close + 1);
        split.host = address.mid(1, close - 1).trimmed();
        if (rest.isEmpty())
            return split;
        // Text after "]" that does not begin with ':', as in "[::1]x", is refused with "x" as its
        // portText.
        if (!rest.startsWith(QLatin1Char(':'))) {
            split.kind = BadPort;
            split.portText = rest;
            return split;
        }
        return withPortText(split.host, rest.mid(1));
    }
    const int colon = address.indexOf(QLatin1Char(':'));
    // Two or more colons without brackets make an IPv6 address, which holds no port.
    if (colon < 0 || address.indexOf(QLatin1Char(':'), colon + 1) >= 0)
        return split;
    return withPortText(address.left(colon), address.mid(colon + 1));
}

bool ServerFieldRules::hasOuterBlank(const QString &password)
{
    const QChar blank(0x20);
    // Only the space U+0020 counts; tabs and other blanks do not.
    return !password.isEmpty() && (password.front() == blank || password.back() == blank);
}

bool ServerFieldRules::askToRemoveBlanks(QWidget *dialog, const QString &text, const QString &informativeText)
{
    QMessageBox box(dialog);
    box.setWindowTitle(AppVersion::displayName());
    box.setIcon(QMessageBox::Question);
    box.setText(text);
    box.setInformativeText(informativeText);
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Ok);
    // Ok is the only answer that removes the blanks; any other result keeps the password as typed.
    return FrontMessageBox::exec(box) == QMessageBox::Ok;
}
