// A second process for the cache tests: loads the option database of the description named on
// its command line, as a context of the model would, and exits with the number of its options
// (kNoDatabase when it got none).
#include <windows.h>

#include "kelm/model.h"
#include "kelm/option_database.h"
#include "kelm/printer_context.h"
#include "model/cache/option_database_loader.h"
#include "platform/driver_mutex.h"
#include "platform/text.h"

namespace {
constexpr int kNoDatabase = 255;
}

int main(int argc, char** argv) {
    if (argc != 2)
        return kNoDatabase;
    kelm::PrinterContext context;
    context.model = *kelm::GetModelDescriptor().model;
    const kelm::DriverMutexHold hold(nullptr);
    const kelm::OptionDatabase* database = kelm::LoadDescriptionDatabase(context, kelm::AnsiToWide(argv[1]));
    return database ? static_cast<int>(database->options.size()) : kNoDatabase;
}
