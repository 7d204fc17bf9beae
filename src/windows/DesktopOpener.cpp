#include "DesktopOpener.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace {
QString openerArgument(const QString& target) {
    if (target.contains("://") || target.startsWith("mailto:"))
        return target;
    return QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath()).toString();
}
} // namespace

void OpenWithDesktop(const QString& target, std::function<void()> failed) {
    // Owned by the application, so an opener that outlives the window that asked still
    // reports, and one still running when the program ends is cleaned up.
    auto* opener = new QProcess(QCoreApplication::instance());
    opener->setProgram(kDesktopOpener);
    opener->setArguments({openerArgument(target)});
    // Standard output goes nowhere; the opener's complaints stay in the program's log.
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(opener, &QProcess::errorOccurred, opener,
                     [opener, failed](QProcess::ProcessError error) {
                         // A crash also ends in finished(), which reports it.
                         if (error != QProcess::FailedToStart)
                             return;
                         opener->deleteLater();
                         failed();
                     });
    QObject::connect(opener, &QProcess::finished, opener,
                     [opener, failed](int exitCode, QProcess::ExitStatus status) {
                         opener->deleteLater();
                         if (status != QProcess::NormalExit || exitCode != 0)
                             failed();
                     });
    opener->start();
}
