#include "SystemLocale.h"

#include "QtText.h"
#include "SafeFile.h"

#include <QDateTime>
#include <QDir>
#include <QLocale>

std::string LocaleDecimalSeparator() {
    return ToBytes(QLocale::system().decimalPoint());
}

JobNamingEnv SystemNamingEnv() {
    const QLocale locale = QLocale::system();
    const QDateTime now = QDateTime::currentDateTime();
    JobNamingEnv env;
    env.Now = {now.date().year(), now.date().month(),  now.date().day(),
               now.time().hour(), now.time().minute(), now.time().second()};
    for (int m = 1; m <= 12; ++m) {
        const QString shortName = locale.monthName(m, QLocale::ShortFormat);
        const QString longName = locale.monthName(m, QLocale::LongFormat);
        // Month names go into file names as stored text; a language whose names Windows-1252
        // cannot hold keeps the English ones rather than a name of question marks.
        if (FitsCp1252(ToUtf8(shortName)) && FitsCp1252(ToUtf8(longName))) {
            env.ShortMonthNames[size_t(m - 1)] = ToBytes(shortName);
            env.LongMonthNames[size_t(m - 1)] = ToBytes(longName);
        }
    }
    env.FileExists = [](const std::string& stored) { return FileExists(FileSystemPath(stored)); };
    // A relative data folder is then kept relative: it is taken against this same folder.
    const std::string current = ToUtf8(QDir::currentPath());
    env.CurrentDir = FitsCp1252(current) ? Utf8ToCp1252(current) : std::string(".");
    return env;
}

namespace {
// The first character of a format that is neither a letter, a blank nor a quote; formats
// that write month names between blanks ("d MMM yyyy") give the fallback.
std::string separatorIn(const QString& format, const char* fallback) {
    for (const QChar c : format)
        if (!c.isLetter() && !c.isSpace() && c != '\'')
            return ToBytes(QString(c));
    return fallback;
}
} // namespace

std::string LocaleDateSeparator() {
    return separatorIn(QLocale::system().dateFormat(QLocale::ShortFormat), "/");
}

std::string LocaleTimeSeparator() {
    return separatorIn(QLocale::system().timeFormat(QLocale::ShortFormat), ":");
}
