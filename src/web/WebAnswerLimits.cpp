#include "web/WebAnswerLimits.h"

#include <QNetworkReply>
#include <QTimer>
#include <QVariant>

#include <memory>

namespace {

// The bound of stopPast, kept on the reply so that liftBound can take it off; Stopping once
// the reply has been aborted.
const char BoundProperty[] = "tessaquillAnswerBound";
const qint64 Stopping = -1;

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
    // Connected once the reader has connected its own: runs after the reader has read.
    QTimer::singleShot(0, reply, [reply, count] {
        QObject::connect(reply, &QNetworkReply::readyRead, reply,
                         [reply, count] { count->leftUnread = reply->bytesAvailable(); });
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [count, check](qint64 received, qint64 total) {
        count->received = qMax(count->received, received);
        check(qMax(count->received, total));
    });
}

void WebAnswerLimits::liftBound(QNetworkReply *reply)
{
    reply->setProperty(BoundProperty, QVariant());
}
