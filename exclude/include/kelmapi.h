/*
 * kelmapi.h: the programming interface of the KELM printer driver (TK2EE140.DLL).
 *
 * Other programs load TK2EE140.DLL from the printer driver's folder and read and change the
 * driver's settings in two ways:
 *
 *  - Command blocks (the Exc functions): the settings as 8-bit text lines of the form
 *        @PJL SET NAME = VALUE<space><CR><LF>
 *    A program opens an exclusive handle on a printer, sets a base block (the settings it wants),
 *    applies single lines, and reads back the lines that the driver changed as a consequence.
 *
 *  - Numbered identifiers (the KELMDrv functions): status identifiers are settings that a program
 *    reads and sets through fixed records; capability identifiers are questions about what the
 *    printer and the driver can do. The driver ini grants an interface level from 0 to 10
 *    (KELMDrvCheckAPIVer); the program asks for a level (KELMDrvInit); the level decides which
 *    identifiers and record versions exist.
 *
 * Every function is stdcall (WINAPI) and exported undecorated. Integers are 32 bits on both
 * 32-bit and 64-bit Windows; handles are opaque pointers; records are naturally aligned and
 * little-endian. Texts are 8-bit text in the system's ANSI code page, zero-terminated within
 * their fields.
 *
 * A handle is for one thread at a time; the library takes no lock of its own.
 */
#ifndef KELMAPI_H
#define KELMAPI_H

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---------------------------------------------------------------------------------------------
 * Handles
 * ------------------------------------------------------------------------------------------- */

/* An exclusive command-block handle: ExcGetExclusive to ExcFreeExclusive. */
typedef struct KELM_EXCLUSIVE* HKELMEXC;
/* A driver context: KELMDrvEnable to KELMDrvDisable. */
typedef struct KELM_DRIVER* HKELMDRV;

/* ---------------------------------------------------------------------------------------------
 * Command blocks
 *
 * Functions that fill a caller's buffer take (buffer size, buffer, &needed): the needed size in
 * bytes, terminating NULs included, is stored whenever the pointer is not NULL. They answer
 * KELM_EXC_DONE (or nothing to return, needed 0), KELM_EXC_MORE_DATA (the buffer is smaller than
 * needed; nothing is copied) or KELM_EXC_FAILED (a NULL handle, a syntax error or a failure).
 * Lists are NUL-separated texts ended by one more NUL.
 * ------------------------------------------------------------------------------------------- */

#define KELM_EXC_DONE 0
#define KELM_EXC_MORE_DATA 1
#define KELM_EXC_CHANGED 1 /* ExcSetCommandBase, ExcUpdateCommand: the change block has lines */
#define KELM_EXC_FAILED (-1)
#define KELM_EXC_INCOMPLETE_BASE (-2) /* ExcSetCommandBase: no text, or a required line is missing */

/* ExcGetDriverDevmode: the only flags value served, the model's default settings. */
#define KELM_EXC_DEVMODE_DEFAULTS 1

/* ExcGetWaterMarkList: which stored watermarks are listed. */
#define KELM_EXC_TEXT_WATERMARKS 0
#define KELM_EXC_IMAGE_WATERMARKS 1

/* The path of the printer's settings ini. */
LONG WINAPI ExcGetIniFileName(LPCSTR printerName, LONG bufferSize, LPSTR buffer, LONG* needed);
/* The model's default settings as an ANSI DEVMODE with the driver's private part. */
LONG WINAPI ExcGetDriverDevmode(LPCSTR printerName, LONG flags, LONG bufferSize, DEVMODEA* devmode,
                                LONG* needed);

/* Opens a handle on the printer with its default settings; NULL on failure. */
HKELMEXC WINAPI ExcGetExclusive(LPCSTR printerName);
/* Frees the handle; NULL is ignored. */
void WINAPI ExcFreeExclusive(HKELMEXC handle);
/* The keywords that an option command (COLLATE, OUTBIN, TRAY, DUPLEX, STAPLE, PUNCH, PAPER,
 * PUNCHHOLE) may take under the current settings. */
LONG WINAPI ExcGetPrinterOption(HKELMEXC handle, LPCSTR command, LONG bufferSize, LPSTR buffer, LONG* needed);
/* The current value text of a device command (MEMORYSIZE, USERCODE, TRAYPAPERn,
 * TRAYPAPERORIENTn, TRAYPAPERMEDIAn). */
