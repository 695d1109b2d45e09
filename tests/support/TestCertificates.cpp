/*
 * Makes TLS certificates for tests with the openssl program in a temporary folder that lives as
 * long as the object: an authority set up for `openssl ca`, and server certificates of each Kind.
 * make() must come before issue() for every kind but SelfSigned, which needs no authority;
 * makeWith does both in order. Each issue() names its files server1, server2 and so on from the
 * issued counter, and every openssl failure or missing output leaves its reason in lastError. An
 * Identity holds the PEM bytes read back from those files.
 */
#include "TestCertificates.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>

namespace {

const int OpensslTimeoutMs = 60000;
// The subjectAltName of the localhost kinds: a client connecting by address or by host name finds
// a matching entry.
const QString TestNames = QStringLiteral("IP:127.0.0.1,DNS:localhost");

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write counts as a failure, not only a failed open.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Runs openssl with `arguments`; false with `error` set when it fails.
bool runOpenssl(const QStringList &arguments, QString &error)
{
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"), arguments);
    // A time-out, a crash and a nonzero exit all fail; the message holds the subcommand, Qt's
    // process error and openssl's standard error.
    if (!openssl.waitForFinished(OpensslTimeoutMs) || openssl.exitStatus() != QProcess::NormalExit
        || openssl.exitCode() != 0) {
        error = QStringLiteral("openssl %1 failed: %2 %3")
                    .arg(arguments.value(0), openssl.errorString(), QString::fromLocal8Bit(openssl.readAllStandardError()));
        return false;
    }
    return true;
}

// A self-signed certificate with its key, for `names`, valid from now for two days.
QStringList selfSignedArguments(const QString &subject, const QString &keyPath, const QString &certificatePath)
{
    // -nodes leaves the key unencrypted, so the key PEM that readIdentity returns needs no
    // passphrase.
    return {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
            QStringLiteral("-nodes"), QStringLiteral("-subj"), subject, QStringLiteral("-days"), QStringLiteral("2"),
            QStringLiteral("-keyout"), keyPath, QStringLiteral("-out"), certificatePath};
}

} // namespace

QSslCertificate TestCertificates::Identity::certificate() const
{
    return QSslCertificate(certificatePem, QSsl::Pem);
}

QByteArray TestCertificates::Identity::sha256() const
{
    // Empty for a null identity, rather than the digest of a certificate that could not be parsed.
    return isNull() ? QByteArray() : certificate().digest(QCryptographicHash::Sha256);
}

TestCertificates::TrustedAuthority::TrustedAuthority(const QSslCertificate &authority)
    : previous(QSslConfiguration::defaultConfiguration())
{
    QSslConfiguration configuration = previous;
    // Added, not replacing: the system's authorities stay trusted beside this one.
    configuration.addCaCertificate(authority);
    QSslConfiguration::setDefaultConfiguration(configuration);
}

TestCertificates::TrustedAuthority::~TrustedAuthority()
{
    QSslConfiguration::setDefaultConfiguration(previous);
}

QString TestCertificates::path(const QString &name) const
{
    return folder.filePath(name);
}

bool TestCertificates::run(const QStringList &arguments)
{
    return runOpenssl(arguments, lastError);
}

// The authority, and what `openssl ca` needs to sign with it (a database of what it signed, a
// serial number, a policy that takes any subject).
bool TestCertificates::make()
{
    if (!folder.isValid()) {
        lastError = QStringLiteral("no temporary folder: %1").arg(folder.errorString());
        return false;
    }
    // `openssl ca` reads its database, serial file and output folder from this configuration;
    // unique_subject = no lets several certificates share /CN=localhost, and the policy asks only
    // for a common name.
    const QByteArray configuration = "[ca]\ndefault_ca = test\n"
                                     "[test]\ndir = " + folder.path().toLocal8Bit() + "\n"
                                     "database = $dir/index.txt\nserial = $dir/serial\nnew_certs_dir = $dir\n"
                                     "default_md = sha256\npolicy = any\nunique_subject = no\n"
                                     "[any]\ncommonName = supplied\n";
    // The database must exist, even empty, and the serial file holds the next serial in
    // hexadecimal, which `openssl ca` advances after each certificate it signs.
    if (!writeAll(path(QStringLiteral("ca.cnf")), configuration) || !writeAll(path(QStringLiteral("index.txt")), "")
        || !writeAll(path(QStringLiteral("serial")), "1000\n")) {
        lastError = QStringLiteral("cannot write the authority's files");
        return false;
    }
    QStringList arguments = selfSignedArguments(QStringLiteral("/CN=Tessaquill test authority"),
                                                path(QStringLiteral("ca.key")), path(QStringLiteral("ca.pem")));
    arguments << QStringLiteral("-addext") << QStringLiteral("basicConstraints=critical,CA:TRUE")
              << QStringLiteral("-addext") << QStringLiteral("keyUsage=critical,keyCertSign,cRLSign");
    if (!run(arguments))
        return false;
    // Read back from the file: an openssl run that exits well but writes nothing readable is
    // caught here.
    authorityCertificate = QSslCertificate(readAll(path(QStringLiteral("ca.pem"))), QSsl::Pem);
    if (authorityCertificate.isNull()) {
        lastError = QStringLiteral("openssl made no authority certificate");
        return false;
    }
    return true;
}

