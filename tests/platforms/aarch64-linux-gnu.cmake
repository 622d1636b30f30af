# Cross-building for arm64 on a Debian 12 amd64 with arm64 as a foreign architecture
# (crossbuild-essential-arm64 and the arm64 -dev packages): cmake --toolchain THIS_FILE ...
# Qt's moc, uic and rcc are this machine's own (qt6-base-dev-tools serves every architecture).
# The tests run under qemu-aarch64-static where it is installed, with the arm64 libraries from
# the multiarch folders of / (or of QUIZ_ARM64_ROOT).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config)
find_program(QUIZ_QEMU_AARCH64 qemu-aarch64-static PATHS /usr/bin /usr/local/bin)
if(QUIZ_QEMU_AARCH64)
    if(NOT QUIZ_ARM64_ROOT)
        set(QUIZ_ARM64_ROOT /)
    endif()
    set(CMAKE_CROSSCOMPILING_EMULATOR ${QUIZ_QEMU_AARCH64} -L ${QUIZ_ARM64_ROOT})
endif()