LONG WINAPI ExcGetPrinterValue(HKELMEXC handle, LPCSTR command, LONG bufferSize, LPSTR buffer, LONG* needed);
/* The stored watermarks of one kind, each as its lines followed by a NUL; one more NUL ends. */
LONG WINAPI ExcGetWaterMarkList(HKELMEXC handle, LONG kind, LONG bufferSize, LPSTR buffer, LONG* needed);
/* Starts from the printer's defaults and applies the lines of `text`, which must set
 * APLPAGESIZE, APLPAGELAYOUT, PAPER and TRAY. KELM_EXC_CHANGED when the driver's settings differ
 * from the text: the change block (ExcGetCommandChange) lists the corrected lines. */
LONG WINAPI ExcSetCommandBase(HKELMEXC handle, LPCSTR text, LONG* needed);
/* The base block: the settings that now stand, in the order of the text that set them. */
LONG WINAPI ExcGetCommandBase(HKELMEXC handle, LONG bufferSize, LPSTR buffer, LONG* needed);
/* Applies the first line of `text`; the command must be in the base. KELM_EXC_CHANGED when the
 * change block has lines: the request where it did not stand, and the other commands it changed. */
LONG WINAPI ExcUpdateCommand(HKELMEXC handle, LPCSTR text, LONG* needed);
/* Copies the change block and clears it. */
LONG WINAPI ExcGetCommandChange(HKELMEXC handle, LONG bufferSize, LPSTR buffer, LONG* needed);
/* The values of a command: keywords, or the minimum, maximum and default of a number. With
 * `onlyAllowed` only the values that change no other command of the base. */
LONG WINAPI ExcGetCommandValue(HKELMEXC handle, LPCSTR command, LONG onlyAllowed, LONG bufferSize,
                               LPSTR buffer, LONG* needed);

/* ---------------------------------------------------------------------------------------------
 * Interface levels, driver contexts and device modes
 *
 * The KELMDrv functions answer KELM_FAILED on failure and keep an error code in the context
 * (KELMDrvGetLastError, from interface level 9). A successful call leaves the code as it was.
 * ------------------------------------------------------------------------------------------- */

#define KELM_FAILED (-1)
#define KELM_LEVEL_DEFAULT 3 /* without a level in the driver ini */
#define KELM_LEVEL_NEWEST 10

/* KELMDrvInit's record: the level the program asks for. */
typedef struct KELM_INIT_INFO {
    DWORD reserved; /* not read */
    DWORD level;    /* the interface level asked for */
} KELM_INIT_INFO;

/* KELMDrvGetDevmode and KELMDrvGetDevmodeEx flags. */
#define KELM_DEVMODE_DEFAULTS 0x1   /* the model's default settings */
#define KELM_DEVMODE_STORED 0x2     /* the printer's stored settings */
#define KELM_DEVMODE_CURRENT 0x4    /* the context's current settings, re-checked */
#define KELM_DEVMODE_MERGE 0x8      /* KELMDrvGetDevmodeEx: take in the caller's DEVMODE */
#define KELM_DEVMODE_USER_BIDI 0x10 /* with 1 or 2: also the user's bidirectional results */

/* Error codes of KELMDrvGetLastError. */
#define KELM_ERROR_NONE 0
#define KELM_ERROR_FLAGS 1              /* flags not accepted */
#define KELM_ERROR_NOT_SUPPORTED 2      /* identifier not supported or not in this level, or unusable */
#define KELM_ERROR_NOT_AVAILABLE 3      /* not available for this model */
#define KELM_ERROR_NO_RECORD 5          /* a required record or DEVMODE pointer is missing */
#define KELM_ERROR_VERSION 6            /* record version not served at this level */
#define KELM_ERROR_REFUSED 7            /* ruled out by the settings, or the record was refused */
#define KELM_ERROR_FONT 8               /* a font named in the record is not installed */
#define KELM_ERROR_NO_WATERMARK 9       /* the interface's own watermark is not stored */
#define KELM_ERROR_PATH 10              /* a file path in the record is not usable */
#define KELM_ERROR_FAILED 100           /* printer not opened, no handler, or a failure */
#define KELM_ERROR_QUALITY_SET 1000     /* needs the interface's own quality set, which is not selected */
#define KELM_ERROR_SETTINGS_FILE 1001   /* the settings file was refused when loaded */
#define KELM_ERROR_TERMINAL_SERVER 1002 /* not allowed in a terminal-server session */

/* The level granted by the printer's driver ini (3 without one or for -1, at most 10, 0 for a
 * lower value); 0 for no name. */
LONG WINAPI KELMDrvCheckAPIVer(LPCSTR printerName);
/* With a non-zero flag and a record, the current level becomes the granted one, lowered to
 * info->level, and the answer is 1; otherwise nothing changes and the answer is 0. */
