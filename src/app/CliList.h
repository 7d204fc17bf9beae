// vrxlink-cli list: the job library's rows on standard output.
#pragma once

#include <QStringList>

int commandList(const QStringList& args);
