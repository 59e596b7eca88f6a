/*
 * Finds, reads and operates the windows of a process through Win32 messages, whether that process
 * is another one or the caller itself. Each wait polls every 50 ms until a deadline that is
 * stretched by `testsupport::scaled`. List-view and header messages take pointers, which are
 * resolved in the process that owns the control, so `RemoteBuffer` places the request struct and
 * its text space in that process and copies them across. Keys are posted as WM_KEYDOWN/WM_KEYUP to
 * the control itself, so the window does not need keyboard focus.
 */
#include "tests/e2e/window_driver.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <thread>

#include "tests/support/time_scale.h"

namespace e2e {

namespace {

struct ProcessMemoryDeleter {
    HANDLE process;
    // With MEM_RELEASE, VirtualFreeEx needs a size of 0 and frees the whole region that
    // VirtualAllocEx reserved.
    void operator()(void* address) const { VirtualFreeEx(process, address, 0, MEM_RELEASE); }
};

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};

DWORD processOf(HWND window) {
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    return processId;
}

// A block of memory in the process that owns `window`, for messages whose
// arguments are pointers: allocated in that process when it is another one,
// an ordinary block when the window is the caller's own.
class RemoteBuffer {
public:
    // In another process the buffer needs a handle with VM operation, read and write rights to
    // allocate, write and read its memory there.
    RemoteBuffer(HWND window, std::size_t size) {
        if (processOf(window) == GetCurrentProcessId()) {
            local_ = std::make_unique<char[]>(size);
            return;
        }
        process_.reset(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processOf(window)));
        memory_ = std::unique_ptr<void, ProcessMemoryDeleter>(
            VirtualAllocEx(process_.get(), nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE),
            ProcessMemoryDeleter{process_.get()});
    }
    // For a remote buffer this address is only valid inside the window's process, which is why it
    // is passed in messages and never dereferenced here.
    void* address() const { return local_ ? static_cast<void*>(local_.get()) : memory_.get(); }
    void write(const void* data, std::size_t size, std::size_t offset = 0) const {
        if (local_)
            std::memcpy(local_.get() + offset, data, size);
        else
            WriteProcessMemory(process_.get(), static_cast<char*>(memory_.get()) + offset, data, size, nullptr);
    }
    void read(void* data, std::size_t size, std::size_t offset = 0) const {
        if (local_)
            std::memcpy(data, local_.get() + offset, size);
        else
            ReadProcessMemory(process_.get(), static_cast<char*>(memory_.get()) + offset, data, size, nullptr);
    }

private:
    std::unique_ptr<char[]> local_;
    std::unique_ptr<void, HandleCloser> process_;
    // `memory_` is declared after `process_`, so it is destroyed first and VirtualFreeEx still has
    // an open process handle when it runs.
    std::unique_ptr<void, ProcessMemoryDeleter> memory_{nullptr, ProcessMemoryDeleter{nullptr}};
};

