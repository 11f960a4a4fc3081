// The scope within which the spooler is asked each question once. Free of the system's spooler
// header, whose macros rename words such as DocumentProperties.
#pragma once

#include <memory>

#include "kelm/printer_context.h"
#include "platform/read_scope.h"

namespace kelm {

class PrinterDataImage;
struct KeptSpoolerReads;

// While a scope lives on a thread, the answers of the spooler to the reads of printer information,
// driver information and an enumeration of printer data are kept and given again: one piece of
// work (an open, a take-in, an answer to a caller) asks the spooler each question once. Scopes
// nest; the outermost one drops what was kept. A write to a printer through this layer and the
// close of a printer forget everything kept, as a handle's value may come back for another printer.
class SpoolerReadScope {
public:
    SpoolerReadScope();
    ~SpoolerReadScope();

private:
    ReadScope<KeptSpoolerReads> scope_;
};

// Forgets what the current scope kept; called before each write to a printer and each close.
void ForgetSpoolerReads();

// The enumerated printer data that the current scope keeps of the printer (null when none), and
// the keeping of a new one.
std::shared_ptr<const PrinterDataImage> KeptPrinterDataImage(PrinterHandle printer);
void KeepPrinterDataImage(PrinterHandle printer, std::shared_ptr<const PrinterDataImage> image);

}  // namespace kelm
