// File permissions as an ordinary account meets them, also when the tests run as the superuser:
// while a TFileRightsAsUser lives, the calling thread loses the rights to read, write and enter
// whatever it likes (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH), so a file of mode 0600 that belongs
// to another account cannot be read. Capabilities belong to a thread, so only code running on
// this thread is affected; the rights come back when it goes.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class TFileRightsAsUser {
public:
    TFileRightsAsUser() {
        if (!read(m_saved))
            return;
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        lowered[0].effective &= ~(1u << CAP_DAC_OVERRIDE | 1u << CAP_DAC_READ_SEARCH);
        m_lowered = write(lowered);
    }
    ~TFileRightsAsUser() {
        if (m_lowered)
            write(m_saved);
    }
    TFileRightsAsUser(const TFileRightsAsUser&) = delete;
    TFileRightsAsUser& operator=(const TFileRightsAsUser&) = delete;

    // Whether the rights were taken (an ordinary account never had them to take).
    bool Lowered() const { return m_lowered; }

private:
    static bool read(__user_cap_data_struct (&data)[2]) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(SYS_capget, &header, data) == 0;
    }
    static bool write(__user_cap_data_struct (&data)[2]) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(SYS_capset, &header, data) == 0;
    }

    __user_cap_data_struct m_saved[2]{};
    bool m_lowered = false;
};
