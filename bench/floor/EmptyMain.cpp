// The floor of the app's start-up: a process that does nothing, linked like the app (the same
// libraries, its symbols exported the same way), so the loader's work is all it costs.
int main() { return 0; }
