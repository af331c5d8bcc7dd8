// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file's owner on Windows, read from the handle the file was
// opened with, so that it is the owner of what is read and not of whatever
// the name leads to a moment later.
#include "SettingsOwnerWindows.h"

#include <QDir>

#include <io.h>
#include <windows.h>
// After windows.h:
#include <aclapi.h>
#include <sddl.h>

#include <memory>
#include <string>

namespace kvizomat {

namespace {

struct LocalFreeDeleter {
    void operator()(void* p) const { LocalFree(p); }
};

bool Trusted(PSID owner)
{
    return IsWellKnownSid(owner, WinBuiltinAdministratorsSid) || IsWellKnownSid(owner, WinLocalSystemSid);
}

// "DOMAIN\name (S-1-5-21-...)", or the SID alone when it names no account.
QString OwnerText(PSID owner)
{
    QString sidText = QStringLiteral("?");
    LPWSTR sid = nullptr;
    if (ConvertSidToStringSidW(owner, &sid)) {
        sidText = QString::fromWCharArray(sid);
        LocalFree(sid);
    }
    wchar_t name[256];
    wchar_t domain[256];
    DWORD nameSize = 256;
    DWORD domainSize = 256;
    SID_NAME_USE use;
    if (!LookupAccountSidW(nullptr, owner, name, &nameSize, domain, &domainSize, &use))
        return sidText;
    const QString account = domainSize > 0 ? QString::fromWCharArray(domain) + u'\\' + QString::fromWCharArray(name)
                                           : QString::fromWCharArray(name);
    return account + QStringLiteral(" (") + sidText + u')';
}

}  // namespace

bool OwnersRecorded()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return !(ntdll && GetProcAddress(ntdll, "wine_get_version"));
}

bool IsAdministratorsOrSystem(const QString& sid)
{
    PSID parsed = nullptr;
    if (!ConvertStringSidToSidW(reinterpret_cast<LPCWSTR>(sid.utf16()), &parsed))
        return false;
    const std::unique_ptr<void, LocalFreeDeleter> owned(parsed);
    return Trusted(parsed);
}

std::optional<TwoLanguageText> UntrustedSettingsOwner(QFile& opened)
{
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(opened.handle()));
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const DWORD error = handle == INVALID_HANDLE_VALUE
                            ? ERROR_INVALID_HANDLE
                            : GetSecurityInfo(handle, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
                                              nullptr, nullptr, &descriptor);
    const std::unique_ptr<void, LocalFreeDeleter> owned(descriptor);
    if (error != ERROR_SUCCESS || !owner)
        return TwoLanguageText{
            QStringLiteral("lastnika datoteke ni mogoče prebrati (napaka %1), zato ji program ne zaupa; veljajo "
                           "privzete nastavitve")
                .arg(error),
            QStringLiteral("the file's owner cannot be read (error %1), so it is not trusted; the defaults apply")
                .arg(error)};
    // Under Wine the owner is the Unix user that made the file, and the
    // prefix's ProgramData is that user's own folder: there is no one else
    // to keep out.
    if (Trusted(owner) || !OwnersRecorded())
        return std::nullopt;
    const QString who = OwnerText(owner);
    return TwoLanguageText{
        QStringLiteral("lastnik datoteke je %1, ne Skrbniki (Administrators) ali SYSTEM: tako datoteko lahko "
                       "zapiše vsak uporabnik, zato ji program ne zaupa; veljajo privzete nastavitve")
            .arg(who),
        QStringLiteral("the file's owner is %1, not Administrators or SYSTEM: any user may write such a file, so "
                       "it is not trusted; the defaults apply")
            .arg(who)};
}

bool GiveSettingsToAdministrators(const QString& file)
{
    PSID administrators = nullptr;
    if (!ConvertStringSidToSidW(L"S-1-5-32-544", &administrators))
        return false;
    const std::unique_ptr<void, LocalFreeDeleter> owned(administrators);
    std::wstring path = QDir::toNativeSeparators(file).toStdWString();
    return SetNamedSecurityInfoW(path.data(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, administrators, nullptr,
                                 nullptr, nullptr)
           == ERROR_SUCCESS;
}

}  // namespace kvizomat
