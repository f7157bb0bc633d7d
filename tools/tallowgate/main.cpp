// tallowgate: writes PSHelp.idx for the HTML topic pages of a folder (not yet built).
int main() { return 0; }