LONG WINAPI KELMDrvInit(LONG flag, const KELM_INIT_INFO* info);
/* Opens a driver context on the printer; NULL on failure. */
HKELMDRV WINAPI KELMDrvEnable(LPCSTR printerName);
/* Closes the context; always 1. */
LONG WINAPI KELMDrvDisable(HKELMDRV context);
/* The DEVMODE size (public and private part); with `devmode`, the settings are copied there. */
LONG WINAPI KELMDrvGetDevmode(HKELMDRV context, LONG flags, DEVMODEW* devmode);
LONG WINAPI KELMDrvGetDevmodeEx(HKELMDRV context, LONG flags, DEVMODEW* devmode, const DEVMODEW* input,
                                void* reserved);
LONG WINAPI KELMDrvGetLastError(HKELMDRV context);

/* ---------------------------------------------------------------------------------------------
 * Status identifiers
 *
 * KELMDrvGetStatus answers the record size for the version asked (0 for the newest) and fills the
 * record when one is given. KELMDrvSetStatus answers 0, or the driver's record version when the
 * caller's record is newer; `changed` (32 bytes below level 6, 64 from level 6) receives the
 * identifiers whose settings the set changed, identifier n as bit 0x80 >> ((n - 1) % 8) of byte
 * (n - 1) / 8. A refused set changes nothing.
 * ------------------------------------------------------------------------------------------- */

#define KELM_SET_APPLY 0
#define KELM_SET_VERSION_ONLY 2 /* a newer record only asks for the driver's version */

#define KELM_STATUS_SETTINGS_FILE 1 /* KELM_SETTINGS_FILE_STATUS */
#define KELM_STATUS_PAPER_SOURCE 2  /* dmDefaultSource */
#define KELM_STATUS_MEDIA_TYPE 3
#define KELM_STATUS_OUTPUT_TRAY 4
#define KELM_STATUS_COLOR 5                 /* dmColor */
#define KELM_STATUS_ORIENTATION 6           /* dmOrientation */
#define KELM_STATUS_PAPER_SIZE 7            /* +4 code, +8 width, +12 length (0.1 mm) */
#define KELM_STATUS_OUTPUT_PAPER_SIZE 8     /* +4 code, version 2: +8 width, +12 length */
#define KELM_STATUS_COPIES 9                /* dmCopies */
#define KELM_STATUS_JOB_TYPE 10             /* KELM_JOB_TYPE_STATUS */
#define KELM_STATUS_SCALE 11                /* +4 type, +8 horizontal, +12 vertical, +28 switch */
#define KELM_STATUS_COVER 12                /* +4 kind, +8 tray, +28 switch */
#define KELM_STATUS_INSERTED_SHEET 13       /* +4 kind, +8 tray, +28 switch */
#define KELM_STATUS_NUP 14                  /* +4 layout, version 2: +8 frame lines; +28 switch */
#define KELM_STATUS_DUPLEX 15               /* +4 type, +8 odd and +12 even margin (0.1 mm), +28 switch */
#define KELM_STATUS_WATERMARK_DEFINITION 16 /* KELM_WATERMARK_STATUS */
#define KELM_STATUS_WATERMARK 17            /* +4 watermark identifier, +28 switch */
#define KELM_STATUS_IMAGE_SHIFT 18          /* +4 direction, +8 and +12 shift (0.1 mm) */
#define KELM_STATUS_SORT 19                 /* +4 type, version 2: +8 separation, +12 cycle; +28 switch */
#define KELM_STATUS_STAPLE 20               /* +4 position, +28 switch */
#define KELM_STATUS_PUNCH 21                /* +4 position, +28 switch */
#define KELM_STATUS_OUTPUT_DIRECTION 22
#define KELM_STATUS_OUTPUT_ORDER 23
#define KELM_STATUS_SEPARATOR_PAGES 24
#define KELM_STATUS_EMULATION 25
#define KELM_STATUS_USER_ID 26 /* KELM_JOB_TYPE_STATUS, user ID only */
#define KELM_STATUS_PRINT_AREA 27
#define KELM_STATUS_PAPER_ROTATION 28
#define KELM_STATUS_ACTION_MERGE 29
#define KELM_STATUS_ACTION_PROOF 30
#define KELM_STATUS_ACTION_SECURITY 31
#define KELM_STATUS_ACTION_STORED 32
#define KELM_STATUS_ACTION_OVERLAY 33
#define KELM_STATUS_RESOLUTION 34    /* +4 resolution code */
#define KELM_STATUS_COLOR_PLANES 35  /* +4 cyan, +8 magenta, +12 yellow, +16 black */
#define KELM_STATUS_RESERVED_36 36   /* no record: always refused */
#define KELM_STATUS_ADJUST_MODE 38   /* 0 all objects, 1 per object */
#define KELM_STATUS_COLOR_MODE 39    /* KELM_ADJUST_VALUE_STATUS */
#define KELM_STATUS_BRIGHTNESS 40    /* KELM_ADJUST_VALUE_STATUS */
#define KELM_STATUS_CONTRAST 41      /* KELM_ADJUST_VALUE_STATUS */
#define KELM_STATUS_SATURATION 42    /* KELM_ADJUST_VALUE_STATUS */
#define KELM_STATUS_COLOR_BALANCE 43 /* KELM_COLOR_BALANCE_STATUS */
#define KELM_STATUS_A4_FIT 45
#define KELM_STATUS_COLOR_REVISION 46 /* KELM_ADJUST_VALUE_STATUS */
#define KELM_STATUS_HEADER_FOOTER 47  /* KELM_HEADER_FOOTER_STATUS */
#define KELM_STATUS_EMF_SPOOL 48
#define KELM_STATUS_IMAGE_PRINT 49
#define KELM_STATUS_VERSION 50           /* KELM_VERSION_STATUS */
#define KELM_STATUS_FOLD 51              /* +4 fold type, +28 switch */
#define KELM_STATUS_ADJUST_OBJECT 257    /* 0 text, 1 graphics, 2 image */
#define KELM_STATUS_USE_USER_MACRO 258   /* no record: always refused */
#define KELM_STATUS_PRINT_MACRO 259      /* no record: always refused */
#define KELM_STATUS_BALANCE_MACRO 260    /* no record: always refused */
#define KELM_STATUS_USER_PRINT_MACRO 261 /* no record: always refused */
#define KELM_STATUS_QUALITY_MACROS 262   /* +4 print macro, +8 balance macro, +12 quality set, +28 switch */
#define KELM_STATUS_ECO_COLOR 263
#define KELM_STATUS_TONER_SAVE 264 /* +4 level, +28 switch */
#define KELM_STATUS_COLOR_MATCHING 265
#define KELM_STATUS_ICM_TYPE 266
#define KELM_STATUS_ICM_INTENT 267 /* KELM_ADJUST_VALUE_STATUS */
#define KELM_STATUS_PRINTER_SIDE 268
#define KELM_STATUS_COLOR_MATCHING_MODE 269 /* KELM_ADJUST_VALUE_STATUS */

