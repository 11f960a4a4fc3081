// The user's colour-matching profiles: a name and an ICC profile file per entry, kept in the
// language section of the per-printer settings ini:
//   CmmCount    number of stored profiles (default 0)
//   CmmDefault  built-in entries at the head of the list (default 4)
//   CmmMax      capacity (default 16)
//   [ColorMatching<n><language code>]  kdmColorMatchingMode = name, wdmColorProfilePath = path
// A colour-matching item (kdmColorMatchingMode and the per-object wdmColorMatching*) names stored
// profile n by the value 200 + n. The profile being edited is held in the items of the name and
// file edits of the add-profile dialog.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kelm/model.h"
#include "kelm/printer_context.h"

namespace kelm {

inline constexpr std::uint32_t kFirstStoredProfileValue = 200;

int GetCmmCount(PrinterContext& context);
void SetCmmCount(PrinterContext& context, int count);
int GetCmmDefault(PrinterContext& context);
int GetCmmMax(PrinterContext& context);
std::wstring FormatProfileSection(PrinterContext& context, int index);  // "ColorMatching<n><language>"

// The control records of the add-profile dialog's name and file edits and of the
// colour-matching dialog's mode combo; null when the model has none.
const ControlRecord* FindProfileNameControl(const PrinterContext& context);
const ControlRecord* FindProfilePathControl(const PrinterContext& context);
const ControlRecord* FindProfileModeControl(const PrinterContext& context);
// The rows of the items those controls edit (FindControlItemRow): the name and file path of the
// profile being edited, and the colour-matching value that names the selected profile. Null when
// the model has neither the control nor its symbol's item.
const ItemRow* FindProfileNameRow(const PrinterContext& context);
const ItemRow* FindProfilePathRow(const PrinterContext& context);
const ItemRow* FindProfileModeRow(const PrinterContext& context);

// True when the file opens and its header names a printer RGB profile of this driver's colour
// management module and maker. The rendering library accepts every file.
bool CheckColorProfileHeader(PrinterContext& context, std::wstring_view path);

// The entry's texts into the name and path items: an index not below the count reads entry 0, a
// negative one empties both.
void LoadProfileEntry(PrinterContext& context, int index);
// The same, finding the items through the controls' symbols, before any dialog bound them.
void LoadProfileEntryToItems(PrinterContext& context, int index);
void SaveProfileEntry(PrinterContext& context, int index);
void DeleteProfileEntry(PrinterContext& context, int index);

int GetProfileIndexOfValue(PrinterContext& context, std::uint32_t value);  // -1 when none
int GetProfileIndexOfItem(PrinterContext& context, ItemId item);
int GetSelectedProfileIndex(PrinterContext& context);
void SelectProfileInModeItem(PrinterContext& context, int index);

// Remembers the colour-matching item in force, so that a cancelled dialog can put it back.
void RememberColorMatchingSelection(PrinterContext& context);
// Drops profile references that the selected quality set no longer backs.
void RevalidateColorMatchingItems(PrinterContext& context);
// A cancelled or accepted user sub-dialog (page kind 0x20): the remembered values are put back,
// or given up.
void RestoreColorMatchingSnapshot(PrinterContext& context, const PageRecord* page);
void DiscardColorMatchingSnapshot(PrinterContext& context, const PageRecord* page);

// The page-extension hook items of the profile list (996-998); 0 for other ids.
std::uint32_t EvaluateColorProfileItem(PrinterContext& context, ItemId item);

}  // namespace kelm
