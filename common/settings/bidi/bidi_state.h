// The record of the printer's bidirectional query results: the printer-data values "BidiFlag"
// and "BidiFunc", and, for a user who may not change the printer's data, the printer's section of
// TK00C171.ini in the machine work folder ("BidiFlag", "BidiFunc" and the configuration items).
#pragma once

#include <cstdint>
#include <optional>

#include "kelm/printer_context.h"

namespace kelm {

// Bit 0 of the printer-data "BidiFlag" (4 bytes): the printer's configuration holds valid
// results. False when the value cannot be read.
bool IsPrinterBidiFlagOn(PrinterHandle printer);

// Whether the printer's section of the per-user record has the key "BidiFlag", and whether that
// key is nonzero. Both false without a machine work folder.
bool HasUserBidiFlag(PrinterContext& context);
bool IsUserBidiFlagOn(PrinterContext& context);

// Takes the printer-configuration items that the per-user record keeps (a settings-file section
// under the printer's name) and its "BidiFunc" (default 0) into KLX_kdmBidiFunc. False, with
// KLX_kdmBidiFunc unchanged, when the items could not be loaded: the record must then be kept.
bool LoadUserBidiResults(PrinterContext& context);

// Whether the caller may change the printer's data: "BidiFlag" is read and its 4 bytes written
// back unchanged. False when either fails.
bool CanUpdatePrinterData(PrinterHandle printer);

// The function bits of the printer-data "BidiFunc", stored as 1 byte (older set-ups wrote 4; the
// low byte counts). Nullopt when the value is missing or longer than 4 bytes.
std::optional<std::uint8_t> ReadPrinterBidiFunctions(PrinterHandle printer);

// Writes the configuration items (settings-file flag PrinterConfig) into the printer's section of
// the per-user record, then "BidiFlag" "1", "BidiFunc" (KLX_kdmBidiFunc as decimal text) and
// "BidiExFlag" "1". False when the items could not be saved; the keys are then not written.
bool SaveUserBidiResults(PrinterContext& context);

// Deletes the printer's section of the per-user record.
void ClearUserBidiSection(PrinterContext& context);

// Whether the tray defaults derived from the results were already taken into the document
// settings: the per-user "BidiExFlag" when the printer is no connection and the section has the
// key, else bit 0 of the printer-data "BidiExFlag". A clear flag reads as set for a caller who
// may not change the printer's data, since that caller could never record it.
bool GetBidiExFlag(PrinterContext& context);

// Records that the tray defaults were taken, in the store GetBidiExFlag reads.
void SetBidiExFlag(PrinterContext& context);

// Unless GetBidiExFlag is set, takes the default trays that the results derived into the document
// settings: the cover tray into the front and back cover trays, the bypass tray and the reverse
// cover tray, each while its store's ex-flag is clear, and the first chapter tray always, also
// under the chapter tray's key in the printer's section of the settings ini.
void ApplyBidiTrayResults(PrinterContext& context);

// The device settings of a new context (every area and the font tables), with a user's own
// bidirectional results when the printer is no connection and the user's "BidiFlag" is on. Where
// the library moves them (bidiLoadMovesUserResults) and the user may change the printer's data,
// the printer configuration then goes to printer data and the per-user record is deleted; a
// record that could not be loaded is kept. Always true.
bool LoadDeviceSettingsAndBidi(PrinterContext& context);

// Keeps the record of a successful full query: printer-data "BidiFlag" 1 and "BidiFunc" (1 byte)
// and KLX_kdmBiDirect on; then, for a caller who may change the printer's data, the per-user
// section is deleted, else (unless the printer is a connection) the results go into it.
void RecordBidiResults(PrinterContext& context);

// The bidirectional state that a document property sheet opens with. Nothing, and true, when the
// settings ini switches bidirectional communication off. Otherwise the printer-data flag decides
// for a connection or when the user has no record of its own (with the function bits taken from
// printer data), the user's flag otherwise: on, KLX_kdmBiDirect is set and the answer is true;
// off, the page extensions are asked (AskModulesBidiFallback). Where the library's traits say so
// (bidiRestoreQueriesItself) the flag alone decides, and when it is off a nonzero `value` runs the
// quiet query in place of the page extensions, a zero one switches KLX_kdmBiDirect off and answers
// false.
bool RestoreBidiState(PrinterContext& context, std::uint32_t value);

// Asks the page extensions (event 17) what to do without valid results, `value` standing for the
// owner window of the progress window that a query shows; their answer.
std::uint32_t AskModulesBidiFallback(PrinterContext& context, std::uint32_t value);

// Drops the context's font tables (the substitution, device-font and option-font rows). Nothing
// without a settings buffer.
void FreeFontTableItems(PrinterContext& context);

// Gives TK00C171.ini in the machine work folder the Everyone access list, creating it (holding an
// empty line) when missing, so that every user may keep a record there. For systems before
// Windows 2000, where the folder's own security pass does not run.
void SecureBidiStateIni(const PrinterContext& context);

}  // namespace kelm
