// The context's current DEVMODE: how a context gets its first one, and how a DEVMODE that a caller
// hands in (an application's, the spooler's, a job's) is taken into it.
//
// Every entry point that receives a DEVMODE takes it in before it reads a setting. Taking in
// copies what fits, keeps the private part only when it is this model's (bringing an older minor
// settings version forward), keeps the context's environment bytes, merges and validates the
// public fields, and derives the paper and resolution items again.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "kelm/printer_context.h"
#include "model/ui_services/printer_default_devmode.h"

namespace kelm {

// Tests of a DEVMODE's private part against the compiled-in model (not a context's copy), each
// false for an empty span or one too short for the fields tested. All three ask for this model's
// signature, its code in kdmMachineID and a kdmDriverType that agrees with the model's driver
// type; the first two also for this system's private size, the first also for the model's
// settings version.
bool IsCurrentPrivateDevmode(std::span<const std::uint8_t> devmode);
bool IsSameModelAndSizeDevmode(std::span<const std::uint8_t> devmode);
bool IsSameModelDevmode(std::span<const std::uint8_t> devmode);

// Takes `incoming` (empty: none, which re-runs the merge and the rules on the context's own
// DEVMODE) into the context under TakeInFlag bits. Nothing happens without Modify or
// DocumentProperties. False only when the scratch copy cannot be had; the context is then
// unchanged. A DEVMODE of another driver, model, private size or older major version is no
// error: its private part is dropped and its public fields are merged.
bool TakeDevmode(PrinterContext& context, std::span<const std::uint8_t> incoming, std::uint32_t flags);

// A new settings buffer for a context of `kind` (the low byte of the open flags) being opened:
// the printer's stored DEVMODE when it is this model's with this size (kind 3 never takes it so),
// else the built defaults, over which a stored DEVMODE that passes IsCurrentPrivateDevmode is
// copied. The context's own buffer is back in place when this returns; null when memory runs out
// or the printer's information cannot be read.
std::unique_ptr<SettingsBuffer> CreateContextDevmode(PrinterContext& context, std::uint16_t kind);

// Fills the context's settings with the built defaults: the private header, every item's
// description default, the language and font names, the repaired public fields, the fallbacks and
// the environment bytes.
void SetDefaultDevmode(PrinterContext& context);

// The description defaults of every item, with the private header written first: number items
// take the default as a value id, text items the language library's string of that id; then the
// language of the driver's help file and the default user-interface font.
void SetItemDefaultsFromDatabase(PrinterContext& context);

// Copies the printer's stored DEVMODE over the context's current one when its dmSize,
// dmDriverExtra and dmDriverVersion are non-zero and the context's, and it passes
// IsCurrentPrivateDevmode; otherwise nothing changes.
void TakePrinterStoredDevmode(PrinterContext& context);

// Copies the printer's stored DEVMODE into the context's settings when it has this driver's sizes;
// Copied when it was copied and is this model's with this private size.
StoredDevmodeCopy LoadPrinterDefaultDevmode(PrinterContext& context);

// The description default of every work-store item, then the driver version item.
void SetWorkStoreDefaults(PrinterContext& context);

// Stores the model's driver version text in wdmDriverVersion.
void SetDriverVersionItem(PrinterContext& context);

}  // namespace kelm
