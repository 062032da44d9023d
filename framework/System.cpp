/*
 * Turns a caught exception into text and reports it through the application's hook, or plainly if
 * that is empty or throws.
 */
#include "System.h"
#include <windows.h>
#include <cstdio>

constinit TExceptionHandler ApplicationHandleException;

String ExceptionMessage(std::exception_ptr E)
{
    // std::rethrow_exception must not be given a null pointer.
    if (!E)
        return String();
    try {
        std::rethrow_exception(E);
    } catch (const Exception &e) {
        return e.Message();
    } catch (const std::exception &e) {
        return e.what();
    } catch (...) {
        return "Unknown exception";
    }
}

void HandleCallbackException(TObject *Sender, std::exception_ptr E) noexcept
{
    try {
        if (ApplicationHandleException) {
            ApplicationHandleException(Sender, E);
            return;
        }
    } catch (...) {
        // The handler itself failed: fall through to the plain report of the
        // original exception.
    }
    // Building the text may allocate and throw; an exception leaving this noexcept function would
    // terminate the program, so the report is dropped instead.
    try {
        String text = "Exception: " + ExceptionMessage(E) + "\n";
        std::fputs(text.c_str(), stderr);
        std::fflush(stderr);
        OutputDebugStringA(text.c_str());
    } catch (...) {
    }
}
