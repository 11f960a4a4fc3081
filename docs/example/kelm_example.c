/*
 * kelm_example.c: a program that uses the KELM driver's programming interface (TK2EE140.DLL).
 *
 *     kelm_example PRINTER DEVMODE-FILE [LIBRARY-FOLDER]
 *
 * It opens a driver context on PRINTER, lists the papers the printer offers, switches 2-sided
 * printing and stapling on, reports which other settings the driver changed as a consequence,
 * and writes the settings that now stand as a DEVMODE (public and private part) to DEVMODE-FILE,
 * ready for CreateDC or DocumentProperties. TK2EE140.DLL is loaded from LIBRARY-FOLDER, or from
 * the folder of the printer's driver. The exit code is 0 on success and 1 on any failure, whose
 * cause goes to stderr.
 *
 * The program needs only kelmapi.h and the system's own headers. It binds the library's exports at
 * run time, as a program must that runs also where the driver is not installed.
 */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "kelmapi.h"

#define INTERFACE_LIBRARY "TK2EE140.DLL"

/* The bitmap of changed identifiers has 64 bytes from interface level 6 (32 below). */
#define CHANGED_BITMAP_BYTES 64

/* The exports this program uses, as kelmapi.h declares them. */
typedef LONG(WINAPI* CheckApiVerFunction)(LPCSTR);
typedef LONG(WINAPI* InitFunction)(LONG, const KELM_INIT_INFO*);
typedef HKELMDRV(WINAPI* EnableFunction)(LPCSTR);
typedef LONG(WINAPI* DisableFunction)(HKELMDRV);
typedef LONG(WINAPI* GetDevmodeFunction)(HKELMDRV, LONG, DEVMODEW*);
typedef LONG(WINAPI* GetLastErrorFunction)(HKELMDRV);
typedef LONG(WINAPI* SetStatusFunction)(HKELMDRV, DWORD, void*, BYTE*, LONG);
typedef LONG(WINAPI* GetStatusFunction)(HKELMDRV, DWORD, void*, LONG);
typedef INT_PTR(WINAPI* GetCapsFunction)(HKELMDRV, DWORD, void*);

typedef struct Interface {
    HMODULE library;
    CheckApiVerFunction checkApiVer;
    InitFunction init;
    EnableFunction enable;
    DisableFunction disable;
    GetDevmodeFunction getDevmode;
    GetLastErrorFunction getLastError;
    SetStatusFunction setStatus;
    GetStatusFunction getStatus;
    GetCapsFunction getCaps;
} Interface;

/* Prints why the program stops; with a context, also the error code the driver kept. */
static int Fail(const Interface* api, HKELMDRV context, const char* what) {
    if (context != NULL)
        fprintf(stderr, "kelm_example: %s (error %ld)\n", what, (long)api->getLastError(context));
    else
        fprintf(stderr, "kelm_example: %s\n", what);
    return 1;
}

/* The interface library's path in the folder of the printer's driver: the rendering library's
 * path that the spooler gives, with the library's name in place of the file name. */
static int DriverFolderLibrary(const char* printerName, char* path, size_t size) {
    HANDLE printer = NULL;
    DWORD needed = 0;
    DRIVER_INFO_2A* driver;
    char* lastSlash;
    int found = 0;

    if (!OpenPrinterA((LPSTR)printerName, &printer, NULL))
        return 0;
    GetPrinterDriverA(printer, NULL, 2, NULL, 0, &needed);
    driver = (DRIVER_INFO_2A*)malloc(needed);
    if (driver != NULL && GetPrinterDriverA(printer, NULL, 2, (LPBYTE)driver, needed, &needed) &&
        driver->pDriverPath != NULL) {
        lastSlash = strrchr(driver->pDriverPath, '\\');
        if (lastSlash != NULL &&
            (size_t)(lastSlash + 1 - driver->pDriverPath) + sizeof INTERFACE_LIBRARY <= size) {
            lastSlash[1] = '\0';
            strcpy(path, driver->pDriverPath);
            strcat(path, INTERFACE_LIBRARY);
            found = 1;
        }
    }
    free(driver);
    ClosePrinter(printer);
    return found;
}

/* GetProcAddress gives every export one generic type; the cast through a function without
 * arguments says that the export has the type that kelmapi.h declares for it. */
typedef void (*AnyFunction)(void);

static AnyFunction Export(HMODULE library, const char* name) {
    return (AnyFunction)GetProcAddress(library, name);
}

