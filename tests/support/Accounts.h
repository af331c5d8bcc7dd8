// SPDX-License-Identifier: GPL-3.0-or-later
// Pupils' and teachers' own accounts for the tests that need one: root, who
// runs the tests, ignores the rights a pupil meets. Each is made with
// useradd where it is missing (names start "kvz") and stays for the next run.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <string>

#if defined(__linux__)
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace kvizomat::test {

struct Account {
    uid_t uid = 0;
    gid_t gid = 0;
    std::string name;  // empty: no groups beyond gid
};

// Nothing when the test does not run as root, who alone can make one.
inline std::optional<Account> TestAccount(const char* name)
{
    if (geteuid() != 0)
        return std::nullopt;
    if (!getpwnam(name)) {
        const std::string command = std::string("useradd --no-create-home --shell /usr/sbin/nologin ") + name
                                    + " >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0 && !getpwnam(name))
            return std::nullopt;
    }
    const passwd* account = getpwnam(name);
    if (!account)
        return std::nullopt;
    return Account{account->pw_uid, account->pw_gid, name};
}

// Runs the step as that account in a child process; its answer comes back.
inline QString As(const Account& account, const std::function<QString()>& step)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return QStringLiteral("no pipe");
    const pid_t child = fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        const bool groups = account.name.empty() ? setgroups(0, nullptr) == 0
                                                 : initgroups(account.name.c_str(), account.gid) == 0;
        const bool becameIt = groups && setresgid(account.gid, account.gid, account.gid) == 0
                              && setresuid(account.uid, account.uid, account.uid) == 0;
        const QByteArray answer = becameIt ? step().toUtf8() : QByteArray("no user");
        [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], answer.constData(), answer.size());
        _exit(0);
    }
    ::close(pipeEnds[1]);
    QByteArray answer;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, n);
    ::close(pipeEnds[0]);
    waitpid(child, nullptr, 0);
    return QString::fromUtf8(answer);
}

}  // namespace kvizomat::test
#endif