/* The quality set that stands for the current quality settings (status 262 +12, capability 271). */
#define KELM_CURRENT_QUALITY_SET 160
/* Status 17: the interface's own watermark; stored watermark n is n + 1. */
#define KELM_OWN_WATERMARK 256

/* The record of every status identifier not named otherwise: 32 bytes. */
typedef struct KELM_STATUS_VALUE {
    DWORD version;
    DWORD value;  /* the main setting's stored value */
    DWORD value2; /* further values, where the identifier says so */
    DWORD value3;
    DWORD value4;
    DWORD unused[2];
    DWORD enabled; /* identifiers with an on/off switch: 0 off, else on */
} KELM_STATUS_VALUE;

/* Status 1: loads a settings file (set) or reads its preset name and comment (get). */
typedef struct KELM_SETTINGS_FILE_STATUS {
    DWORD version;
    CHAR path[260];
    CHAR presetName[37];
    CHAR comment[513];
    BYTE unused[2];
} KELM_SETTINGS_FILE_STATUS;

/* Status 10 (job type with its texts) and 26 (user ID): 392 bytes in version 1, 408 in 2. */
#define KELM_JOB_NORMAL 0
#define KELM_JOB_LOCKED 1
#define KELM_JOB_SAMPLE 2
#define KELM_JOB_STORED 3
#define KELM_JOB_MERGE 5
#define KELM_JOB_FORM_OVERLAY 7

#define KELM_JOB_FIELD_USER_ID 0x1
#define KELM_JOB_FIELD_PASSWORD 0x2        /* 4 digits */
#define KELM_JOB_FIELD_STORED_PASSWORD 0x4 /* 4 digits */
#define KELM_JOB_FIELD_OWNER 0x8
#define KELM_JOB_FIELD_DOCUMENT 0x10
#define KELM_JOB_FIELD_MERGE_FILE 0x20
#define KELM_JOB_FIELD_OVERLAY 0x40
#define KELM_JOB_FIELD_LONG_PASSWORD 0x80         /* version 2: 4 to 8 digits */
#define KELM_JOB_FIELD_LONG_STORED_PASSWORD 0x100 /* version 2: up to 8 digits */