/* Loads the library from `folder` (NULL: the driver's folder) and binds its exports. */
static int LoadInterface(Interface* api, const char* printerName, const char* folder) {
    char path[MAX_PATH];

    memset(api, 0, sizeof *api);
    if (folder != NULL) {
        if (strlen(folder) + 1 + sizeof INTERFACE_LIBRARY > sizeof path)
            return 0;
        strcpy(path, folder);
        strcat(path, "\\" INTERFACE_LIBRARY);
    } else if (!DriverFolderLibrary(printerName, path, sizeof path)) {
        return 0;
    }
    api->library = LoadLibraryA(path);
    if (api->library == NULL)
        return 0;
    api->checkApiVer = (CheckApiVerFunction)Export(api->library, "KELMDrvCheckAPIVer");
    api->init = (InitFunction)Export(api->library, "KELMDrvInit");
    api->enable = (EnableFunction)Export(api->library, "KELMDrvEnable");
    api->disable = (DisableFunction)Export(api->library, "KELMDrvDisable");
    api->getDevmode = (GetDevmodeFunction)Export(api->library, "KELMDrvGetDevmode");
    api->getLastError = (GetLastErrorFunction)Export(api->library, "KELMDrvGetLastError");
    api->setStatus = (SetStatusFunction)Export(api->library, "KELMDrvSetStatus");
    api->getStatus = (GetStatusFunction)Export(api->library, "KELMDrvGetStatus");
    api->getCaps = (GetCapsFunction)Export(api->library, "KELMDrvGetCaps");
    return api->checkApiVer != NULL && api->init != NULL && api->enable != NULL && api->disable != NULL &&
           api->getDevmode != NULL && api->getLastError != NULL && api->setStatus != NULL &&
           api->getStatus != NULL && api->getCaps != NULL;
}

/* A capability list: asked once without a buffer for its entry count, then into a buffer of that
 * many entries. NULL when the list is empty or could not be had; the caller frees the list. */
static void* GetCapabilityList(const Interface* api, HKELMDRV context, DWORD id, size_t entrySize,
                               long* count) {
    void* entries;

    *count = (long)api->getCaps(context, id, NULL);
    if (*count <= 0)
        return NULL;
    entries = calloc((size_t)*count, entrySize);
    if (entries != NULL && (long)api->getCaps(context, id, entries) != *count) {
        free(entries);
        entries = NULL;
    }
    return entries;
}

/* Prints each paper's code and name, as the paper status takes the codes. */
static int ListPapers(const Interface* api, HKELMDRV context) {
    long codeCount;
    long nameCount;
    long i;
    DWORD* codes = (DWORD*)GetCapabilityList(api, context, KELM_CAP_PAPERS, sizeof(DWORD), &codeCount);
    CHAR* names = (CHAR*)GetCapabilityList(api, context, KELM_CAP_PAPER_NAMES, KELM_NAME_LONG, &nameCount);
    int listed = codes != NULL && names != NULL && codeCount == nameCount;

    if (listed) {
        printf("papers: %ld\n", codeCount);
        for (i = 0; i < codeCount; ++i)
            printf("paper %lu: %.*s\n", (unsigned long)codes[i], KELM_NAME_LONG, names + i * KELM_NAME_LONG);
    }
    free(codes);
    free(names);
    return listed;
}

/* Prints the identifiers that a set marked in its bitmap, or "none". */
static void PrintChanged(const char* setting, const BYTE* changed) {
    int id;
    int any = 0;

    printf("changed by %s:", setting);
    for (id = 1; id <= CHANGED_BITMAP_BYTES * 8; ++id) {
        if (changed[(id - 1) / 8] & (0x80 >> ((id - 1) % 8))) {
            printf(" %d", id);
            any = 1;
        }
    }
    printf("%s\n", any ? "" : " none");
}

/* Switches an identifier with an on/off switch on: the record that stands, with its switch set,
 * and `value` as the main setting unless it is 0. */
static int SwitchOn(const Interface* api, HKELMDRV context, DWORD id, DWORD value, const char* setting) {
    KELM_STATUS_VALUE record;
    BYTE changed[CHANGED_BITMAP_BYTES];

    memset(&record, 0, sizeof record);
    memset(changed, 0, sizeof changed);
    if (api->getStatus(context, id, &record, 0) <= 0)
        return 0;
    record.enabled = 1;
    if (value != 0)
        record.value = value;
    /* A refused set changes nothing and answers KELM_FAILED. */
    if (api->setStatus(context, id, &record, changed, KELM_SET_APPLY) == KELM_FAILED)
        return 0;
    PrintChanged(setting, changed);
    return 1;
}

