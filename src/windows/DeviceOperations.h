// What the device windows (run setup, battery type) use of the link to the unit: its
// exchanges, the model and version queries, which rebuild the main window's job record from
// the summary, and the main window's boxes for a missing port and a silent unit. Handed to
// those windows instead of the main window itself.
#pragma once

#include "DeviceLink.h"
#include "JobRecord.h"

#include <string>
#include <vector>

class TDeviceOperations {
public:
    TDeviceOperations(TDeviceLink& link, JobRecord& jobLines, TDeviceLink::SummaryParser parse);

    int GetDeviceModel(std::string& model);
    int GetDeviceVersion(std::string& version);
    // Sends one command and waits for its first reply line or the time-out; false when the
    // port could not be opened (the link has shown why).
    bool SendDeviceCommand(const std::string& command, int timeoutMs);
    const std::vector<std::string>& ReplyLines() const { return m_link.ReplyLines; }
    bool QueryShow();
    const std::vector<std::string>& ShowValues() const { return m_link.ShowValues; }
    void WaitMs(int milliseconds);

    // The boxes the Download command shows for no configured port and for a silent unit.
    void ShowNoPortBox() const;
    void ShowNoResponseBox() const;

private:
    TDeviceLink& m_link;
    JobRecord& m_jobLines;
    TDeviceLink::SummaryParser m_parse;
};
