// The yardstick of the Windows benchmark: the smallest Win32 program with one window of the main
// window's size showing one line of text. Prints a marker after its first paint; exits then
// unless asked to stay (--stay), with a 125 ms timer running as the game's does.
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {
bool stay = false;
bool painted = false;

LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(h, &ps);
            RECT r;
            GetClientRect(h, &r);
            HBRUSH green = CreateSolidBrush(RGB(0, 128, 0));
            FillRect(dc, &r, green);
            DeleteObject(green);
            SetBkMode(dc, TRANSPARENT);
            DrawTextW(dc, L"Hello, world", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            EndPaint(h, &ps);
            if (!painted) {
                painted = true;
                std::printf("QUORVANE_PAINTED\n");
                std::fflush(stdout);
                if (!stay) PostQuitMessage(0);
            }
            return 0;
        }
        case WM_TIMER:
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcW(h, msg, wp, lp);
}
}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--stay") == 0) stay = true;
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"QdMinimal";
    RegisterClassW(&wc);
    HWND h = CreateWindowW(L"QdMinimal", L"Minimal", WS_OVERLAPPEDWINDOW, 100, 100, 414, 474,
                           nullptr, nullptr, wc.hInstance, nullptr);
    if (!h) return 1;
    SetTimer(h, 1, 125, nullptr);
    ShowWindow(h, SW_SHOWNORMAL);
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    return 0;
}
