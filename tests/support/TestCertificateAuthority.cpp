/*
 * Makes a throwaway certificate authority with the openssl program in a temporary folder and signs
 * server certificates with it. create() must run first: it makes the folder that every path and
 * issue() depend on, and each issue() numbers its files from issuedCount so earlier certificates
 * stay untouched. Every openssl run goes through runOpenssl, which leaves the reason of a failure
 * in lastError.
 */
#include "TestCertificateAuthority.h"

#include <QFile>
#include <QHostAddress>
#include <QProcess>

TestCertificateAuthority::Trust::Trust(const TestCertificateAuthority &authority)
    : before(QSslConfiguration::defaultConfiguration())
{
    // The copy keeps every other setting of the earlier default; only its CA list is replaced, so
    // the system's authorities are not trusted while this lives.
    QSslConfiguration trusting = before;
    trusting.setCaCertificates({authority.certificate()});
    QSslConfiguration::setDefaultConfiguration(trusting);
}

TestCertificateAuthority::Trust::~Trust()
{
    QSslConfiguration::setDefaultConfiguration(before);
}

bool TestCertificateAuthority::create()
{
    // A new folder on each call: calling create() again drops the previous folder, and with it the
    // earlier key and issued files.
    folder = std::make_unique<QTemporaryDir>();
    if (!folder->isValid()) {
        lastError = folder->errorString();
        return false;
    }
    // One req -x509 run makes an unencrypted key (-nodes) and a self-signed certificate valid for
    // two days, marked as a CA allowed to sign certificates.
    return runOpenssl({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=Tessaquill Test Authority"), QStringLiteral("-days"), QStringLiteral("2"),
                       QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE"),
                       QStringLiteral("-addext"), QStringLiteral("keyUsage=critical,keyCertSign,cRLSign"),
                       QStringLiteral("-keyout"), keyPath(), QStringLiteral("-out"), certificatePath()});
}

QString TestCertificateAuthority::certificatePath() const
{
    // Empty until create() has made the folder.
    return folder ? folder->filePath(QStringLiteral("authority.pem")) : QString();
}

QString TestCertificateAuthority::keyPath() const
{
    return folder ? folder->filePath(QStringLiteral("authority.key")) : QString();
}

QSslCertificate TestCertificateAuthority::certificate() const
{
    // Reads the PEM file anew on each call; a null certificate when it is missing or unreadable.
    const QList<QSslCertificate> found = QSslCertificate::fromPath(certificatePath());
    return found.value(0);
}

bool TestCertificateAuthority::issue(const QString &name, Issued &issued)
{
    if (!folder) {
        lastError = QStringLiteral("the authority was not created");
        return false;
    }
    // The pre-increment names the first certificate issued-1, the second issued-2, so one issue
    // never overwrites another's files.
    const QString base = folder->filePath(QStringLiteral("issued-%1").arg(++issuedCount));
    issued.certificatePath = base + QStringLiteral(".pem");
    issued.keyPath = base + QStringLiteral(".key");
    const QString request = base + QStringLiteral(".csr");
    const QString extensions = base + QStringLiteral(".ext");
    QFile extensionFile(extensions);
    const QString alternative = QHostAddress(name).isNull() ? QStringLiteral("DNS:") : QStringLiteral("IP:");
    if (!extensionFile.open(QIODevice::WriteOnly)
        || extensionFile.write(("subjectAltName=" + alternative + name + "\nbasicConstraints=CA:FALSE\n"
                                "extendedKeyUsage=serverAuth\n").toUtf8()) < 0) {
        lastError = extensionFile.errorString();
        return false;
    }
    extensionFile.close();
    // First a new key and a signing request with the name as common name, then the authority signs
    // it for one day, the extension file adding the alternative name and server usage. The serial
    // is issuedCount + 1, so issued-1 gets serial 2.
    return runOpenssl({QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                       QStringLiteral("-nodes"), QStringLiteral("-subj"), QStringLiteral("/CN=") + name,
                       QStringLiteral("-keyout"), issued.keyPath, QStringLiteral("-out"), request})
           && runOpenssl({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), request,
                          QStringLiteral("-CA"), certificatePath(), QStringLiteral("-CAkey"), keyPath(),
                          QStringLiteral("-set_serial"), QString::number(issuedCount + 1), QStringLiteral("-days"),
                          QStringLiteral("1"), QStringLiteral("-extfile"), extensions, QStringLiteral("-out"),
                          issued.certificatePath});
}

bool TestCertificateAuthority::createWithCertificateFor(const QString &name, Issued &issued)
{
    return create() && issue(name, issued);
}

bool TestCertificateAuthority::runOpenssl(const QStringList &arguments)
{
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"), arguments);
    // A time-out, a crash and a nonzero exit all count as failure.
    if (!openssl.waitForFinished(60000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0) {
        lastError = QStringLiteral("openssl %1 failed: %2 %3")
                        .arg(arguments.value(0), openssl.errorString(), QString::fromLocal8Bit(openssl.readAllStandardError()));
        return false;
    }
    return true;
}
