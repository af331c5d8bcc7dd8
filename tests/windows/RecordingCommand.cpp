// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for a Windows command the installers run (icacls, takeown), put
// in place of it by the Windows tests (run.sh): Wine's own do nothing, and
// Wine keeps no rights, so what the installer asked for is what can be
// checked. Appends its whole command line, as Windows passed it, to the file
// KVIZOMAT_RECORDED_COMMANDS names (UTF-8, a line each) and exits with the
// status KVIZOMAT_RECORDED_STATUS gives (0 without it), so that a test can
// also make the command fail.
#include <windows.h>

#include <cwchar>
#include <string>

int wmain()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"KVIZOMAT_RECORDED_COMMANDS", path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return 100;
    std::wstring line = GetCommandLineW();
    line += L"\r\n";
    const int size = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), nullptr, 0, nullptr,
                                         nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), utf8.data(), size, nullptr, nullptr);
    const HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 100;
    DWORD written = 0;
    const bool ok = WriteFile(file, utf8.data(), static_cast<DWORD>(size), &written, nullptr) && written == DWORD(size);
    CloseHandle(file);
    if (!ok)
        return 100;
    wchar_t status[16];
    const DWORD statusLength = GetEnvironmentVariableW(L"KVIZOMAT_RECORDED_STATUS", status, 16);
    return statusLength > 0 && statusLength < 16 ? static_cast<int>(std::wcstol(status, nullptr, 10)) : 0;
}
