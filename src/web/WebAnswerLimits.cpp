#include "web/WebAnswerLimits.h"

#include <QNetworkReply>
#include <QTimer>
#include <QVariant>

#include <memory>
#include <utility>

namespace {

// The bound of stopPast, kept on the reply so that liftBound can take it off; Stopping once
// the reply has been aborted.
const char BoundProperty[] = "tessaquillAnswerBound";
const qint64 Stopping = -1;

// Follows the reader of a reply. After every readyRead(), once the reader has read, runs
// `afterRead` with what the reader left unread; when the event loop runs while the reader is
// still at its reading (it opened a dialog from there), runs `held`. The browser connects its
// reading to readyRead() only when the first one comes: the follower connects its second half
// once the request has been handed to its reader, and anew after each run, so that it stays the
// last to hear the signal.
class ReaderFollower : public QObject
{
public:
    ReaderFollower(QNetworkReply *reply, std::function<void(qint64)> afterRead, std::function<void()> held = {})
        : QObject(reply)
        , reply(reply)
        , afterRead(std::move(afterRead))
        , held(std::move(held))
    {
        connect(reply, &QNetworkReply::readyRead, this, &ReaderFollower::readerIsToRead);
        QTimer::singleShot(0, this, [this] { follow(); });
    }

private:
    void follow() { connection = connect(reply, &QNetworkReply::readyRead, this, &ReaderFollower::readerHasRead); }
    void readerIsToRead()
    {
        if (!connection || !held)
            return;
        ++reading;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (reading > 0)
                    held();
            },
            Qt::QueuedConnection);
    }
    void readerHasRead()
    {
        disconnect(connection);
        follow();
        reading = qMax(0, reading - 1);
        afterRead(reply->bytesAvailable());
    }

    QNetworkReply *reply;
    std::function<void(qint64)> afterRead;
    std::function<void()> held;
    QMetaObject::Connection connection;
    int reading = 0;
};

} // namespace

// The limit reaches the network thread only once the request has started there, which for a
// POST is after post() has returned: it is given again once that start has run, and when the
// answer's headers come, before its body.
void WebAnswerLimits::limitReadBuffer(QNetworkReply *reply, qint64 bytes)
{
    const auto limit = [reply, bytes] { reply->setReadBufferSize(bytes); };
    limit();
    QTimer::singleShot(0, reply, limit);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, limit);
}

// Qt reports the progress of a transfer at most every 100 ms, in which a local server sends
// tens of megabytes: what arrives is counted at every readyRead() too, from what the reply
// holds beyond what its reader left unread after the previous one. The reply is aborted at
// once, before its reader takes the piece that went past the bound.
void WebAnswerLimits::stopPast(QNetworkReply *reply, qint64 bytes, const std::function<void()> &stopped)
{
    reply->setProperty(BoundProperty, bytes);
    struct Count {
        qint64 received = 0;
        qint64 leftUnread = 0;
    };
    const auto count = std::make_shared<Count>();
    const auto check = [reply, stopped](qint64 received) {
        const QVariant bound = reply->property(BoundProperty);
        if (!bound.isValid() || bound.toLongLong() == Stopping || received <= bound.toLongLong())
            return;
        reply->setProperty(BoundProperty, Stopping);
        stopped();
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, count, check] {
        count->received += qMax<qint64>(0, reply->bytesAvailable() - count->leftUnread);
        check(count->received);
    });
    new ReaderFollower(reply, [count](qint64 leftUnread) { count->leftUnread = leftUnread; });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [count, check](qint64 received, qint64 total) {
        count->received = qMax(count->received, received);
        check(qMax(count->received, total));
    });
}

// The browser takes all that has come at every readyRead() and lays it out before it returns:
// a read buffer of a step holds each of those turns to a step. A page whose loading waits (a
// script's dialog is open) leaves what it was given unread, or has not even returned from its
// reading, and its transfer stops once the step is full: when the page has waited for half the
// transfer time-out, the buffer gets the room of a page, so that the transfer goes on instead
// of running into the time-out, until the page reads again. (A page waits for a moment at its
// start too, which must not open the room.) The buffer is the reader's again once the bound is
// lifted.
void WebAnswerLimits::feedInSteps(QNetworkReply *reply, int transferTimeoutMs)
{
    limitReadBuffer(reply, ReadBufferBytes);
    if (transferTimeoutMs <= 0)
        return;
    auto *waited = new QTimer(reply);
    waited->setSingleShot(true);
    waited->setInterval(transferTimeoutMs / 2);
    const auto bounded = [reply] { return reply->property(BoundProperty).isValid(); };
    QObject::connect(waited, &QTimer::timeout, reply, [reply, bounded] {
        if (!bounded())
            return;
        reply->setReadBufferSize(PageReadBufferBytes);
        resumeTransfer(reply);
    });
    const auto readerWaits = [reply, waited] {
        if (!waited->isActive() && reply->readBufferSize() < PageReadBufferBytes)
            waited->start();
    };
    new ReaderFollower(
        reply,
        [reply, waited, bounded, readerWaits](qint64 leftUnread) {
            if (leftUnread > 0) {
                readerWaits();
                return;
            }
            waited->stop();
            if (bounded() && reply->readBufferSize() != ReadBufferBytes)
                reply->setReadBufferSize(ReadBufferBytes);
        },
        readerWaits);
}

// Qt's transfer of a reply waits while what it has handed over fills the read buffer, and counts
// that as read only once the reader asks for more than the reply holds: a larger buffer alone
// does not wake a transfer that waits. A peek past the end asks for more and takes nothing.
void WebAnswerLimits::resumeTransfer(QNetworkReply *reply)
{
    reply->peek(reply->bytesAvailable() + 1);
}

void WebAnswerLimits::liftBound(QNetworkReply *reply)
{
    reply->setProperty(BoundProperty, QVariant());
}
