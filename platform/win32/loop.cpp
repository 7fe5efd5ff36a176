// The program's message loop, the count of modal loops running, blocking sleeps and window
// timers; the window classes are registered at start-up.
#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>

#include "platform/win32/private.h"

namespace plat {

int modalDepth = 0;

namespace {
std::string& desktopEntry() {
    static auto* id = new std::string;
    return *id;
}
}  // namespace

// On Windows the entry's counterpart is the application's user model id, by which the taskbar
// groups the program's windows; asked of shell32 by name, so a system without it is no bar.
// Loading shell32 takes milliseconds, so it is done on a thread of its own while the program
// starts, and every first show of a window waits for it (appIdBeforeShow).
namespace {
HANDLE appIdThread = nullptr;

DWORD WINAPI setAppId(void* text) {
    auto* id = static_cast<std::wstring*>(text);
    HRESULT(WINAPI * set)(PCWSTR);
    if (bindProc(LoadLibraryW(L"shell32.dll"), "SetCurrentProcessExplicitAppUserModelID", set))
        set(id->c_str());
    delete id;
    return 0;
}
}  // namespace

void appIdBeforeShow() {
    if (!appIdThread) return;
    WaitForSingleObject(appIdThread, INFINITE);
    CloseHandle(appIdThread);
    appIdThread = nullptr;
}

void setDesktopEntry(const char* id) {
    appIdBeforeShow();
    desktopEntry() = id ? id : "";
    if (!id || !*id) return;
    auto* text = new (std::nothrow) std::wstring(wide(id));
    if (!text) return;
    appIdThread = CreateThread(nullptr, 0, setAppId, text, 0, nullptr);
    // Without a thread the id is set here and now.
    if (!appIdThread) {
        setAppId(text);
        return;
    }
    // A program that ends before its first window shows (no display) waits for the thread too:
    // one still being set up as the process ends can take the process down with it under Wine.
    static const bool waitAtExit = std::atexit(appIdBeforeShow) == 0;
    (void)waitAtExit;
}

std::string testDesktopEntry() {
    return desktopEntry();
}

void preferSocketWindowUploads() {}

int testPointerRestPollMs(WindowHandle control, int restMs) {
    Window* w = live(control);
    if (!w || !w->hwnd || !IsWindowVisible(w->hwnd)) return -1;
    RECT r;
    GetWindowRect(w->hwnd, &r);
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    // In from beside the control, as a player's pointer comes: input as the mouse gives it.
    const auto moveTo = [](int px, int py) {
        INPUT in{};
        in.type = INPUT_MOUSE;
        in.mi.dx = MulDiv(px, 65535, std::max(GetSystemMetrics(SM_CXSCREEN) - 1, 1));
        in.mi.dy = MulDiv(py, 65535, std::max(GetSystemMetrics(SM_CYSCREEN) - 1, 1));
        in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        SendInput(1, &in, sizeof in);
    };
    moveTo(r.left - 2, y);
    processPendingMessages(50);
    moveTo(x - 1, y);
    processPendingMessages(20);
    moveTo(x, y);
    processPendingMessages(restMs);
    TRACKMOUSEEVENT query{sizeof query, TME_QUERY, nullptr, 0};
    if (!TrackMouseEvent(&query) || query.hwndTrack != w->hwnd ||
        !(query.dwFlags & (TME_HOVER | TME_LEAVE)))
        return 0;
    // A timer runs at 10 ms at the least.
    return static_cast<int>(std::max<DWORD>(query.dwHoverTime, USER_TIMER_MINIMUM));
}

void connectSessionBusEarly() {}
void finishStartupWork() {}

int init(int, char**) {
    auto& s = appState();
    if (s.started) return 1;
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = windowThunk;
    wc.hInstance = instance();
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = kMainClass;
    if (!RegisterClassExW(&wc)) return 0;
    wc.lpszClassName = kHelpClass;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    if (!RegisterClassExW(&wc)) return 0;
    s.started = true;
    return 1;
}

int runMessageLoop() {
    MSG m;
    for (;;) {
        const BOOL r = GetMessageW(&m, nullptr, 0, 0);
        if (r == 0) return static_cast<int>(m.wParam);
        if (r < 0) return 0;
        routeMessage(m, true);
    }
}

void postQuit(int code) {
    PostQuitMessage(code);
}

void processPendingMessages(int forMs) {
    const DWORD start = GetTickCount();
    MSG m;
    for (;;) {
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) {
                // Left for the loop that waits for it.
                PostQuitMessage(static_cast<int>(m.wParam));
                return;
            }
            routeMessage(m, true);
        }
        const DWORD spent = GetTickCount() - start;
        if (forMs <= 0 || spent >= static_cast<DWORD>(forMs)) return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(forMs) - spent,
                                  QS_ALLINPUT);
    }
}

void sleepMs(int ms) {
    if (ms > 0) Sleep(static_cast<DWORD>(ms));
}

double processAgeMs() {
    FILETIME created, exited, kernel, user, now;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
    GetSystemTimeAsFileTime(&now);
    auto ticks = [](const FILETIME& f) {
        return (static_cast<unsigned long long>(f.dwHighDateTime) << 32) | f.dwLowDateTime;
    };
    const unsigned long long a = ticks(created), b = ticks(now);
    return b > a ? static_cast<double>(b - a) / 10000.0 : 0;  // 100 ns units
}

bool setTimer(WindowHandle w, int id, int periodMs) {
    Window* rec = live(w);
    if (!rec || !rec->hwnd) return false;
    return SetTimer(rec->hwnd, static_cast<UINT_PTR>(id), static_cast<UINT>(std::max(periodMs, 1)),
                    nullptr) != 0;
}

void killTimer(WindowHandle w, int id) {
    Window* rec = live(w);
    if (rec && rec->hwnd) KillTimer(rec->hwnd, static_cast<UINT_PTR>(id));
}

}  // namespace plat
