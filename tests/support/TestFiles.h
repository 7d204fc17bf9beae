// Reading and writing whole files, and the record texts they hold, in window and report tests.
#pragma once

#include <QFile>
#include <QStringList>
#include <QTest>

#include <string>

// The lines of a job file; empty when it is missing or a line lacks its CR LF.
inline QStringList fileLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (!bytes.endsWith("\r\n"))
        return {};
    QStringList lines = QString::fromLatin1(bytes).split("\r\n");
    lines.removeLast();
    return lines;
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Record text from lines joined with CR LF, as the job window hands it over.
inline std::string recordText(const QStringList& lines) {
    std::string text;
    for (const QString& line : lines)
        text += line.toLatin1().toStdString() + "\r\n";
    return text;
}
