#ifndef CAUGHTFILENAME_H
#define CAUGHTFILENAME_H

#include <QByteArray>
#include <QString>
#include <QUrl>

// The name of a file that the browser caught from a page, from two headers of the response:
// the content type (looked at first, some servers put the name there) and the content
// disposition. Reads "filename=" as a token or a quoted string and the extended form
// "filename*=charset'language'percent-encoded" (preferred when both are given), parameter names
// in any letter case. An unnamed "application/octet-stream" is "tmp.exe". The name loses every
// character that a file name cannot hold; an empty string means the file has no name.
class CaughtFileName
{
public:
    static QString fromHeaders(const QByteArray &contentType, const QByteArray &contentDisposition);
    // The name of an answer whose content type says it is an NZB file but whose headers name no
    // file: the last name of the link's path (the host's name when it has none), then the link's
    // parameters ("get_id=5.nzb" for "/get?id=5"), with ".nzb" after it unless the path ends so.
    // Nothing that may be the user's reaches it: parameters named as keys, log-ins or addresses in
    // any spelling ("apikey", "api-key", "passkey", "rsstoken", "email"...) and values that look
    // like keys (long random-looking runs, UUIDs, addresses) are left out, whatever the parameter
    // is called but for those that name the content ("id", "title"...). The parameters are cut
    // short between whole characters. Empty for any other content type.
    static QString forUnnamedNzb(const QByteArray &contentType, const QUrl &address);

    // The file name parameter of one header value, unchanged; empty when there is none.
    static QString fileNameParameter(const QByteArray &headerValue);

private:
    CaughtFileName() = delete;
};

#endif // CAUGHTFILENAME_H
