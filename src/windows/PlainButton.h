// A push button that Enter never presses: in the windows that use it Enter belongs to a field
// or a grid (sending a command, using the chosen one), never to a default button.
#pragma once

#include <QPushButton>

inline QPushButton* MakePlainButton(const char* name, const char* caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}
