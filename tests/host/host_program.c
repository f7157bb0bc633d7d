/* host_program.c: a Windows host in plain C. It loads the DLL by its path, as a host does,
 * resolves the four exports by name and checks what they answer, with a content root of its
 * own in a temporary folder.
 *
 *   host_program.exe PATH\PowerShellHelp.dll
 *
 * Exit status 0 when every check passed; each failed check is printed. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>
/* clang-format off */
#include <windows.h>
#include <shellapi.h>
/* clang-format on */

typedef void(__cdecl* InitializeCall)(void);
typedef void(__cdecl* ReleaseCall)(void);
typedef const wchar_t*(__cdecl* GetAboutItemsCall)(void);
typedef const wchar_t*(__cdecl* GetHelpCall)(int, const wchar_t*);

static const wchar_t kExceptionText[] = L"An exception occured while retrieving help content";

static int g_Failures = 0;

/* The temporary folder of the content root, removed with all it holds at the end. */
static wchar_t g_Base[MAX_PATH + 1];

static void RemoveBase(void) {
    SHFILEOPSTRUCTW operation;
    g_Base[wcslen(g_Base) + 1] = 0; /* the list of paths ends with an empty one */
    memset(&operation, 0, sizeof operation);
    operation.wFunc = FO_DELETE;
    operation.pFrom = g_Base;
    operation.fFlags = FOF_NO_UI;
    SHFileOperationW(&operation);
}

static void Expect(const wchar_t* got, const wchar_t* expected, const char* what) {
    if (got != NULL && wcscmp(got, expected) == 0) return;
    ++g_Failures;
    fprintf(stderr, "FAILED: %s: got \"%ls\", expected \"%ls\"\n", what,
            got != NULL ? got : L"(null)", expected);
}

/* Writes the bytes to folder\name; the program stops when it cannot. */
static void WriteFileIn(const wchar_t* folder, const wchar_t* name, const void* bytes, DWORD size) {
    wchar_t path[MAX_PATH];
    DWORD written = 0;
    HANDLE file;
    swprintf(path, MAX_PATH, L"%ls\\%ls", folder, name);
    file = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE || !WriteFile(file, bytes, size, &written, NULL) ||
        written != size) {
        fprintf(stderr, "cannot write %ls\n", path);
        exit(2);
    }
    CloseHandle(file);
}

/* A page as the store keeps it: UTF-16LE with a byte-order mark. */
static void WritePage(const wchar_t* folder, const wchar_t* name, const wchar_t* text) {
    static wchar_t buffer[256];
    buffer[0] = 0xFEFF;
    wcscpy(buffer + 1, text);
    WriteFileIn(folder, name, buffer, (DWORD)((wcslen(buffer)) * sizeof(wchar_t)));
}

static void MakeFolder(const wchar_t* path) {
    if (!CreateDirectoryW(path, NULL) && GetLastError() != ERROR_ALREADY_EXISTS) {
        fprintf(stderr, "cannot create %ls\n", path);
        exit(2);
    }
}

/* A content root below a new temporary folder, named to the library by the variable it
 * reads instead of the common application data folder. */
static void MakeContentRoot(void) {
    static const char kCore[] = "Get-Foo\r\n";
    static const char kMap[] = "[FILEMAP]\r\nCore.html=1\r\n[IDMAP]\r\n1=Core.html\r\n";
    wchar_t temp[MAX_PATH];
    wchar_t store[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    swprintf(g_Base, MAX_PATH, L"%lshost_program.%lu", temp, (unsigned long)GetCurrentProcessId());
    MakeFolder(g_Base);
    SetEnvironmentVariableW(L"PSHELP_COMMON_APPDATA", g_Base);
    swprintf(store, MAX_PATH, L"%ls\\Quendra", g_Base);
    MakeFolder(store);
    wcscat(store, L"\\Folioscope");
    MakeFolder(store);
    wcscat(store, L"\\Content");
    MakeFolder(store);
    wcscat(store, L"\\PowerShell");
    MakeFolder(store);
    WritePage(store, L"about_a.help.html", L"page a");
    WritePage(store, L"about_b.help.html", L"page b");
    WritePage(store, L"Core.html", L"<!-- ITEM:Get-Foo -->\nfoo\n<!-- END ITEM:Get-Foo -->\n");
    WriteFileIn(store, L"Core.index", kCore, (DWORD)strlen(kCore));
    WriteFileIn(store, L"PowerShellIndex.idx", kMap, (DWORD)strlen(kMap));
}

int wmain(int argc, wchar_t** argv) {
    HMODULE library;
    InitializeCall initialize;
    ReleaseCall release;
    GetAboutItemsCall getAboutItems;
    GetHelpCall getHelp;
    const wchar_t* first;
    wchar_t* longName;
    int i;

    if (argc != 2) {
        fprintf(stderr, "usage: host_program PATH_OF_THE_DLL\n");
        return 2;
    }
    MakeContentRoot();
    library = LoadLibraryW(argv[1]);
    if (library == NULL) {
        fprintf(stderr, "LoadLibraryW failed: error %lu\n", GetLastError());
        return 1;
    }
    initialize = (InitializeCall)(void*)GetProcAddress(library, "Help_Initialize");
    release = (ReleaseCall)(void*)GetProcAddress(library, "Help_Release");
    getAboutItems = (GetAboutItemsCall)(void*)GetProcAddress(library, "Help_GetAboutItems");
    getHelp = (GetHelpCall)(void*)GetProcAddress(library, "Help_GetHelp");
    if (!initialize || !release || !getAboutItems || !getHelp) {
        fprintf(stderr, "an export is missing\n");
        return 1;
    }

    /* Before Help_Initialize: the fixed text, and a release that has nothing to do. */
    Expect(getHelp(2, L"Get-Foo"), kExceptionText, "GetHelp before Initialize");
    Expect(getAboutItems(), kExceptionText, "GetAboutItems before Initialize");
    release();

    initialize();
    Expect(getAboutItems(), L"about_a\nabout_b\n", "about items");
    first = getHelp(2, L"get-foo");
    Expect(first, L"foo\n", "a command page by name, any case");
    Expect(getHelp(1, L"about_b"), L"page b", "an about page");
    Expect(first, L"page b", "the text of the first call, replaced by the second");
    Expect(getHelp(9, L"Get-Foo"), L"", "an unknown type code");
    Expect(getHelp(2, NULL), L"", "a null name");
    longName = (wchar_t*)malloc(100001 * sizeof(wchar_t));
    for (i = 0; i < 100000; ++i) longName[i] = L'x';
    longName[100000] = 0;
    Expect(getHelp(2, longName), L"", "a name of 100,000 characters");
    free(longName);

    /* A second Help_Initialize replaces the manager; one release ends it. */
    initialize();
    Expect(getHelp(2, L"Get-Foo"), L"foo\n", "after a second Initialize");
    release();
    Expect(getHelp(2, L"Get-Foo"), kExceptionText, "GetHelp after Release");
    Expect(getAboutItems(), kExceptionText, "GetAboutItems after Release");
    release();

    FreeLibrary(library);
    RemoveBase();
    if (g_Failures == 0) printf("host_program: all checks passed\n");
    return g_Failures == 0 ? 0 : 1;
}
