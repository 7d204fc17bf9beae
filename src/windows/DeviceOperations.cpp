/*
 * Every call forwards to the link. The model and version queries add the job record and the
 * summary parser held since construction; the link and the record are held by reference, so they
 * must outlive this object.
 */
#include "DeviceOperations.h"

TDeviceOperations::TDeviceOperations(TDeviceLink& link, JobRecord& jobLines,
                                     TDeviceLink::SummaryParser parse)
    : m_link(link), m_jobLines(jobLines), m_parse(std::move(parse)) {}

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
    m_link.ShowNoPortBox();
}

void TDeviceOperations::ShowNoResponseBox() const {
    m_link.ShowNoResponseBox();
}
