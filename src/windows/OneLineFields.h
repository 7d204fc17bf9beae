// One-line fields keep one line: text pasted with a line break is cut at the first one, as a
// one-line field on other desktops does. A break would otherwise reach the settings file or a
// job record, where it starts a line (even a section) of its own.
#pragma once

class QLineEdit;
class QWidget;

void KeepOneLine(QLineEdit* field);
// KeepOneLine for every one-line field of a window.
void KeepFieldsOnOneLine(QWidget* window);
