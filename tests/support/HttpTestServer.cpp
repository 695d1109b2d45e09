/*
 * Holds the routes, proxy credentials and recorded requests of a test HTTP server behind one
 * mutex. That mutex is shared by the test's thread and the listener thread, which calls respond()
 * for each request. start() and startTls() set the TLS identity and launch a listener; stop() ends
 * it and its connections. respond() records every request, refuses CONNECT and unauthenticated
 * proxy requests, then takes the newest matching route. The handler is run outside the lock, and a
 * site log-in challenge is added when the route asks for one.
 */
#include "HttpTestServer.h"

#include "HttpTestListener.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutexLocker>
#include <QThread>

namespace {

QByteArray basicCredentials(const QByteArray &user, const QByteArray &password)
{
    // This builds the value a client sends in Authorization or Proxy-Authorization.
    return "Basic " + (user + ':' + password).toBase64();
}

// Splits an origin-form or absolute-form target into its encoded path and query.
void splitTarget(const QByteArray &target, QByteArray &path, QByteArray &query)
{
    QByteArray rest = target;
    if (rest.startsWith("http://") || rest.startsWith("https://")) {
        const int slash = rest.indexOf('/', rest.indexOf("//") + 2);
        rest = slash < 0 ? QByteArray("/") : rest.mid(slash);
    }
    const int fragment = rest.indexOf('#');
    if (fragment >= 0)
        rest.truncate(fragment);
    const int mark = rest.indexOf('?');
    path = mark < 0 ? rest : rest.left(mark);
    query = mark < 0 ? QByteArray() : rest.mid(mark + 1);
}

QByteArray hostOf(const HttpTestServer::Request &request)
{
    // For an origin-form request the host comes from its Host header (see url()).
    return request.url().host().toUtf8();
}

} // namespace

HttpTestServer::Response HttpTestServer::Response::ok(const QByteArray &body, const QByteArray &contentType)
{
    Response response;
    response.body = body;
    response.headers.append(Header("Content-Type", contentType));
    return response;
}

HttpTestServer::Response HttpTestServer::Response::withStatus(int status, const QByteArray &body)
{
    Response response;
    response.status = status;
    response.body = body;
    response.headers.append(Header("Content-Type", "text/html"));
    return response;
}

HttpTestServer::Response HttpTestServer::Response::redirect(int status, const QByteArray &location)
{
    Response response;
    response.status = status;
    // The redirect carries only the Location header.
    response.headers.append(Header("Location", location));
    return response;
}

HttpTestServer::Response HttpTestServer::Response::generated(const QByteArray &body, qint64 bytes,
                                                             const QByteArray &pattern, const QByteArray &contentType)
{
    Response response = ok(body, contentType);
    response.generatedBytes = bytes;
    response.generatedPattern = pattern.isEmpty() ? QByteArray("x") : pattern;
    // A negative size means no Content-Length, which makes the connection close to end the body.
    response.noContentLength = bytes < 0;
    return response;
}

HttpTestServer::Response &HttpTestServer::Response::withHeader(const QByteArray &name, const QByteArray &value)
{
    headers.append(Header(name, value));
    // Returns itself so calls can be chained, as respond() does.
    return *this;
}

bool HttpTestServer::Request::isAbsoluteForm() const
{
    return target.startsWith("http://") || target.startsWith("https://");
}

QByteArray HttpTestServer::Request::header(const QByteArray &name) const
{
    // Names match case-insensitively, and the first match wins; an absent header and an empty one
    // both give an empty value.
    const QByteArray wanted = name.toLower();
    for (const Header &header : headers)
        if (header.first.toLower() == wanted)
            return header.second;
    return QByteArray();
}

QUrl HttpTestServer::Request::url() const
{
    if (isAbsoluteForm())
        return QUrl::fromEncoded(target);
    // An origin-form target is joined to the Host header to make a full URL.
    return QUrl::fromEncoded("http://" + header("Host") + target);
}

QByteArray HttpTestServer::Request::path() const
{
    QByteArray path, query;
    splitTarget(target, path, query);
    return path;
}

QByteArray HttpTestServer::Request::query() const
{
    QByteArray path, query;
    splitTarget(target, path, query);
    return query;
}

HttpTestServer::HttpTestServer() = default;

HttpTestServer::~HttpTestServer()
{
    stop();
}

bool HttpTestServer::start(quint16 port, bool withTls)
{
    // A running listener is stopped first, so a second start rebinds.
    stop();
    tls = withTls;
    identity = TestCertificates::Identity();
    if (tls) {
        identity = TestCertificates::selfSigned(lastError);
        // A failed certificate leaves its reason in `lastError`, and nothing listens.
        if (identity.isNull())
            return false;
    }
    return listen(port);
}

bool HttpTestServer::startTls(const TestCertificates::Identity &shown, quint16 port)
{
    stop();
    tls = true;
    identity = shown;
    return listen(port);
}

bool HttpTestServer::listen(quint16 port)
{
    listener = std::make_unique<HttpTestListener>(this, port);
    if (!listener->startListening(listenPort, lastError)) {
        // run() has already returned by this point; waiting lets the thread end before its object
        // is destroyed.
        listener->wait();
        listener.reset();
        return false;
    }
    return true;
}

