/*
 * Cuts text to a UTF-16 length, only at grapheme boundaries.
 */
#include "model/WholeCharacters.h"

#include <QTextBoundaryFinder>

QString WholeCharacters::left(const QString &text, int maxLength)
{
    if (text.size() <= maxLength)
        return text;
    if (maxLength <= 0)
        return QString();
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    characters.setPosition(maxLength);
    // Mid-character, step back: a pair at units 9–10 with limit 10 keeps 9.
    const int end = characters.isAtBoundary() ? maxLength : characters.toPreviousBoundary();
    return text.left(qMax(0, end));
}