TestCertificates::Identity TestCertificates::issue(Kind kind)
{
    // Every call takes the next number, whatever its kind or outcome, so a failed issue leaves no
    // files a later one reuses.
    const QString name = QStringLiteral("server%1").arg(++issued);
    if (kind == Kind::SelfSigned) {
        QStringList arguments = selfSignedArguments(QStringLiteral("/CN=localhost"), path(name + QStringLiteral(".key")),
                                                    path(name + QStringLiteral(".pem")));
        arguments << QStringLiteral("-addext") << QStringLiteral("subjectAltName=") + TestNames;
        // SelfSigned is handled before the authority check below, since it needs none.
        return run(arguments) ? readIdentity(name) : Identity();
    }
    if (authorityCertificate.isNull()) {
        lastError = QStringLiteral("the authority was not made");
        return Identity();
    }
    const bool otherName = kind == Kind::OtherName;
    const QString subject = otherName ? QStringLiteral("/CN=news.other.example") : QStringLiteral("/CN=localhost");
    if (!run({QStringLiteral("req"), QStringLiteral("-new"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
              QStringLiteral("-nodes"), QStringLiteral("-subj"), subject, QStringLiteral("-keyout"),
              path(name + QStringLiteral(".key")), QStringLiteral("-out"), path(name + QStringLiteral(".csr"))}))
        return Identity();
    const QString names = otherName ? QStringLiteral("DNS:news.other.example") : TestNames;
    // Expired certificates are signed by the same authority, only with fixed past dates.
    return signRequest(name, names, kind == Kind::Expired) ? readIdentity(name) : Identity();
}

QList<TestCertificates::Identity> TestCertificates::makeWith(const QList<Kind> &kinds)
{
    if (!make())
        return {};
    QList<Identity> identities;
    for (Kind kind : kinds) {
        // Stops at the first failure and returns an empty list, so a caller never gets fewer
        // identities than kinds.
        identities << issue(kind);
        if (identities.last().isNull())
            return {};
    }
    return identities;
}

bool TestCertificates::signRequest(const QString &name, const QString &alternativeNames, bool expired)
{
    const QString extensions = path(name + QStringLiteral(".ext"));
    if (!writeAll(extensions, "basicConstraints = CA:FALSE\nextendedKeyUsage = serverAuth\nsubjectAltName = "
                                  + alternativeNames.toLatin1() + '\n')) {
        lastError = QStringLiteral("cannot write %1").arg(extensions);
        return false;
    }
    QStringList arguments = {QStringLiteral("ca"), QStringLiteral("-batch"), QStringLiteral("-notext"),
                             QStringLiteral("-config"), path(QStringLiteral("ca.cnf")), QStringLiteral("-cert"),
                             path(QStringLiteral("ca.pem")), QStringLiteral("-keyfile"), path(QStringLiteral("ca.key")),
                             QStringLiteral("-extfile"), extensions, QStringLiteral("-in"),
                             path(name + QStringLiteral(".csr")), QStringLiteral("-out"), path(name + QStringLiteral(".pem"))};
    // Explicit dates in the past give a certificate that a check against the current time rejects;
    // every other kind is valid for two days from now.
    if (expired)
        arguments << QStringLiteral("-startdate") << QStringLiteral("20200101000000Z") << QStringLiteral("-enddate")
                  << QStringLiteral("20200201000000Z");
    else
        arguments << QStringLiteral("-days") << QStringLiteral("2");
    return run(arguments);
}

TestCertificates::Identity TestCertificates::readIdentity(const QString &name)
{
    // A certificate that does not parse or an empty key makes the identity null.
    Identity identity{readAll(path(name + QStringLiteral(".pem"))), readAll(path(name + QStringLiteral(".key")))};
    if (identity.certificate().isNull() || identity.keyPem.isEmpty()) {
        lastError = QStringLiteral("openssl made no certificate %1").arg(name);
        return Identity();
    }
    return identity;
}

TestCertificates::Identity TestCertificates::selfSigned(QString &error)
{
    // A throwaway instance: its folder and the files in it go when this returns, while the
    // identity keeps the PEM bytes.
    TestCertificates certificates;
    if (!certificates.folder.isValid()) {
        error = QStringLiteral("no temporary folder");
        return Identity();
    }
    const Identity identity = certificates.issue(Kind::SelfSigned);
    // Empty on success, since the instance is fresh and only a failing step sets an error.
    error = certificates.lastError;
    return identity;
}

QString TestCertificates::refusalError(const QString &reasons, const QString &host)
{
    return QStringLiteral("Error: the certificate of %1 %2: nothing was sent to the server (no login, no password)")
        .arg(host, reasons);
}

QByteArray TestCertificates::sha256OfFile(const QString &pemPath)
{
    const QList<QSslCertificate> found = QSslCertificate::fromPath(pemPath, QSsl::Pem);
    // Only the first certificate of the file counts; a missing or unreadable file gives an empty
    // result.
    return found.isEmpty() ? QByteArray() : found.first().digest(QCryptographicHash::Sha256);
}
