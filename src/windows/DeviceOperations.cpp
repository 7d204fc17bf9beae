#include "DeviceOperations.h"

#include "MessageBoxes.h"

TDeviceOperations::TDeviceOperations(TDeviceLink& link, JobRecord& jobLines,
                                     TDeviceLink::SummaryParser parse,
                                     TDeviceLink::TextLookup mainText)
    : m_link(link), m_jobLines(jobLines), m_parse(std::move(parse)), m_text(std::move(mainText)) {}

int TDeviceOperations::GetDeviceModel(std::string& model) {
    return m_link.GetDeviceModel(model, m_jobLines, m_parse);
}

int TDeviceOperations::GetDeviceVersion(std::string& version) {
    return m_link.GetDeviceVersion(version, m_jobLines, m_parse);
}

bool TDeviceOperations::SendDeviceCommand(const std::string& command, int timeoutMs) {
    return m_link.SendDeviceCommand(command, timeoutMs, false);
}

bool TDeviceOperations::QueryShow() {
    return m_link.QueryShow();
}

void TDeviceOperations::WaitMs(int milliseconds) {
    m_link.WaitMs(milliseconds);
}

void TDeviceOperations::ShowNoPortBox() const {
    showBox("dlgNoCom");
}

void TDeviceOperations::ShowNoResponseBox() const {
    showBox("dlgNoResp");
}

void TDeviceOperations::showBox(const std::string& keyPrefix) const {
    ShowErrorBox(m_text("dlgError"), m_text(keyPrefix + "M"), m_text(keyPrefix + "C"),
                 m_text(keyPrefix + "H"));
}
