// A printer-data store of the test's own behind the spooler's Get/Set/DeletePrinterDataW, for
// the code that the test program links: exact bytes, the order of the calls, injected failures.
#pragma once

#include <windows.h>

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "import_patch.h"

namespace kelm::test {

struct PrinterDataStore {
    std::map<std::wstring, std::vector<std::byte>> values;
    std::vector<std::wstring> log;  // "set <name>" and "delete <name>", in call order
    std::set<std::wstring> failingWrites;
    std::set<std::wstring> failingReads;

    std::vector<std::byte> Bytes(const std::wstring& name) const;
    bool Has(const std::wstring& name) const { return values.count(name) != 0; }
    void SetCount(const std::wstring& name, std::uint16_t count);
    std::vector<std::wstring> Writes() const;  // the names in "set" entries, in order
};

// Routes the three calls to `store` while it lives. The real DeletePrinterDataW is never reached:
// Wine lacks it and a call would end the process.
class PrinterDataPatch {
public:
    explicit PrinterDataPatch(PrinterDataStore& store);
    ~PrinterDataPatch();
    PrinterDataPatch(const PrinterDataPatch&) = delete;
    PrinterDataPatch& operator=(const PrinterDataPatch&) = delete;

    bool active() const;

private:
    std::unique_ptr<ImportPatch> get_, set_, delete_;
};

// Keeps only the record of the deletes and leaves every other call to the spooler, for tests on
// a real printer.
class DeleteRecorder {
public:
    explicit DeleteRecorder(std::vector<std::wstring>& deleted);
    ~DeleteRecorder();
    bool active() const { return patch_.active(); }

private:
    ImportPatch patch_;
};

}  // namespace kelm::test
