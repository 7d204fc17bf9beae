// Text a job file cannot hold is refused where it is typed. Job files keep their text in
// Windows-1252; a character it lacks would be saved as "?" while the window went on showing
// it. A field watched here drops such characters as they are typed or pasted, and the window
// is told which ones, so that it can say so.
#pragma once

#include <QString>

#include <functional>

class QLineEdit;
class QPlainTextEdit;

// The characters of `text` that Windows-1252 cannot hold, each once, in order of appearance.
QString CharactersOutsideCp1252(const QString& text);

// Watches a field: characters Windows-1252 lacks are removed as they arrive, and `refused` is
// called with them.
void HoldOnlyCp1252(QLineEdit* field, std::function<void(const QString& refused)> refused);
void HoldOnlyCp1252(QPlainTextEdit* field, std::function<void(const QString& refused)> refused);
