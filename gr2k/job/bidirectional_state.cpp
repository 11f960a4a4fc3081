#include "job/bidirectional_state.h"

#include "kelm/model_ids.h"
#include "model/devmode/environment_bytes.h"
#include "settings/bidi/bidi_state.h"
#include "settings/takein/environment_setters.h"

namespace kelm::rendering {

void DecideBidirectionalState(PrinterContext& context) {
    const bool printerDecides =
        GetServerClientMode(context) == Value::KDMSERVERCLIENT_CLIENT || !HasUserBidiFlag(context);
    const bool on = printerDecides ? IsPrinterBidiFlagOn(context.printer) : IsUserBidiFlagOn(context);
    if (on)
        SetBidirectionalOn(context);
    else
        SetBidirectionalOff(context);
}

}  // namespace kelm::rendering
