// A user who reads every window that a process opens and then closes it:
// browse windows with their close box, message boxes with their first button.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>

namespace e2e {

struct SeenWindow {
    std::string kind;                // "browse" or "message"
    std::string title;
    std::vector<std::string> lines;  // first-column cells, or the message text
    bool operator==(const SeenWindow&) const = default;
};

class UserSimulator {
public:
    // `afterClose` runs on the simulator's thread once a window has gone.
    explicit UserSimulator(DWORD processId = GetCurrentProcessId(),
                           std::function<void(const SeenWindow&)> afterClose = {});
    ~UserSimulator();
    UserSimulator(const UserSimulator&) = delete;
    UserSimulator& operator=(const UserSimulator&) = delete;

    // Stops watching and hands back what was seen, in order.
    std::vector<SeenWindow> stop();

private:
    void watch();
    void handle(HWND window, const std::string& className);

    DWORD processId_;
    std::function<void(const SeenWindow&)> afterClose_;
    std::atomic<bool> stopping_{false};
    std::set<HWND> handled_;
    std::vector<SeenWindow> seen_;
    std::thread thread_;
};

}  // namespace e2e
