// vrxlink-cli verify: whether each job's trail checks out, for a lab's nightly check; and
// vrxlink-cli history: the trails of jobs as one CSV table, for an auditor.
#pragma once

#include <QStringList>

int commandVerify(const QStringList& args);
int commandHistory(const QStringList& args);
