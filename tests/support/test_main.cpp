// Entry point of every test executable. An unhandled exception (a UBSan trap, an
// access violation) must end the process at once with a failing exit code instead
// of waiting in a crash dialog or a debugger.
#include <windows.h>
#include <gtest/gtest.h>
#include <cstdio>

namespace {
LONG WINAPI ReportAndDie(EXCEPTION_POINTERS *info)
{
    std::fprintf(stderr, "unhandled exception 0x%08lx at %p\n",
                 info->ExceptionRecord->ExceptionCode, info->ExceptionRecord->ExceptionAddress);
    std::fflush(stderr);
    return EXCEPTION_EXECUTE_HANDLER;
}
} // namespace

int main(int argc, char **argv)
{
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(ReportAndDie);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
