// The main of every test program.
#define DOCTEST_CONFIG_IMPLEMENT
#include <doctest/doctest.h>
#include <windows.h>

int main(int argc, char** argv) {
    // A fault must end the process with a report; no dialog may wait for a click.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    doctest::Context context(argc, argv);
    return context.run();
}
