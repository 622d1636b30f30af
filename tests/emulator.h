#pragma once

#include <QtGlobal>

// A cross build's tests run under qemu-user, which CMake puts before each test program and names
// in QUIZ_TEST_EMULATOR. There QProcess cannot start any child: qemu 7.2 refuses the clone() flags
// Qt forks with ("fork failure: Invalid argument"), so a test that needs one skips that part.
inline bool underEmulator()
{
    return qEnvironmentVariableIsSet("QUIZ_TEST_EMULATOR");
}
