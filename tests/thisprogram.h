#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

// A cross build's tests run under an emulator (qemu-user), which CMake puts before each test
// program and passes on in QUIZ_TEST_EMULATOR. Without a binfmt handler the system cannot start
// a foreign program by itself, so a test that starts itself again puts the emulator first too.
inline bool underEmulator()
{
    return qEnvironmentVariableIsSet("QUIZ_TEST_EMULATOR");
}

inline void startThisProgram(QProcess &process, const QStringList &arguments)
{
    QStringList emulator = qEnvironmentVariable("QUIZ_TEST_EMULATOR").split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString self = QCoreApplication::applicationFilePath();
    if (emulator.isEmpty()) {
        process.start(self, arguments);
        return;
    }
    const QString program = emulator.takeFirst();
    process.start(program, emulator + QStringList{self} + arguments);
}
