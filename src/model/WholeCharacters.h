#ifndef WHOLECHARACTERS_H
#define WHOLECHARACTERS_H

#include <QString>

// A text cut short to a length in UTF-16 units, between two characters as a reader sees them:
// never between the halves of a character outside the basic plane (an emoji), nor between a
// letter and the accents composed with it.
class WholeCharacters
{
public:
    // The longest start of `text` of at most `maxLength` units that ends between whole characters.
    static QString left(const QString &text, int maxLength);

private:
    WholeCharacters() = delete;
};

#endif // WHOLECHARACTERS_H
