// Loaded into the program under test with LD_PRELOAD (see ProgramRunner::watchBoxes): once the
// application object exists, the text of each message box it shows is appended to the file
// TQ_BOX_TEXTS, followed by a NUL byte, and the title of each other dialog to TQ_DIALOG_TITLES the
// same way. Without the variables it does nothing. The tools the program runs are no Qt programs:
// they start without it.
#include "PreloadOnlyHere.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QMessageBox>

namespace {

class BoxWitness : public QObject
{
public:
    // A child of the application: it goes with it.
    BoxWitness(const QString &boxesPath, const QString &dialogsPath, QObject *application)
        : QObject(application)
        , textsPath(boxesPath)
        , titlesPath(dialogsPath)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (const auto *box = qobject_cast<QMessageBox *>(watched))
                append(textsPath, box->text());
            else if (const auto *dialog = qobject_cast<QDialog *>(watched))
                append(titlesPath, dialog->windowTitle());
        }
        return false;
    }

private:
    static void append(const QString &path, const QString &text)
    {
        QFile file(path);
        if (!path.isEmpty() && file.open(QIODevice::Append))
            file.write(text.toUtf8() + '\0');
    }

    QString textsPath;
    QString titlesPath;
};

void watchTheApplication()
{
    const QString boxesPath = qEnvironmentVariable("TQ_BOX_TEXTS");
    const QString dialogsPath = qEnvironmentVariable("TQ_DIALOG_TITLES");
    QCoreApplication *application = QCoreApplication::instance();
    if (!boxesPath.isEmpty() || !dialogsPath.isEmpty())
        application->installEventFilter(new BoxWitness(boxesPath, dialogsPath, application));
}

// Before main, while the program has one thread: the children it starts later inherit LD_PRELOAD
// without this library.
__attribute__((constructor)) void leaveOutOfChildren()
{
    leavePreloadOutOfChildren(reinterpret_cast<void *>(&leaveOutOfChildren));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchTheApplication)
