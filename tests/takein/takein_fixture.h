// Contexts for the take-in tests: a description built record by record, the context's DEVMODE
// built from its defaults, and DEVMODEs handed in that are copies of it with their own changes.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "kelm/model_ids.h"
#include "model/devmode/byte_fields.h"
#include "model/devmode/devmode_layout.h"
#include "model/devmode/environment_bytes.h"
#include "model/items/item_access.h"
#include "option_db_builder.h"
#include "settings/devmode/devmode_forms.h"
#include "settings/takein/devmode_takein.h"

namespace kelm::test {

inline const ModelRecord& Model() { return *GetModelDescriptor().model; }

template <typename Number>
Number At(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return LoadLittleEndian<Number>(bytes, offset);
}

template <typename Number>
void Put(std::span<std::uint8_t> bytes, std::size_t offset, Number number) {
    StoreLittleEndian(bytes, offset, number);
}

// This driver's own public and private form.
inline void WriteDriverForm(std::span<std::uint8_t> devmode) {
    Put<std::uint16_t>(devmode, DevmodeHeader::SpecVersion, kSpecVersion401);
    Put<std::uint16_t>(devmode, DevmodeHeader::DriverVersion, Model().driverVersion);
    Put<std::uint16_t>(devmode, DevmodeHeader::Size, kPublicDevmodeSize);
    Put<std::uint16_t>(devmode, DevmodeHeader::DriverExtra, kPrivateDevmodeSize);
}

// A DEVMODE that passes every acceptance test of the compiled-in model.
inline std::vector<std::uint8_t> MakeCurrentDevmode() {
    std::vector<std::uint8_t> bytes(kDevmodeSize);
    std::span<std::uint8_t> devmode(bytes);
    WriteDriverForm(devmode);
    std::memcpy(bytes.data() + DevmodeOffset::Signature, Model().signature, sizeof Model().signature);
    Put<std::uint32_t>(devmode, DevmodeOffset::PrivateSize, kPrivateDevmodeSize);
    Put<std::uint32_t>(devmode, DevmodeOffset::PrivateVersion, Model().settingsVersion);
    bytes[DevmodeOffset::MachineId] = Model().modelCode;
    bytes[DevmodeOffset::DriverType] = Model().driverType;
    return bytes;
}

// A context on `database` whose DEVMODE holds the built defaults in this driver's form, with the
// model's code and driver type.
struct TakeInContext {
    explicit TakeInContext(const OptionDatabase* database) : context(MakeContextWith(database)) {
        SetDefaultDevmode(context);
        std::span<std::uint8_t> devmode = Devmode();
        WriteDriverForm(devmode);
        devmode[DevmodeOffset::MachineId] = Model().modelCode;
        devmode[DevmodeOffset::DriverType] = Model().driverType;
    }

    std::span<std::uint8_t> Devmode() { return GetCurrentDevmode(context); }

    // A copy of the context's DEVMODE carrying the settings version.
    std::vector<std::uint8_t> Incoming(std::uint32_t settingsVersion) {
        std::span<std::uint8_t> devmode = Devmode();
        std::vector<std::uint8_t> bytes(devmode.begin(), devmode.end());
        Put<std::uint32_t>(std::span(bytes), DevmodeOffset::PrivateVersion, settingsVersion);
        return bytes;
    }

    PrinterContext context;
};

// Writes the stored value of an item into a DEVMODE of the driver's layout.
inline void PutItem(std::span<std::uint8_t> devmode, ItemId item, std::uint32_t value) {
    PrinterContext scratch = MakeContextWith(nullptr);
    const ItemRow* row = FindItemRow(scratch, item);
    SetRowValue(scratch, row, value);
    std::span<const std::uint8_t> field = GetRowValueAddress(std::as_const(scratch), row);
    std::memcpy(devmode.data() + row->offset, field.data(), field.size());
}

inline std::uint32_t ItemOf(PrinterContext& context, ItemId item) { return GetItemValue(context, item); }

}  // namespace kelm::test
