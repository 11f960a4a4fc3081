// A stand-in for the driver set's terminal-server marker library: it always answers yes.
extern "C" __declspec(dllexport) int TerminalMarkerAnswer() { return 1; }
