// BinSearch: the answer to a search, a result page cut into rows by SearchPageScraper.
#include "web/BinSearch.h"

#include "web/NetworkAccessManager.h"
#include "web/SearchPageScraper.h"
#include "web/SearchResult.h"

#include <QNetworkReply>

// A refused certificate's own text comes first; other errors are described by their kind.
QString BinSearch::replyErrorText(QNetworkReply *reply) const
{
    const QString certificate = NetworkAccessManager::certificateRefusal(reply);
    if (!certificate.isEmpty())
        return certificate;
    switch (reply->error()) {
    case QNetworkReply::OperationCanceledError:  // the transfer time-out aborts the reply
    case QNetworkReply::TimeoutError:
        return tr("The server does not respond.");
    default:
        return tr("Network reply error: %1").arg(reply->errorString());
    }
}

// Works like the NZB slot: a null reply means no response, and only the pending reply counts.
void BinSearch::slotSearchNzbFinished(QNetworkReply *pReply)
{
    if (pReply && pReply != pendingSearch)
        return;
    disconnect(manager, &QNetworkAccessManager::finished, this, &BinSearch::slotSearchNzbFinished);
    if (pReply)
        readSearchAnswer(pReply);
    pendingSearch.clear();
    // pageBytes is moved out and then reassigned, so it is sure to be empty for the next search.
    const QByteArray html = std::move(pageBytes);
    pageBytes = QByteArray();
    if (!pReply) {
        errorText = tr("The server does not respond.");
        emit signalSearchFinished(true);
        return;
    }
    pReply->deleteLater();
    // Checked before the reply's error, because aborting a too-large answer also sets an error.
    if (searchAnswer.tooLarge) {
        errorText = tooLargeText(searchAnswer);
        emit signalSearchFinished(true);
        return;
    }
    // A failed request (refused, timed out, an error status) is reported as such: its body
    // is an error page, not an empty result.
    if (pReply->error() != QNetworkReply::NoError) {
        errorText = replyErrorText(pReply);
        emit signalSearchFinished(true);
        return;
    }
    if (html.isEmpty()) {
        errorText = tr("The server returned an empty page.");
        emit signalSearchFinished(true);
        return;
    }
    scrapePage(html);
}

void BinSearch::scrapePage(const QByteArray &html)
{
    const QString size = QString::number(pageSize());
    // The escaped link to the next page as it appears in the page's HTML, with min set to page
    // size times page: page 1 at 25 per page ends "&amp;min=25\">&gt;". It goes to the scraper as
    // bytes, to compare with the raw page.
    const QString nextPageLink = QStringLiteral("&amp;max=") + size + QStringLiteral("&amp;adv_age=") + ageValue()
                                 + QStringLiteral("&amp;server=") + (otherGroups ? QStringLiteral("2") : QString())
                                 + QStringLiteral("&amp;min=") + QString::number(qulonglong(pageSize()) * page)
                                 + QStringLiteral("\">&gt;");
    const SearchPageScraper::Outcome outcome =
        SearchPageScraper::scrape(html, nextPageLink.toLatin1(), results, moreResults);
    // Only a tag format error is reported. Any other outcome ends the search as a success.
    if (outcome == SearchPageScraper::Outcome::TagFormatError) {
        errorText = tr("Tag format exception in the answer");
        emit signalSearchFinished(true);
        return;
    }
    emit signalSearchFinished(false);
}