typedef struct KELM_JOB_TYPE_STATUS {
    DWORD version;
    DWORD jobType;
    DWORD fields; /* KELM_JOB_FIELD_ bits: the texts that a set reads and a get filled */
    CHAR userId[9];
    CHAR password[5];
    CHAR storedPassword[5];
    CHAR ownerName[17];
    CHAR documentName[17];
    CHAR mergeFileName[65];
    CHAR overlayPath[260];
    CHAR longPassword[9];       /* version 2 */
    CHAR longStoredPassword[9]; /* version 2 */
} KELM_JOB_TYPE_STATUS;

/* Status 16: the interface's own watermark. 372 bytes in version 1, 412 in 2, 420 in 3. */
#define KELM_WATERMARK_NONE 0
#define KELM_WATERMARK_TEXT 1
#define KELM_WATERMARK_IMAGE 2
#define KELM_WATERMARK_OVERLAY 3
#define KELM_WATERMARK_PATTERN 128 /* version 2 on */

typedef struct KELM_WATERMARK_STATUS {
    DWORD version;
    DWORD kind;
    DWORD position; /* 0 centre, 1, 2, 4 top, 8, 16, 32 bottom (left, centre, right); + 64 tiled */
    DWORD opaque;
    DWORD firstPageOnly;
    DWORD fontStyle; /* 0 normal, 1 bold, 2 italic, 3 bold italic */
    DWORD frame;     /* 0 none, 1 rectangle, 2 circle, 3 outline */
    DWORD color;     /* 0 black, 1 red, 2 green, 3 blue, 4 cyan, 5 magenta, 6 yellow */
    DWORD density;   /* 0 to 100 */
    DWORD size;      /* points (text, pattern) or percent (image) */
    DWORD angle;     /* 0 to 359 */
    CHAR text[33];
    CHAR fontName[32];
    CHAR path[263];  /* image or overlay file; the pattern's second text */
    DWORD linePitch; /* version 2 on */
    DWORD textPattern;
    DWORD tilePattern;
    DWORD tileColor;
    DWORD tileDensity;
    DWORD tileMask;
    DWORD tileRotation; /* bit 0 */
    DWORD patternSelection;
    DWORD unused[2];
    DWORD twoPlanePrint; /* version 3 */
    DWORD printOrder;    /* version 3 */
} KELM_WATERMARK_STATUS;

/* Status 47: header and footer. 104 bytes in version 1 (level 8), 108 in version 2. */
#define KELM_HF_DATE 0x1
#define KELM_HF_PAGE 0x2
#define KELM_HF_TEXT 0x4

typedef struct KELM_HEADER_FOOTER_STATUS {
    DWORD version;
    DWORD parts; /* KELM_HF_ bits */
    CHAR fontName[32];
    DWORD fontSize;
    DWORD datePosition; /* 1 top right, 2 top left, 3 top centre, 4-6 bottom */
    DWORD dateFormat;
    DWORD pagePosition;
    DWORD pageFormat;
    DWORD textPosition;
    DWORD textSource; /* 0 file name, 1 user name, 2 the text below */
    CHAR text[33];
    DWORD printOrder; /* version 2 */
} KELM_HEADER_FOOTER_STATUS;

/* Status 50: version texts. */
#define KELM_VERSION_DRIVER 0
#define KELM_VERSION_TRACKING_ID 256 /* level 10 */

typedef struct KELM_VERSION_STATUS {
    DWORD version;
    DWORD selector;
    CHAR descriptionVersion[32];
    CHAR text[260]; /* the core version, or the tracking identifier */
} KELM_VERSION_STATUS;

/* Statuses 39 to 42, 46, 267 and 269: one adjustment, for all objects or the one that status 257
 * selects. */
typedef struct KELM_ADJUST_VALUE_STATUS {
    DWORD version;
    DWORD unused;
    SHORT value; /* the value to set; a get gives the all-objects value */
    SHORT text;
    SHORT graphics;
    SHORT image;
    DWORD unused2[4];
} KELM_ADJUST_VALUE_STATUS;

/* Status 43: colour balance. */
typedef struct KELM_COLOR_BALANCE_STATUS {
    DWORD version;
    DWORD unused;
    SHORT red; /* the values to set; a get gives the all-objects values */
    SHORT green;
    SHORT blue;
    SHORT text[3];
    SHORT graphics[3];
    SHORT image[3];
} KELM_COLOR_BALANCE_STATUS;

LONG WINAPI KELMDrvSetStatus(HKELMDRV context, DWORD id, void* record, BYTE* changed, LONG mode);
LONG WINAPI KELMDrvGetStatus(HKELMDRV context, DWORD id, void* record, LONG version);

