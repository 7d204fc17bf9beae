/*
 * Cuts a byte stream into CR LF messages one byte at a time; Feed stops as soon as a handler
 * clears Active, leaving later bytes untaken.
 */
#include "LineCapture.h"

void LineCapture::Feed(std::string_view bytes) {
    // The handler may deactivate the capture: the rest of the bytes are then not taken.
    for (size_t i = 0; i < bytes.size() && Active; ++i)
        take(bytes[i]);
}

void LineCapture::Reset() {
    m_collecting = false;
    m_buffer.clear();
    m_window.clear();
}

void LineCapture::take(char byte) {
    if (!m_collecting) {
        m_buffer.assign(1, byte);
        m_window.clear();
        m_collecting = true;
        return;
    }
    m_window += byte;
    // Only the last two bytes are kept, so a CR and LF split across two Feed calls are still
    // matched.
    if (m_window.size() > 2)
        m_window.erase(0, m_window.size() - 2);
    if (m_window == "\r\n") {
        // The state is cleared before the handler runs, so a handler that feeds or resets starts
        // from a fresh message.
        const std::string message = std::move(m_buffer);
        m_buffer.clear();
        m_window.clear();
        m_collecting = false;
        if (OnMessage)
            OnMessage(message);
        return;
    }
    m_buffer += byte;
    // Past 999 characters the oldest ones are dropped, keeping the message's end.
    if (m_buffer.size() > kMaxMessageLength)
        m_buffer.erase(0, m_buffer.size() - kMaxMessageLength);
}
