// The graphics-driver header includes this; the driver needs nothing of it.
#pragma once
