/*
 * Reads one line from standard input without echo when the input is a terminal. EchoOff saves the
 * terminal or console mode, clears echo and restores the saved mode when destroyed. readSecretLine
 * scopes the guard around the reading loop, so echo is back before the line is trimmed and
 * converted.
 */
#include "TerminalInput.h"

#include <QByteArray>

#include <cstdio>

#if defined(Q_OS_WIN)
#include <io.h>
#include <windows.h>
#else
#include <termios.h>
#include <unistd.h>
#endif

namespace zorvat {

namespace {

// Switches echo off for its lifetime when standard input is a terminal.
class EchoOff {
public:
    EchoOff()
    {
#if defined(Q_OS_WIN)
        m_handle = GetStdHandle(STD_INPUT_HANDLE);
        // All three calls must succeed. If any fails, the guard stays inactive and the destructor
        // restores nothing.
        m_active = _isatty(_fileno(stdin)) && GetConsoleMode(m_handle, &m_saved)
            && SetConsoleMode(m_handle, m_saved & ~DWORD(ENABLE_ECHO_INPUT));
#else
        // For a pipe or file, nothing is changed and no prompt is printed.
        m_active = isatty(STDIN_FILENO) == 1 && tcgetattr(STDIN_FILENO, &m_saved) == 0;
        if (m_active) {
            termios noEcho = m_saved;
            noEcho.c_lflag &= ~tcflag_t(ECHO);
            // TCSAFLUSH discards input typed before the switch.
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &noEcho);
        }
#endif
    }
    ~EchoOff()
    {
        if (!m_active)
            return;
#if defined(Q_OS_WIN)
        SetConsoleMode(m_handle, m_saved);
#else
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_saved);
#endif
        // The Enter key was not echoed, so a newline keeps later output on its own line.
        std::fputs("\n", stderr);
    }
    // Copying is forbidden so that the saved mode is restored only once.
    EchoOff(const EchoOff &) = delete;
    EchoOff &operator=(const EchoOff &) = delete;

    bool isActive() const { return m_active; }

private:
    bool m_active = false;
#if defined(Q_OS_WIN)
    HANDLE m_handle = nullptr;
    DWORD m_saved = 0;
#else
    termios m_saved{};
#endif
};

} // namespace

QString readSecretLine(const char *prompt)
{
    QByteArray line;
    {
        EchoOff echoOff;
        if (echoOff.isActive()) {
            std::fputs(prompt, stderr);
            std::fflush(stderr);
        }
        // Bytes are collected up to the newline. If input ends first, whatever was read is kept,
        // and nothing read gives an empty line.
        for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar())
            line += char(c);
    }
    // Removes the carriage return of a Windows line end, so "abc\r" becomes "abc".
    if (line.endsWith('\r'))
        line.chop(1);
    return QString::fromLocal8Bit(line);
}

} // namespace zorvat
