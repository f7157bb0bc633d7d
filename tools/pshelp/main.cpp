// pshelp: the command-line host of the engine (not yet built).
int main() { return 0; }
