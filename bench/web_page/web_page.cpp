// Loads three pages in a browser tab offscreen, each in a process of its own, from the test
// HTTP server on 127.0.0.1: a page that never ends made of paragraphs of a line (no length),
// one that never ends made of paragraphs of a word (many more elements to the byte), and a
// page of 20 MB of paragraphs of a line that ends. Each runs until some seconds after it has
// come to its end (stopped, or loaded), for 60 s at most (or the seconds given as the first
// argument). For each it prints the process's peak memory, the longest time the event loop
// could not answer (also while the first 4 MiB came), and when the page was stopped or had
// loaded.
//
// web_page SECONDS PAGE loads only PAGE (endless, short or finite) in this process.

#include "HttpTestServer.h"
#include "LoopWatcher.h"
#include "ProcessMemory.h"
#include "web/BrowserTabWidget.h"
#include "web/MyWebView.h"
#include "web/NetworkAccessManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>

namespace {

// How long the loop is still watched once a page has come to its end: the document of a page
// that was stopped is freed when the reason replaces it.
const int SettleMs = 3000;

// How much of the page has come before the longest block is noted apart: the blocks grow with
// the page.
const qint64 EarlyBytes = qint64(4) << 20;

// The browser's manager, which tells how much of its answers has come.
class ArrivalWatch : public NetworkAccessManager
{
public:
    using NetworkAccessManager::NetworkAccessManager;
    std::function<void(qint64)> arrived;

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *outgoingData) override
    {
        QNetworkReply *reply = NetworkAccessManager::createRequest(op, request, outgoingData);
        connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received) {
            if (arrived)
                arrived(received);
        });
        return reply;
    }
};

struct PageFigures {
    qint64 bytesBefore = 0;
    qint64 peakBytes = 0;
    double longestEarlyBlockMs = -1;
    double longestBlockMs = 0;
    qint64 endedAfterMs = -1;
    bool stopped = false;
};

HttpTestServer::Response paragraphs(const QByteArray &title, qint64 bytes, const QByteArray &paragraph)
{
    HttpTestServer::Response page = HttpTestServer::Response::generated(
        "<html><head><title>" + title + "</title></head><body>\n", bytes, paragraph);
    page.noContentLength = bytes < 0;
    return page;
}

// Loads `url` in a tab of its own until SettleMs after the page was stopped (its title changed)
// or had loaded, or for `seconds` at most.
PageFigures loadPage(ArrivalWatch &manager, const QUrl &url, const QString &title, int seconds)
{
    auto tabs = std::make_unique<BrowserTabWidget>();
    tabs->networkManager = &manager;
    tabs->createTab();
    tabs->resize(1280, 800);
    tabs->show();
    MyWebView *view = tabs->currentWebView();

    PageFigures figures;
    figures.bytesBefore = ProcessMemory::residentBytes();
    ProcessMemory::resetPeak();
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    const auto ended = [&] {
        if (figures.endedAfterMs >= 0)
            return;
        figures.endedAfterMs = clock.elapsed();
        QTimer::singleShot(SettleMs, &loop, &QEventLoop::quit);
    };
    QObject::connect(view, &QWebView::titleChanged, &loop, [&](const QString &shown) {
        if (!shown.isEmpty() && shown != title)
            ended();
    });
    QObject::connect(view, &QWebView::loadFinished, &loop, [&] {
        if (view->title() == title)
            ended();
    });
    LoopWatcher watcher;
    manager.arrived = [&](qint64 received) {
        if (received >= EarlyBytes && figures.longestEarlyBlockMs < 0)
            figures.longestEarlyBlockMs = watcher.longestMs();
    };
    clock.start();
    view->load(url);
    loop.exec();
    figures.stopped = view->title() != title;
    figures.longestBlockMs = watcher.longestMs();
    figures.peakBytes = ProcessMemory::peakBytes();
    manager.arrived = nullptr;
    return figures;
}

void print(const char *name, const PageFigures &figures)
{
    std::printf("%s_memory_before: %lld MiB\n", name, figures.bytesBefore >> 20);
    std::printf("%s_peak_memory: %lld MiB\n", name, figures.peakBytes >> 20);
    std::printf("%s_longest_loop_block_first_%lld_mib: %.0f ms\n", name, EarlyBytes >> 20, figures.longestEarlyBlockMs);
    std::printf("%s_longest_loop_block: %.0f ms\n", name, figures.longestBlockMs);
    std::printf("%s_%s_after: %lld ms\n", name, figures.stopped ? "stopped" : "loaded", figures.endedAfterMs);
    std::printf("%s_stopped: %d bool\n", name, figures.stopped ? 1 : 0);
}

struct Page {
    const char *path;
    const char *figureName;
    QByteArray title;
    qint64 bytes;
    QByteArray paragraph;
};

const QByteArray Line("<p>One more paragraph of a page that goes on and on.</p>\n");
const std::map<QByteArray, Page> Pages = {
    {"endless", {"/endless", "web_page", "Endless", -1, Line}},
    {"short", {"/short", "web_page_short", "Endless", -1, "<p>Short.</p>\n"}},
    {"finite", {"/finite", "web_page_finite", "Finite", 20 * 1000 * 1000, Line}},
};

int loadOnePage(const Page &page, int seconds)
{
    HttpTestServer server;
    if (!server.start()) {
        std::fprintf(stderr, "server: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    server.addRoute("GET", page.path, paragraphs(page.title, page.bytes, page.paragraph));
    ArrivalWatch manager(nullptr, NetworkAccessManager::WithDiskCache);
    const PageFigures figures =
        loadPage(manager, server.url(QString::fromLatin1(page.path)), QString::fromLatin1(page.title), seconds);
    print(page.figureName, figures);
    return 0;
}

// Each page in a process of its own, so that none starts with what another left in memory.
int loadEveryPage(const QString &program, int seconds)
{
    std::printf("web_page_seconds_at_most: %d s\n", seconds);
    for (const char *name : {"endless", "short", "finite"}) {
        QProcess one;
        one.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        one.start(program, {QString::number(seconds), QString::fromLatin1(name)});
        if (!one.waitForFinished(-1) || one.exitStatus() != QProcess::NormalExit || one.exitCode() != 0) {
            std::fprintf(stderr, "page %s: %s\n", name, qPrintable(one.errorString()));
            return 1;
        }
        std::fputs(one.readAllStandardOutput().constData(), stdout);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/.config")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home.path() + QStringLiteral("/.cache")));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? QByteArray(argv[1]).toInt() : 60;
    if (argc > 2) {
        const auto page = Pages.find(QByteArray(argv[2]));
        return page == Pages.end() ? 2 : loadOnePage(page->second, seconds);
    }
    return loadEveryPage(QCoreApplication::applicationFilePath(), seconds);
}