std::string className(HWND window) {
    char name[256] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

struct WindowSearch {
    DWORD processId;
    std::vector<TopWindow> found;
};

// Always returns TRUE so that EnumWindows visits every top-level window, and keeps only the
// visible ones of the wanted process.
BOOL CALLBACK collectVisibleWindow(HWND window, LPARAM context) {
    auto& search = *reinterpret_cast<WindowSearch*>(context);
    if (IsWindowVisible(window) && processOf(window) == search.processId)
        search.found.push_back({window, windowText(window), className(window)});
    return TRUE;
}

struct DescendantSearch {
    const char* wanted;
    HWND found;
};

// EnumChildWindows also walks grandchildren. Returning FALSE stops at the first match, so the
// result is the first window of that class in enumeration order.
BOOL CALLBACK findWantedClass(HWND window, LPARAM context) {
    auto& search = *reinterpret_cast<DescendantSearch*>(context);
    if (className(window) == search.wanted) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

std::string windowText(HWND window) {
    const int length = GetWindowTextLengthA(window);
    // One byte more than the length leaves room for the terminating zero. The string is then cut
    // to the count actually copied, so length 5 gives a 6-byte buffer and a 5-character result,
    // and a failed copy gives an empty string.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const int copied = GetWindowTextA(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

std::vector<TopWindow> visibleWindows(DWORD processId) {
    WindowSearch search{processId, {}};
    EnumWindows(&collectVisibleWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND waitForWindow(DWORD processId, const std::function<bool(const TopWindow&)>& accept,
                   std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + testsupport::scaled(timeout);
    // The do-while checks the windows at least once, even with a zero timeout. The first accepted
    // window in EnumWindows order wins, and nullptr means the deadline passed.
    do {
        for (const TopWindow& window : visibleWindows(processId))
            if (accept(window)) return window.handle;
        std::this_thread::sleep_for(50ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return nullptr;
}

HWND waitForTitle(DWORD processId, const std::string& title, std::chrono::milliseconds timeout) {
    return waitForWindow(processId, [&](const TopWindow& window) { return window.title == title; }, timeout);
}

HWND waitForMessageBox(DWORD processId, std::chrono::milliseconds timeout) {
    // "#32770" is the class of every dialog box, so any dialog of the process matches, not only a
    // message box.
    return waitForWindow(processId, [](const TopWindow& window) { return window.className == "#32770"; }, timeout);
}

bool waitUntilGone(HWND window, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + testsupport::scaled(timeout);
    // A window counts as gone once it is destroyed or merely hidden.
    while (IsWindow(window) && IsWindowVisible(window)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

HWND findDescendant(HWND parent, const char* wanted) {
    DescendantSearch search{wanted, nullptr};
    EnumChildWindows(parent, &findWantedClass, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::vector<std::vector<std::string>> readListView(HWND listView) {
    const HWND header = reinterpret_cast<HWND>(SendMessageA(listView, LVM_GETHEADER, 0, 0));
    // A list view without a header is read as one column.
    const int columns = header ? static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 1;
    const int rows = static_cast<int>(SendMessageA(listView, LVM_GETITEMCOUNT, 0, 0));

    constexpr std::size_t kTextSize = 4096;
    // One buffer serves every cell: the LVITEMA sits at the start and the text space directly
    // after it.
    const RemoteBuffer buffer(listView, sizeof(LVITEMA) + kTextSize);
    char* const remoteText = static_cast<char*>(buffer.address()) + sizeof(LVITEMA);

    std::vector<std::vector<std::string>> cells(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            LVITEMA item{};
            item.iSubItem = column;
            item.pszText = remoteText;
            item.cchTextMax = static_cast<int>(kTextSize);
            // The item is written again for each cell so that each request carries this cell's
            // column and text pointer.
            buffer.write(&item, sizeof item);
            const auto length = static_cast<std::size_t>(
                SendMessageA(listView, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(buffer.address())));
            // The reply is the number of characters copied. It is clamped to the text space minus
            // its terminator, so 5000 becomes 4095.
            std::string text(std::min(length, kTextSize - 1), '\0');
            buffer.read(text.data(), text.size(), sizeof(LVITEMA));
            cells[static_cast<std::size_t>(row)].push_back(text);
        }
    }
    return cells;
}

std::vector<std::string> readListViewHeaders(HWND listView) {
    const HWND header = reinterpret_cast<HWND>(SendMessageA(listView, LVM_GETHEADER, 0, 0));
    const int columns = static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
    constexpr std::size_t kTextSize = 512;
    const RemoteBuffer buffer(listView, sizeof(HDITEMA) + kTextSize);
    std::vector<std::string> headers;
    for (int column = 0; column < columns; ++column) {
        HDITEMA item{};
        item.mask = HDI_TEXT;
        item.pszText = static_cast<char*>(buffer.address()) + sizeof(HDITEMA);
        item.cchTextMax = static_cast<int>(kTextSize);
        buffer.write(&item, sizeof item);
        SendMessageA(header, HDM_GETITEMA, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(buffer.address()));
        char text[kTextSize] = {};
        // Only kTextSize-1 bytes are read into a zeroed array, so the text always ends in a zero
        // and emplace_back stops at its first zero.
        buffer.read(text, kTextSize - 1, sizeof(HDITEMA));
        headers.emplace_back(text);
    }
    return headers;
}

int rowCount(HWND listView) { return static_cast<int>(SendMessageA(listView, LVM_GETITEMCOUNT, 0, 0)); }

int focusedRow(HWND listView) {
    // Starting from -1 searches from the first row. The result is -1 when no row has focus.
    return static_cast<int>(SendMessageA(listView, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
}

void pressKey(HWND window, UINT virtualKey) {
    const UINT scan = MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC);
    // lParam holds a repeat count of 1 and the scan code in bits 16-23. The key-up also sets bit
    // 30 (the key was down) and bit 31 (it is being released).
    PostMessageA(window, WM_KEYDOWN, virtualKey, 1 | (scan << 16));
    PostMessageA(window, WM_KEYUP, virtualKey, 1 | (scan << 16) | (1u << 30) | (1u << 31));
}

// Home and then `row` Down presses, so row 3 posts Home followed by three Downs. The wait ends
// silently after the scaled 10 s, so callers check focusedRow themselves.
void moveToRow(HWND listView, int row) {
    pressKey(listView, VK_HOME);
    for (int i = 0; i < row; ++i) pressKey(listView, VK_DOWN);
    // Posted keys are handled in order; wait until the last one has been.
    const auto deadline = std::chrono::steady_clock::now() + testsupport::scaled(10s);
    while (focusedRow(listView) != row && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(20ms);
}

std::string messageBoxText(HWND messageBox) {
    // The message is the dialog's static text control (id 0xFFFF).
    const HWND text = GetDlgItem(messageBox, 0xFFFF);
    return text ? windowText(text) : std::string();
}

void pressDialogButton(HWND dialog, int id) {
    const HWND button = GetDlgItem(dialog, id);
    // BM_CLICK is posted, so this returns before the dialog reacts, and it does nothing when the
    // dialog has no control with that id.
    if (button) PostMessageA(button, BM_CLICK, 0, 0);
}

}  // namespace e2e
