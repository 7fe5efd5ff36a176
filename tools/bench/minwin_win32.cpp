// The yardstick of the Windows benchmark: the smallest Win32 program with one window of the main
// window's size showing one line of text. It starts as the game does (a GUI program, the marker
// on standard output): the window is shown and painted, the messages that brings are handled,
// which under Wine also puts the paint on the screen, and then it prints the marker and exits,
// unless asked to stay (--stay), with a 125 ms timer running as the game's does.
// --hold shows nothing and waits until it is ended: it keeps the Wine desktop up between the
// benchmark's runs, as a desktop is always up under Windows.
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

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
    bool stay = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--stay") == 0) stay = true;
        if (std::strcmp(argv[i], "--hold") == 0) {
            GetDesktopWindow();
            Sleep(INFINITE);
        }
    }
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
    UpdateWindow(h);
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    std::printf("QUORVANE_PAINTED\n");
    std::fflush(stdout);
    if (!stay) return 0;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    return 0;
}
