// Loaded into the program under test with LD_PRELOAD (see ProgramRunner::watchBoxes): once the
// application object exists, the text of each message box it shows is appended to the file
// TQ_BOX_TEXTS, followed by a NUL byte. Without the variable it does nothing. The tools the
// program runs are no Qt programs: they start without it.
#include "PreloadOnlyHere.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QMessageBox>

namespace {

class BoxWitness : public QObject
{
public:
    // A child of the application: it goes with it.
    BoxWitness(const QString &path, QObject *application)
        : QObject(application)
        , textsPath(path)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (const auto *box = qobject_cast<QMessageBox *>(watched))
                append(box->text());
        }
        return false;
    }

private:
    void append(const QString &text) const
    {
        QFile file(textsPath);
        if (file.open(QIODevice::Append))
            file.write(text.toUtf8() + '\0');
    }

    QString textsPath;
};

void watchTheApplication()
{
    const QString path = qEnvironmentVariable("TQ_BOX_TEXTS");
    QCoreApplication *application = QCoreApplication::instance();
    if (!path.isEmpty())
        application->installEventFilter(new BoxWitness(path, application));
}

// Before main, while the program has one thread: the children it starts later inherit LD_PRELOAD
// without this library.
__attribute__((constructor)) void leaveOutOfChildren()
{
    leavePreloadOutOfChildren(reinterpret_cast<void *>(&leaveOutOfChildren));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchTheApplication)