/* Reads an identifier back: whether its switch is on, and its main setting. */
static int ReadBack(const Interface* api, HKELMDRV context, DWORD id, KELM_STATUS_VALUE* record) {
    memset(record, 0, sizeof *record);
    return api->getStatus(context, id, record, 0) > 0;
}

/* Switches 2-sided printing on, then stapling at the first position the printer offers now. */
static int SetDuplexAndStaple(const Interface* api, HKELMDRV context) {
    KELM_STATUS_VALUE duplex;
    KELM_STATUS_VALUE staple;
    long positionCount;
    DWORD* positions;
    DWORD position;

    if (!SwitchOn(api, context, KELM_STATUS_DUPLEX, 0, "duplex"))
        return Fail(api, context, "2-sided printing was refused");
    positions =
        (DWORD*)GetCapabilityList(api, context, KELM_CAP_STAPLE_POSITIONS, sizeof(DWORD), &positionCount);
    if (positions == NULL)
        return Fail(api, context, "the printer offers no staple position");
    position = positions[0];
    free(positions);
    if (!SwitchOn(api, context, KELM_STATUS_STAPLE, position, "staple"))
        return Fail(api, context, "stapling was refused");

    if (!ReadBack(api, context, KELM_STATUS_DUPLEX, &duplex) ||
        !ReadBack(api, context, KELM_STATUS_STAPLE, &staple))
        return Fail(api, context, "the settings could not be read back");
    printf("duplex: %s, binding %lu\n", duplex.enabled ? "on" : "off", (unsigned long)duplex.value);
    printf("staple: %s, position %lu\n", staple.enabled ? "on" : "off", (unsigned long)staple.value);
    return 0;
}

/* Writes the context's current settings as a DEVMODE to `fileName`. */
static int WriteDevmode(const Interface* api, HKELMDRV context, const char* fileName) {
    LONG size = api->getDevmode(context, KELM_DEVMODE_CURRENT, NULL);
    DEVMODEW* devmode;
    FILE* file;
    int written;

    if (size <= 0)
        return Fail(api, context, "no DEVMODE size");
    devmode = (DEVMODEW*)malloc((size_t)size);
    if (devmode == NULL)
        return Fail(api, NULL, "out of memory");
    if (api->getDevmode(context, KELM_DEVMODE_CURRENT, devmode) != size) {
        free(devmode);
        return Fail(api, context, "the DEVMODE could not be had");
    }
    file = fopen(fileName, "wb");
    written = file != NULL && fwrite(devmode, 1, (size_t)size, file) == (size_t)size;
    if (file != NULL && fclose(file) != 0)
        written = 0;
    free(devmode);
    if (!written)
        return Fail(api, NULL, "the DEVMODE file could not be written");
    printf("devmode: %ld bytes written to %s\n", (long)size, fileName);
    return 0;
}

/* Everything done on an open context; the caller closes it. */
static int UseContext(const Interface* api, HKELMDRV context, const char* devmodeFile) {
    if (!ListPapers(api, context))
        return Fail(api, context, "the papers could not be listed");
    if (SetDuplexAndStaple(api, context) != 0)
        return 1;
    return WriteDevmode(api, context, devmodeFile);
}

int main(int argc, char** argv) {
    Interface api;
    KELM_INIT_INFO init;
    LONG granted;
    HKELMDRV context;
    int result;

    if (argc < 3 || argc > 4) {
        fprintf(stderr, "usage: kelm_example PRINTER DEVMODE-FILE [LIBRARY-FOLDER]\n");
        return 1;
    }
    if (!LoadInterface(&api, argv[1], argc == 4 ? argv[3] : NULL))
        return Fail(&api, NULL, "the interface library could not be loaded");

    /* The driver grants a level; the program asks for the newest and gets at most the granted. */
    granted = api.checkApiVer(argv[1]);
    init.reserved = 0;
    init.level = KELM_LEVEL_NEWEST;
    if (granted <= 0 || !api.init(1, &init)) {
        FreeLibrary(api.library);
        return Fail(&api, NULL, "the driver grants no interface level");
    }
    printf("interface level: %ld\n", (long)(granted < KELM_LEVEL_NEWEST ? granted : KELM_LEVEL_NEWEST));

    context = api.enable(argv[1]);
    if (context == NULL) {
        FreeLibrary(api.library);
        return Fail(&api, NULL, "the printer could not be opened");
    }
    result = UseContext(&api, context, argv[2]);
    api.disable(context);
    FreeLibrary(api.library);
    return result;
}
