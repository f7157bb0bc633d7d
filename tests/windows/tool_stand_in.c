/* tool_stand_in.c: a stand-in for the index tool in the tests of its start. It writes the
 * arguments it was given, one a line in UTF-8, to arguments.txt in its own folder; when a file
 * named never-end is there too, it then waits for ever. */
#include <stdio.h>
#include <wchar.h>
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    wchar_t folder[MAX_PATH];
    wchar_t path[MAX_PATH];
    wchar_t* slash;
    FILE* file;
    int i;
    GetModuleFileNameW(NULL, folder, MAX_PATH);
    slash = wcsrchr(folder, L'\\');
    if (slash != NULL) *slash = 0;
    swprintf(path, MAX_PATH, L"%ls\\arguments.txt", folder);
    file = _wfopen(path, L"wb");
    if (file == NULL) return 1;
    for (i = 1; i < argc; ++i) {
        char utf8[4 * MAX_PATH];
        const int n = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, utf8, sizeof utf8, NULL, NULL);
        if (n > 0) fprintf(file, "%s\n", utf8);
    }
    fclose(file);
    swprintf(path, MAX_PATH, L"%ls\\never-end", folder);
    if (GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES) Sleep(INFINITE);
    return 0;
}
