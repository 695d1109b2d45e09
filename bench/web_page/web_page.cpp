// Loads a page that never ends (paragraphs without end, no length) in a browser tab, offscreen,
// for 40 s (or the seconds given as the first argument), and prints the process's peak memory,
// the longest time the event loop could not answer, and whether and when the page was stopped.

#include "HttpTestServer.h"
#include "LoopWatcher.h"
#include "ProcessMemory.h"
#include "web/BrowserTabWidget.h"
#include "web/MyWebView.h"
#include "web/NetworkAccessManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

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
    const int seconds = argc > 1 ? QByteArray(argv[1]).toInt() : 40;

    HttpTestServer server;
    if (!server.start()) {
        std::fprintf(stderr, "server: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    HttpTestServer::Response endless = HttpTestServer::Response::generated(
        "<html><head><title>Endless</title></head><body>\n", -1,
        "<p>One more paragraph of a page that goes on and on.</p>\n");
    endless.noContentLength = true;
    server.addRoute("GET", "/endless", endless);

    NetworkAccessManager manager(nullptr, NetworkAccessManager::WithDiskCache);
    BrowserTabWidget tabs;
    tabs.networkManager = &manager;
    tabs.createTab();
    tabs.resize(1280, 800);
    tabs.show();

    const qint64 before = ProcessMemory::residentBytes();
    ProcessMemory::resetPeak();
    LoopWatcher watcher;
    QElapsedTimer clock;
    qint64 stoppedAfterMs = -1;
    QObject::connect(tabs.currentWebView(), &QWebView::titleChanged, [&](const QString &title) {
        if (stoppedAfterMs < 0 && !title.isEmpty() && title != QLatin1String("Endless"))
            stoppedAfterMs = clock.elapsed();
    });
    clock.start();
    tabs.currentWebView()->load(server.url(QStringLiteral("/endless")));
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    app.exec();

    const bool stopped = tabs.currentWebView()->title() != QLatin1String("Endless");
    std::printf("web_page_seconds: %d s\n", seconds);
    std::printf("web_page_memory_before: %lld MiB\n", before >> 20);
    std::printf("web_page_peak_memory: %lld MiB\n", ProcessMemory::peakBytes() >> 20);
    std::printf("web_page_longest_loop_block: %.0f ms\n", watcher.longestMs());
    std::printf("web_page_stopped_after: %lld ms\n", stoppedAfterMs);
    std::printf("web_page_stopped: %d bool\n", stopped ? 1 : 0);
    return 0;
}