/* ---------------------------------------------------------------------------------------------
 * Capability identifiers
 *
 * KELMDrvGetCaps answers a flag (1 offered, 0 not), a value, or a list's entry count; ask with a
 * NULL buffer first, then with one of (count x entry size) bytes. Entries: DWORD values, 24- or
 * 64-byte texts, or KELM_PAPER_EXTENT pairs. An identifier outside the level answers 0.
 * ------------------------------------------------------------------------------------------- */

#define KELM_CAPS_STATUS_BITMAP 0     /* the supported status identifiers, 32 or 64 bytes */
#define KELM_CAPS_ALL 0x80000001      /* answers a KELM_CAPABILITIES* that the caller frees */
#define KELM_CAPS_FREE_ALL 0x80000002 /* frees the KELM_CAPABILITIES given as the buffer */

#define KELM_NAME_SHORT 24
#define KELM_NAME_LONG 64

#define KELM_CAP_SETTINGS_FILE 1
#define KELM_CAP_PAPER_SOURCES 2      /* DWORD */
#define KELM_CAP_PAPER_SOURCE_NAMES 3 /* 24-byte texts */
#define KELM_CAP_MEDIA_TYPES 4        /* DWORD */
#define KELM_CAP_MEDIA_TYPE_NAMES 5   /* 64-byte texts */
#define KELM_CAP_OUTPUT_TRAYS 6       /* DWORD, 0 first */
#define KELM_CAP_OUTPUT_TRAY_NAMES 7  /* 64-byte texts */
#define KELM_CAP_COLOR 8
#define KELM_CAP_LANDSCAPE 9
#define KELM_CAP_PAPERS 10             /* DWORD */
#define KELM_CAP_PAPER_NAMES 11        /* 64-byte texts */
#define KELM_CAP_PAPER_SIZES 12        /* KELM_PAPER_SIZE */
#define KELM_CAP_MAX_EXTENT 13         /* length << 16 | width; buffer KELM_PAPER_EXTENT */
#define KELM_CAP_MIN_EXTENT 14         /* the same */
#define KELM_CAP_OUTPUT_PAPERS 15      /* DWORD */
#define KELM_CAP_OUTPUT_PAPER_NAMES 16 /* 64-byte texts */
#define KELM_CAP_MAX_COPIES 17
#define KELM_CAP_JOB_TYPES 18 /* DWORD */
#define KELM_CAP_SCALE 19
#define KELM_CAP_SCALE_MAX 20 /* vertical << 16 | horizontal; buffer KELM_SCALE_PAIR */
#define KELM_CAP_SCALE_MIN 21 /* the same */
#define KELM_CAP_COVER 22
#define KELM_CAP_INSERTED_SHEET 23
#define KELM_CAP_NUP 24
#define KELM_CAP_DUPLEX 25
#define KELM_CAP_ODD_MARGIN_MAX 26 /* 0.1 mm */
#define KELM_CAP_ODD_MARGIN_MIN 27
#define KELM_CAP_EVEN_MARGIN_MAX 28
#define KELM_CAP_EVEN_MARGIN_MIN 29
#define KELM_CAP_WATERMARK_KINDS 30 /* DWORD */
#define KELM_CAP_WATERMARK 31
#define KELM_CAP_WATERMARK_IDS 32   /* DWORD: 256, then stored watermark n as n + 1 */
#define KELM_CAP_WATERMARK_NAMES 33 /* 64-byte texts */
#define KELM_CAP_IMAGE_SHIFT 34
#define KELM_CAP_SHIFT_X_MAX 35 /* 0.1 mm */
#define KELM_CAP_SHIFT_X_MIN 36
#define KELM_CAP_SHIFT_Y_MAX 37
#define KELM_CAP_SHIFT_Y_MIN 38
#define KELM_CAP_SORT_TYPES 39       /* DWORD */
#define KELM_CAP_STAPLE_POSITIONS 40 /* DWORD */
#define KELM_CAP_PUNCH_POSITIONS 41  /* DWORD */
#define KELM_CAP_OUTPUT_DIRECTION 42
#define KELM_CAP_OUTPUT_ORDER 43
#define KELM_CAP_SEPARATOR_PAGES 44
#define KELM_CAP_EMULATIONS 45 /* DWORD */
#define KELM_CAP_USER_ID 46
#define KELM_CAP_PRINT_AREAS 47 /* DWORD */
#define KELM_CAP_PAPER_ROTATION 48
#define KELM_CAP_ACTION_MERGE 49
#define KELM_CAP_ACTION_PROOF 50
#define KELM_CAP_ACTION_SECURITY 51
#define KELM_CAP_ACTION_STORED 52
#define KELM_CAP_ACTION_OVERLAY 53
#define KELM_CAP_RESOLUTIONS 54 /* DWORD resolution codes */
#define KELM_CAP_COLOR_PLANES 55
#define KELM_CAP_INSERTED_SHEET_KINDS 56 /* DWORD, 0 last */
#define KELM_CAP_RESERVED_36 57
#define KELM_CAP_ADJUST_MODE 60
#define KELM_CAP_COLOR_MODES 61 /* DWORD */
#define KELM_CAP_BRIGHTNESS 62
#define KELM_CAP_CONTRAST 63
#define KELM_CAP_SATURATION 64
#define KELM_CAP_COLOR_BALANCE 65
#define KELM_CAP_STAPLE_CHOICES 66 /* DWORD */
#define KELM_CAP_PUNCH_CHOICES 67  /* DWORD */
#define KELM_CAP_A4_FIT 69
#define KELM_CAP_COLOR_REVISION 70
#define KELM_CAP_HEADER_FOOTER 71
#define KELM_CAP_EMF_SPOOL 72
#define KELM_CAP_IMAGE_PRINT 73
#define KELM_CAP_TRACKING_ID 74
#define KELM_CAP_FOLD_TYPES 75 /* DWORD */
#define KELM_CAP_SEPARATION_CYCLE_MAX 76
#define KELM_CAP_TWO_PLANE_KINDS 77 /* DWORD */
#define KELM_CAP_WATERMARK_ORDER 78
#define KELM_CAP_HEADER_FOOTER_ORDER 79
#define KELM_CAP_PASSWORD_LENGTH 83 /* not supported: passwords have four digits */
#define KELM_CAP_ADJUST_OBJECT 257
#define KELM_CAP_BRIGHTNESS_MAX 258 /* low 16 bits; 65535 without a range */
#define KELM_CAP_BRIGHTNESS_MIN 259
#define KELM_CAP_CONTRAST_MAX 260
#define KELM_CAP_CONTRAST_MIN 261
#define KELM_CAP_SATURATION_MAX 262
#define KELM_CAP_SATURATION_MIN 263
#define KELM_CAP_COLOR_BALANCE_MAX 264
#define KELM_CAP_COLOR_BALANCE_MIN 265
#define KELM_CAP_PRINT_MACROS 266        /* DWORD */
#define KELM_CAP_PRINT_MACRO_NAMES 267   /* 64-byte texts */
#define KELM_CAP_BALANCE_MACROS 268      /* DWORD */
#define KELM_CAP_BALANCE_MACRO_NAMES 269 /* 64-byte texts */
#define KELM_CAP_USER_MACRO 270
#define KELM_CAP_QUALITY_SETS 271      /* DWORD: 160, then the stored sets */
#define KELM_CAP_QUALITY_SET_NAMES 272 /* 64-byte texts */
#define KELM_CAP_ECO_COLOR 273
#define KELM_CAP_TONER_SAVE_PLACE 274  /* 0 nowhere, 1 print quality page, 2 user settings */
#define KELM_CAP_TONER_SAVE_LEVELS 275 /* DWORD */
#define KELM_CAP_COLOR_MATCHING 276
#define KELM_CAP_ICM_TYPES 277        /* DWORD */
#define KELM_CAP_ICM_INTENTS 278      /* DWORD */
#define KELM_CAP_ICM_INTENT_NAMES 279 /* 64-byte texts */
#define KELM_CAP_PRINTER_SIDE 280
#define KELM_CAP_COLOR_MATCHING_MODES 281      /* DWORD: the modes, then 200 + each colour profile */
#define KELM_CAP_COLOR_MATCHING_MODE_NAMES 282 /* 64-byte texts */