void HttpTestServer::stop()
{
    if (!listener)
        return;
    // quit() ends exec() in the listener thread; wait() comes before reset() so the connections
    // are deleted in their own thread.
    listener->quit();
    listener->wait();
    listener.reset();
}

QUrl HttpTestServer::url(const QString &pathAndQuery) const
{
    return QUrl(QStringLiteral("%1://127.0.0.1:%2%3")
                    .arg(tls ? QStringLiteral("https") : QStringLiteral("http"))
                    .arg(listenPort)
                    .arg(pathAndQuery));
}

void HttpTestServer::addRoute(const QByteArray &method, const QString &target, const Response &response)
{
    QMutexLocker lock(&mutex);
    // Routes are prepended, and respond() takes the first match, so the newest route overrides
    // older ones.
    routes.prepend(Route{method, target, response, Handler()});
}

void HttpTestServer::addHandler(const QByteArray &method, const QString &target, const Handler &handler)
{
    QMutexLocker lock(&mutex);
    routes.prepend(Route{method, target, Response(), handler});
}

void HttpTestServer::clearRoutes()
{
    QMutexLocker lock(&mutex);
    routes.clear();
}

void HttpTestServer::setProxyCredentials(const QByteArray &user, const QByteArray &password)
{
    QMutexLocker lock(&mutex);
    proxyUser = user;
    proxyPassword = password;
}

QList<HttpTestServer::Request> HttpTestServer::requests() const
{
    QMutexLocker lock(&mutex);
    return received;
}

int HttpTestServer::requestCount() const
{
    QMutexLocker lock(&mutex);
    return received.size();
}

void HttpTestServer::clearRequests()
{
    QMutexLocker lock(&mutex);
    received.clear();
}

bool HttpTestServer::waitForRequests(int count, int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    while (requestCount() < count) {
        if (deadline.hasExpired())
            return false;
        // Events are processed between polls so the test thread's own objects keep working while
        // requests arrive on the listener thread.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}

int HttpTestServer::connectionCount() const
{
    QMutexLocker lock(&mutex);
    return connections;
}

int HttpTestServer::newConnectionId()
{
    QMutexLocker lock(&mutex);
    // Ids start at 1, and the count equals the number of connections ever opened.
    return ++connections;
}

bool HttpTestServer::isConnectionClosed(int id) const
{
    QMutexLocker lock(&mutex);
    return closedConnections.contains(id);
}

void HttpTestServer::connectionClosed(int id)
{
    QMutexLocker lock(&mutex);
    closedConnections.append(id);
}

bool HttpTestServer::routeMatches(const Route &route, const Request &request) const
{
    // An empty or "*" method matches any method, and a target of "*" matches any request.
    if (!route.method.isEmpty() && route.method != "*" && route.method != request.method)
        return false;
    if (route.target == QLatin1String("*"))
        return true;
    QByteArray target = route.target.toUtf8();
    if (target.startsWith("http://") || target.startsWith("https://")) {
        if (QUrl::fromEncoded(target).host().toUtf8() != hostOf(request))
            return false;
    }
    QByteArray path, query;
    splitTarget(target, path, query);
    if (path != request.path())
        return false;
    // The query is compared only when the route has one: "/f" matches "/f?x=1", but "/f?x=1" does
    // not match "/f?x=2".
    return !target.contains('?') || query == request.query();
}

bool HttpTestServer::proxyRefuses(const Request &request) const
{
    // Only absolute-form requests, as sent to a proxy, are checked, and only once credentials are
    // set.
    return request.isAbsoluteForm() && !(proxyUser.isEmpty() && proxyPassword.isEmpty())
           && request.header("Proxy-Authorization") != basicCredentials(proxyUser, proxyPassword);
}

HttpTestServer::Response HttpTestServer::siteChallengeOr(const Request &request, const Response &response)
{
    // Site credentials travel with the chosen response; a mismatch yields a 401 with the
    // response's realm in place of it.
    if (!(response.siteUser.isEmpty() && response.sitePassword.isEmpty())
        && request.header("Authorization") != basicCredentials(response.siteUser, response.sitePassword)) {
        return Response::withStatus(401, "<html>Log-in required</html>")
            .withHeader("WWW-Authenticate", "Basic realm=\"" + response.siteRealm + '"');
    }
    return response;
}

HttpTestServer::Response HttpTestServer::respond(const Request &request)
{
    Route chosen;
    bool found = false;
    {
        QMutexLocker lock(&mutex);
        // Every request is recorded, including those refused below.
        received.append(request);
        if (request.method == "CONNECT")
            return Response::withStatus(501, "<html>No tunnels here</html>");
        // The proxy is checked before anything else, as a real proxy would.
        if (proxyRefuses(request)) {
            return Response::withStatus(407, "<html>Proxy log-in required</html>")
                .withHeader("Proxy-Authenticate", "Basic realm=\"Test proxy\"");
        }
        for (const Route &route : qAsConst(routes)) {
            if (routeMatches(route, request)) {
                // The route is copied so its handler can be called after the lock is released.
                chosen = route;
                found = true;
                break;
            }
        }
    }
    if (!found)
        return Response::withStatus(404, "<html>No route for " + request.target + "</html>");
    // A handler runs outside the lock, so it may use the server's own calls.
    return siteChallengeOr(request, chosen.handler ? chosen.handler(request) : chosen.response);
}
