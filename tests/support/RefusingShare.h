// A folder mounted through FUSE that behaves as network shares (SMB) commonly do: a rename
// that must not replace and a hard link are both refused, everything else reaches a backing
// folder (tests/support/refusing_share.py, on Debian's python3-fusepy). With a capacity it
// also runs full ("No space left on device"). The test mounts it itself and unmounts it when
// done; where the system refuses a FUSE mount, Refusal() says why and the test is skipped.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

class TRefusingShare {
public:
    // The share of `backing` at `mountPoint` (both folders must exist); `capacity` bytes of
    // file data at most when not negative.
    TRefusingShare(const std::string& backing, const std::string& mountPoint,
                   long long capacity = -1)
        : m_mountPoint(mountPoint), m_log(backing + ".log") {
        if (::access("/dev/fuse", R_OK | W_OK) != 0) {
            m_refusal = "no usable /dev/fuse on this system";
            return;
        }
        if (::access(kPython, X_OK) != 0) {
            m_refusal = std::string("no ") + kPython;
            return;
        }
        std::vector<std::string> args = {kPython, REFUSING_SHARE_SCRIPT, backing, mountPoint};
        if (capacity >= 0)
            args.insert(args.end(), {"--capacity", std::to_string(capacity)});
        if (!spawn(args, m_log, &m_server)) {
            m_refusal = "the share's program could not be started";
            return;
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (!isMounted() && std::chrono::steady_clock::now() < until) {
            int status = 0;
            if (::waitpid(m_server, &status, WNOHANG) == m_server) {
                m_server = -1;
                m_refusal = "the system refused the FUSE mount: " + logText();
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!isMounted())
            m_refusal = "the FUSE mount did not come up: " + logText();
    }
    ~TRefusingShare() {
        if (isMounted()) {
            for (const char* unmount : {"fusermount", "fusermount3", "umount"}) {
                pid_t pid = -1;
                const std::vector<std::string> args =
                    std::string(unmount) == "umount"
                        ? std::vector<std::string>{unmount, m_mountPoint}
                        : std::vector<std::string>{unmount, "-u", m_mountPoint};
                int status = 0;
                if (spawn(args, "/dev/null", &pid) && ::waitpid(pid, &status, 0) == pid &&
                    WIFEXITED(status) && WEXITSTATUS(status) == 0)
                    break;
            }
        }
        if (m_server > 0) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            int status = 0;
            while (::waitpid(m_server, &status, WNOHANG) == 0) {
                if (std::chrono::steady_clock::now() > until) {
                    ::kill(m_server, SIGKILL);
                    ::waitpid(m_server, &status, 0);
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        std::remove(m_log.c_str());
    }
    TRefusingShare(const TRefusingShare&) = delete;
    TRefusingShare& operator=(const TRefusingShare&) = delete;

    // Why the share is not there; empty when it is mounted.
    const std::string& Refusal() const { return m_refusal; }

private:
    static constexpr const char* kPython = "/usr/bin/python3"; // where python3-fusepy is
    static constexpr long kFuseMagic = 0x65735546;

    bool isMounted() const {
        struct statfs info {};
        return ::statfs(m_mountPoint.c_str(), &info) == 0 && info.f_type == kFuseMagic;
    }
    std::string logText() const {
        std::ifstream in(m_log);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Starts a program (found on PATH) with standard output and error going to `output`.
    static bool spawn(const std::vector<std::string>& args, const std::string& output, pid_t* pid) {
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const bool started =
            ::posix_spawnp(pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        return started;
    }

    std::string m_mountPoint;
    std::string m_log;
    std::string m_refusal;
    pid_t m_server = -1;
};