typedef struct KELM_PAPER_SIZE {
    LONG width; /* 0.1 mm */
    LONG length;
} KELM_PAPER_SIZE;

typedef struct KELM_PAPER_EXTENT {
    SHORT width; /* 0.1 mm */
    SHORT length;
} KELM_PAPER_EXTENT;

typedef struct KELM_SCALE_PAIR {
    SHORT horizontal; /* percent */
    SHORT vertical;
} KELM_SCALE_PAIR;

/* A list of the aggregate record: the entry count and the entries, or 0 and NULL. */
typedef struct KELM_VALUE_LIST {
    DWORD count;
    DWORD* values;
} KELM_VALUE_LIST;

typedef struct KELM_NAME_LIST {
    DWORD count;
    CHAR* names; /* count texts of 24 or 64 bytes */
} KELM_NAME_LIST;

typedef struct KELM_PAPER_SIZE_LIST {
    DWORD count;
    KELM_PAPER_SIZE* sizes;
} KELM_PAPER_SIZE_LIST;

/* KELM_CAPS_ALL: the answers of every capability that describes a supported status identifier,
 * zero where the status is not supported. The fields from staplePositionsEnabled on are filled
 * from interface level 6. 584 bytes in a 32-bit program. */
typedef struct KELM_CAPABILITIES {
    BYTE* statusBitmap; /* 32 bytes below level 6, 64 from level 6 */
    LONG settingsFile;
    KELM_VALUE_LIST paperSources;
    KELM_NAME_LIST paperSourceNames; /* 24-byte texts */
    KELM_VALUE_LIST mediaTypes;
    KELM_NAME_LIST mediaTypeNames;
    KELM_VALUE_LIST outputTrays;
    KELM_NAME_LIST outputTrayNames;
    LONG color;
    LONG landscape;
    KELM_VALUE_LIST papers;
    KELM_NAME_LIST paperNames;
    KELM_PAPER_SIZE_LIST paperSizes;
    KELM_PAPER_EXTENT maxExtent;
    KELM_PAPER_EXTENT minExtent;
    KELM_VALUE_LIST outputPapers;
    KELM_NAME_LIST outputPaperNames;
    LONG maxCopies;
    KELM_VALUE_LIST jobTypes;
    LONG scale;
    KELM_SCALE_PAIR scaleMax;
    KELM_SCALE_PAIR scaleMin;
    LONG cover;
    LONG insertedSheet;
    LONG nup;
    LONG duplex;
    LONG oddMarginMax;
    LONG oddMarginMin;
    LONG evenMarginMax;
    LONG evenMarginMin;
    KELM_VALUE_LIST watermarkKinds;
    LONG watermark;
    KELM_VALUE_LIST watermarkIds;
    KELM_NAME_LIST watermarkNames;
    LONG imageShift;
    LONG shiftXMax;
    LONG shiftXMin;
    LONG shiftYMax;
    LONG shiftYMin;
    KELM_VALUE_LIST sortTypes;
    KELM_VALUE_LIST staplePositions;
    KELM_VALUE_LIST punchPositions;
    LONG outputDirection;
    LONG outputOrder;
    LONG separatorPages;
    KELM_VALUE_LIST emulations;
    LONG userId;
    KELM_VALUE_LIST printAreas;
    LONG paperRotation;
    LONG actionMerge;
    LONG actionProof;
    LONG actionSecurity;
    LONG actionStored;
    LONG actionOverlay;
    KELM_VALUE_LIST resolutions;
    LONG colorPlanes;
    KELM_VALUE_LIST insertedSheetKinds;
    LONG reserved36;
    /* from interface level 6 */
    KELM_VALUE_LIST stapleChoices;
    KELM_VALUE_LIST punchChoices;
    LONG adjustMode;
    LONG adjustObject;
    KELM_VALUE_LIST colorModes;
    LONG brightness;
    LONG brightnessMax;
    LONG brightnessMin;
    LONG contrast;
    LONG contrastMax;
    LONG contrastMin;
    LONG saturation;
    LONG saturationMax;
    LONG saturationMin;
    LONG colorBalance;
    LONG colorBalanceMax;
    LONG colorBalanceMin;
    KELM_VALUE_LIST printMacros;
    KELM_NAME_LIST printMacroNames;
    KELM_VALUE_LIST balanceMacros;
    KELM_NAME_LIST balanceMacroNames;
    LONG userMacro;
    KELM_VALUE_LIST qualitySets;
    KELM_NAME_LIST qualitySetNames;
    LONG a4Fit;
    LONG ecoColor;
    LONG tonerSavePlace;
    KELM_VALUE_LIST tonerSaveLevels;
    LONG colorRevision;
    LONG headerFooter;
    LONG emfSpool;
    LONG imagePrint;
    LONG trackingId;
    KELM_VALUE_LIST foldTypes;
    LONG separationCycleMax;
    KELM_VALUE_LIST twoPlaneKinds;
    LONG watermarkOrder;
    LONG headerFooterOrder;
    LONG reserved80[3];
    LONG passwordLength;
    LONG colorMatching;
    KELM_VALUE_LIST icmTypes;
    KELM_VALUE_LIST icmIntents;
    KELM_NAME_LIST icmIntentNames;
    LONG printerSide;
    KELM_VALUE_LIST colorMatchingModes;
    KELM_NAME_LIST colorMatchingModeNames;
} KELM_CAPABILITIES;

INT_PTR WINAPI KELMDrvGetCaps(HKELMDRV context, DWORD id, void* buffer);

/* Keeps the context's settings, and puts their quality settings back later; 1, or 0 without a
 * context. */
LONG WINAPI KELMDrvSaveQualityData(HKELMDRV context);
LONG WINAPI KELMDrvRestoreQualityData(HKELMDRV context);

#ifdef __cplusplus
}
#endif

#endif /* KELMAPI_H */
