// A stand-in for the driver set's terminal-server marker library: its entry always answers that
// the system is a terminal server.
#include <windows.h>

namespace {
constexpr int kTerminalServer = 1;
}

extern "C" int WINAPI TerminalMarkerAnswer() { return kTerminalServer; }
