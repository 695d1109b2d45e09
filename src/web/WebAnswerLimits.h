#ifndef WEBANSWERLIMITS_H
#define WEBANSWERLIMITS_H

#include "model/NzbParser.h"

#include <QtGlobal>

#include <functional>

class QNetworkReply;

// How much the program takes from a web server: the largest NZB file, search page and page of
// the browser it accepts (far above real ones), and the read buffer of a transfer, which holds
// a fast server back instead of letting its answer pile up in memory faster than the window
// takes it.
class WebAnswerLimits
{
public:
    // An NZB file fetched from the search service or caught by the browser: no larger than the
    // NZB reader takes.
    static constexpr qint64 MaxNzbBytes = NzbParser::MaxFileBytes;
    // One result page of the search service.
    static constexpr qint64 MaxSearchPageBytes = qint64(16) << 20;
    // One answer that a page of the browser reads: the page itself, one of its frames, a
    // request of its scripts. The browser holds such an answer, and what it builds of it, in
    // memory.
    static constexpr qint64 MaxPageBytes = qint64(24) << 20;
    // The read buffer of an answer that the program reads itself (a search, an NZB fetch, a
    // download) and the step in which a page is fed; the larger one of every other answer, and
    // of a page while it has stopped reading for a while (a script's dialog), since a full
    // buffer would then run into the transfer time-out. A smaller step shortens the waits of a
    // page of many small elements only while it is small: as the steps come the page lays out
    // and draws itself whole, which takes longer than reading a step once it holds some
    // hundred thousand elements, and more steps bring more of those (in steps of 256 KiB a page
    // of 20 MB took two to three times as long, bench/web_page).
    static constexpr qint64 ReadBufferBytes = qint64(1) << 20;
    static constexpr qint64 PageReadBufferBytes = qint64(16) << 20;

    static constexpr qint64 mebibytes(qint64 bytes) { return bytes >> 20; }

    // Gives `reply` a read buffer of `bytes`, so that its transfer waits while it is full.
    static void limitReadBuffer(QNetworkReply *reply, qint64 bytes = ReadBufferBytes);

    // Once `reply` has received or announced more than `bytes`, calls `stopped` (which may end
    // the reply's reading already) and aborts it, unless the bound has been lifted.
    static void stopPast(QNetworkReply *reply, qint64 bytes, const std::function<void()> &stopped);
    // Gives an answer of stopPast to its reader in steps of ReadBufferBytes at most, so that a
    // reader that takes all that has come at once (a page) is not held for long by a fast
    // server; once the reader has left what it was given unread for half the transfer time-out
    // of the answer, the answer has the room of PageReadBufferBytes besides until the reader
    // reads again (without a time-out, a transfer may wait as long as its reader).
    static void feedInSteps(QNetworkReply *reply, int transferTimeoutMs);
    // Takes the bound of stopPast, and the steps of feedInSteps, off `reply`: whoever reads it
    // now bounds it themselves.
    static void liftBound(QNetworkReply *reply);

private:
    WebAnswerLimits() = delete;

    static void resumeTransfer(QNetworkReply *reply);
};

#endif // WEBANSWERLIMITS_H
