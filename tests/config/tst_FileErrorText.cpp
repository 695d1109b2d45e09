// The reasons of file errors in the user's language: the program's own words for the errors a
// user meets, in each shipped language, for an errno and for the system's text Qt keeps of one.
#include "config/FileErrorText.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <memory>

class tst_FileErrorText : public QObject
{
    Q_OBJECT

private slots:
    void ownWords_data();
    void ownWords();
    void otherErrorsKeepTheSystemText();
    void textOfAFileThatCannotBeOpened();

private:
    // The program's translation of `language` installed for the test's time; none for "en".
    std::unique_ptr<QTranslator> install(const QString &language);
};

std::unique_ptr<QTranslator> tst_FileErrorText::install(const QString &language)
{
    auto translator = std::make_unique<QTranslator>();
    if (language == QLatin1String("en"))
        return translator;
    if (!translator->load(QStringLiteral("tessaquill_") + language, QCoreApplication::applicationDirPath())
        || !QCoreApplication::installTranslator(translator.get()))
        return nullptr;
    return translator;
}

void tst_FileErrorText::ownWords_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("errorNumber");
    QTest::addColumn<QString>("expected");
    struct Row
    {
        const char *name;
        int errorNumber;
        const char *en;
        const char *de;
        const char *fr;
        const char *es;
    };
    const Row rows[] = {
        {"no space", ENOSPC, "no space left on the disk", "kein Speicherplatz mehr auf dem Datenträger",
         "plus d'espace libre sur le disque", "no queda espacio libre en el disco"},
        {"quota", EDQUOT, "your disk quota is used up", "Ihr Speicherkontingent ist aufgebraucht",
         "votre quota de disque est épuisé", "se ha agotado su cuota de disco"},
        {"read-only", EROFS, "the file system is read-only", "das Dateisystem ist schreibgeschützt",
         "le système de fichiers est en lecture seule", "el sistema de archivos es de solo lectura"},
        {"permission", EACCES, "permission denied", "keine Berechtigung", "permission refusée", "permiso denegado"},
        {"not permitted", EPERM, "operation not permitted", "Vorgang nicht erlaubt", "opération non permise",
         "operación no permitida"},
        {"name too long", ENAMETOOLONG, "the name is too long for the file system",
         "der Name ist für das Dateisystem zu lang", "le nom est trop long pour le système de fichiers",
         "el nombre es demasiado largo para el sistema de archivos"},
        {"no such file", ENOENT, "no such file or folder", "Datei oder Ordner nicht vorhanden",
         "fichier ou dossier introuvable", "no existe el archivo o la carpeta"},
        {"file too large", EFBIG, "the file is too large for the file system",
         "die Datei ist für das Dateisystem zu groß", "le fichier est trop volumineux pour le système de fichiers",
         "el archivo es demasiado grande para el sistema de archivos"},
    };
    const QStringList languages = {QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("fr"), QStringLiteral("es")};
    for (const Row &row : rows) {
        const char *texts[] = {row.en, row.de, row.fr, row.es};
        for (int l = 0; l < languages.size(); ++l)
            QTest::addRow("%s, %s", row.name, qPrintable(languages.at(l)))
                << languages.at(l) << row.errorNumber << QString::fromUtf8(texts[l]);
    }
}

// An errno, and the text the system (the C library or Qt) gives for it, read alike.
void tst_FileErrorText::ownWords()
{
    QFETCH(QString, language);
    QFETCH(int, errorNumber);
    QFETCH(QString, expected);
    const std::unique_ptr<QTranslator> translator = install(language);
    QVERIFY(translator);
    QCOMPARE(FileErrorText::reason(errorNumber), expected);
    QCOMPARE(FileErrorText::reason(QString::fromLocal8Bit(std::strerror(errorNumber))), expected);
    QCOMPARE(FileErrorText::reason(qt_error_string(errorNumber)), expected);
    QCoreApplication::removeTranslator(translator.get());
}

// An error the program has no words of its own for is said in the system's words; a text that
// is no system text of an errno (Qt's own, already translated) is kept as it is.
void tst_FileErrorText::otherErrorsKeepTheSystemText()
{
    QCOMPARE(FileErrorText::reason(ECONNRESET), QString::fromLocal8Bit(std::strerror(ECONNRESET)));
    const QString qtOwn = QStringLiteral("Destination file exists");
    QCOMPARE(FileErrorText::reason(qtOwn), qtOwn);
    QCOMPARE(FileErrorText::reason(QString()), QString());
}

// What a file says when it cannot be opened reads in the program's words.
void tst_FileErrorText::textOfAFileThatCannotBeOpened()
{
    const std::unique_ptr<QTranslator> translator = install(QStringLiteral("de"));
    QVERIFY(translator);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile missing(dir.filePath(QStringLiteral("not here/file.bin")));
    QVERIFY(!missing.open(QIODevice::ReadOnly));
    QCOMPARE(FileErrorText::of(missing), QStringLiteral("Datei oder Ordner nicht vorhanden"));
    QCoreApplication::removeTranslator(translator.get());
}

QTEST_GUILESS_MAIN(tst_FileErrorText)
#include "tst_FileErrorText.moc"
